// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/CardSession.h"

#include "app/StringTable.h"
#include "data/NameFormat.h"
#include "print/CardText.h"

#include <utility>

namespace quorvel {

// The extended data is told its directory here, so it has one before loadCongregation runs;
// loadCongregation sets it again.
CardSession::CardSession(std::filesystem::path dataDirectory) : m_dataDirectory(std::move(dataDirectory))
{
    m_extended.directory = m_dataDirectory;
}

void CardSession::setToday(int year, int month) { m_dates = CardDates::fromToday(year, month); }

void CardSession::setLanguage(const std::string& languageCode)
{
    m_languageCode = languageCode;
    m_language = LanguageProfile::fromCode(languageCode);
}

// Replaces only the profile: m_languageCode keeps whatever the code overload last stored.
void CardSession::setLanguage(const LanguageProfile& language) { m_language = language; }

bool CardSession::loadCongregation(const PasswordCheck& checkPassword)
{
    loadPublisherData(m_table, m_groups, m_dataDirectory);
    // The stored password is passed to the check as it is, together with the code page of the
    // current language profile.
    const std::string stored(m_table.header().dataPassword());
    // A single blank is how the records program says "no password".
    const bool accepted = stored == " " || (checkPassword && checkPassword(stored, m_language.codePage()));
    // The publisher table stays loaded when the password is refused; m_dataLocked is the only
    // thing that changes.
    m_dataLocked = !accepted;
    m_extended.directory = m_dataDirectory;
    loadExtendedCount(m_extended);
    loadRemarks(m_remarks, m_table, m_dataDirectory);
    return accepted;
}

void CardSession::applySettings(const AppSettings& settings)
{
    // Only the card fields are taken from the settings; dataDrive is ignored, and
    // m_settingsChanged is left as it is.
    m_dateFormat = settings.dateFormat;
    m_lastNameFirst = settings.lastNameFirst;
    m_cardVersion = settings.cardVersion;
    m_topMargin = settings.topMargin;
    m_leftMargin = settings.leftMargin;
    m_firstNameSort = settings.firstNameSort;
}

AppSettings CardSession::settings() const
{
    AppSettings settings;
    settings.dateFormat = m_dateFormat;
    settings.lastNameFirst = m_lastNameFirst;
    settings.cardVersion = m_cardVersion;
    settings.topMargin = m_topMargin;
    settings.leftMargin = m_leftMargin;
    // The session never tracks a data drive, so the profile always gets 0 here.
    settings.dataDrive = 0;
    settings.firstNameSort = m_firstNameSort;
    return settings;
}

void CardSession::loadLayout() { quorvel::loadLayout(m_layout, m_cardVersion, m_dataDirectory); }

bool CardSession::saveLayout() const { return writeLayoutFile(m_layout, m_cardVersion, m_dataDirectory); }

void CardSession::switchToFirstCardVersion()
{
    // The layout in hand may hold changes accepted in Options that no file
    // has yet: in version 0 it stays as it is; from another version the
    // first version's layout replaces it unsaved.
    if (m_cardVersion == 0)
        return;
    m_cardVersion = 0;
    loadLayout();
}

void CardSession::setMargins(std::string top, std::string left)
{
    m_topMargin = std::move(top);
    m_leftMargin = std::move(left);
}

bool CardSession::isPioneer(int record) const
{
    // Only the report month counts: a publisher who pioneered earlier in
    // the year is back in the group list.
    return m_table.record(record).pioneerStatus(m_dates.reportMonth, m_dates.reportYear % 2) >= 2;
}

void CardSession::fillList()
{
    m_listed.clear();
    // The loop starts at 1 because record 0 is the header. Pioneers show only under "all" and
    // "pioneers", never under a group, and m_groupFilter 0 selects publishers in no group.
    for (int j = 1; j < m_table.recordCount; ++j) {
        const PublisherRecord record = m_table.record(j);
        if (record.isHidden())
            continue;
        const bool pioneer = isPioneer(j);
        if (!pioneer && record.groupNumber() == 0)
            m_hasUnassigned = true;
        bool listed = false;
        if (m_filterIndex == 0)
            listed = true;
        else if (m_filterIndex == 1)
            listed = pioneer;
        else
            listed = !pioneer && record.groupNumber() == m_groupFilter;
        if (listed)
            m_listed.push_back(j);
    }
}

std::string CardSession::listName(int record) const
{
    return composeName(m_table, record, !m_firstNameSort, m_language);
}

void CardSession::nextFilter()
{
    const int groupCount = m_groups.groupCount();
    // With 3 groups and some unassigned publishers, indices 0 to 5 are used: 0 is all, 1 is
    // pioneers, 2 to 4 are groups 1 to 3, and 5 is unassigned. At 5 the index wraps to 0. Without
    // unassigned publishers the wrap happens after 4.
    if (m_filterIndex < groupCount + (m_hasUnassigned ? 1 : 0) + 1)
        ++m_filterIndex;
    else
        m_filterIndex = 0;
    if (m_filterIndex >= 2)
        m_groupFilter = m_filterIndex > groupCount + 1 ? 0 : m_filterIndex - 1;
}

std::string CardSession::filterCaption() const
{
    if (m_filterIndex == 0)
        return std::string(loadString(AllPublishersCaption));
    if (m_filterIndex == 1)
        return std::string(loadString(PioneersCaption));
    if (m_groupFilter == 0)
        return std::string(loadString(UnassignedCaption));
    // For a group entry, m_filterIndex - 1 equals m_groupFilter, so the caption shows the group
    // number.
    return std::string(loadString(GroupCaption)) + ' ' + std::to_string(m_filterIndex - 1);
}

void CardSession::sortPublishers(const NameCompare& compare)
{
    const int n = m_table.recordCount;
    // With fewer than 3 records there is at most one publisher, so there is nothing to sort.
    // keys[0] stays empty and is never compared.
    if (n < 3 || !compare)
        return;
    // The keys travel with their records, so each name is composed once.
    std::vector<std::string> keys(static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i)
        keys[i] = trimmed(composeName(m_table, i, !m_firstNameSort, m_language));
    const auto greater = [&](int a, int b) { return compare(keys[a], keys[b]) > 0; };

    // Insertion sort that never stops early on the way down and never swaps
    // equal names, so records with the same name keep their file order.
    // Record 0, the header, stays where it is.
    for (int i = 2; i < n; ++i) {
        // Records 1 to i-1 are already in order, so record i is only moved when its left neighbour
        // sorts above it.
        if (!greater(i - 1, i))
            continue;
        // Record i moves down by adjacent swaps. Example: with A, C, B and i = 3, C and B swap at
        // b = 3, and then A and B are compared at b = 2 and left as they are.
        for (int b = i; b >= 2; --b) {
            if (greater(b - 1, b)) {
                m_table.swapRecords(b - 1, b);
                std::swap(keys[b - 1], keys[b]);
            }
        }
    }
}

CardData CardSession::cardSnapshot(int record, const CardChoices& choices) const
{
    CardData card;
    // The table and remarks are linked by pointer, while the layout, dates and texts are copies,
    // so the card depends on this session still being alive.
    card.table = &m_table;
    card.remarks = &m_remarks;
    card.selectedRecord = record;
    card.layout = m_layout;
    card.topMargin = m_topMargin;
    card.leftMargin = m_leftMargin;
    card.dates = m_dates;
    card.language = m_language;
    card.cardVersion = m_cardVersion;
    card.dateFormat = m_dateFormat;
    // The profile stores a number, and any value that is not zero turns it on.
    card.lastNameFirst = m_lastNameFirst != 0;
    card.fullCard = m_fullCard;
    card.previousServiceYear = m_previousServiceYear;
    card.printHeader = choices.printHeader;
    card.printSexMark = choices.printSexMark;
    card.monthOn = choices.monthOn;
    card.totalsOn = choices.totalsOn;
    card.displayName = m_displayName;
    card.mobileText = m_mobileText;
    return card;
}

bool CardSession::hasPrintableName(int record) const
{
    return quorvel::hasPrintableName(m_table, record, m_lastNameFirst, m_language);
}

std::vector<int> CardSession::printableOnly(const std::vector<int>& records) const
{
    std::vector<int> out;
    out.reserve(records.size());
    // The records keep the order they had in the input.
    for (int record : records)
        if (hasPrintableName(record))
            out.push_back(record);
    return out;
}

CardData CardSession::cardForRecord(int record, const CardChoices& choices) const
{
    CardData card = cardSnapshot(record, choices);
    // The name choice comes from the caller's choices, not from m_useFullName, and the texts are
    // taken from the extended data and the table.
    settleCardTexts(card, m_table, m_extended, choices.useFullName);
    return card;
}

void CardSession::setCardTexts(std::string displayName, std::string mobileText)
{
    m_displayName = std::move(displayName);
    m_mobileText = std::move(mobileText);
}

} // namespace quorvel
