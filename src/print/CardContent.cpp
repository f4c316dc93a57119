// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardContent.h"

#include "app/StringTable.h"
#include "data/CodePage.h"
#include "data/NameFormat.h"
#include "print/MonthlyFigures.h"

#include <string_view>

namespace quorvel {

namespace {

// Copies the string-table entry so callers can edit or concatenate it.
std::string text(int id) { return std::string(loadString(id)); }

// The check-box captions of the header carry an empty box "[   ] " that a
// listener has no use for.
std::string withoutBox(std::string caption)
{
    static constexpr std::string_view kBox = "[   ]";
    // Only the first box is removed, then leading spaces. For example, "[   ] Elder" becomes
    // "Elder". A caption of only spaces becomes empty.
    if (const auto at = caption.find(kBox); at != std::string::npos)
        caption.erase(at, kBox.size());
    const auto first = caption.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : caption.substr(first);
}

} // namespace

std::vector<CardHeaderItem> cardHeaderItems(const CardData& card)
{
    std::vector<CardHeaderItem> items;
    // With no table or no records the list is empty, so cardHeaderText gives an empty string.
    if (!card.table || card.table->recordCount == 0)
        return items;
    const PublisherTable& table = *card.table;
    const int index = card.selectedRecord;
    const PublisherRecord record = table.record(index);
    const char* codePage = card.language.codePage();

    items.push_back({text(PreviewNameCaption), card.displayName});
    // Female is tested first, so a record with both bits lists only the female item. A record with
    // neither bit lists no sex item.
    if (record.isFemale())
        items.push_back({text(FemaleText), {}});
    else if (record.isMale())
        items.push_back({text(MaleText), {}});
    items.push_back({text(PreviewAddressCaption), decodeText(record.address(), codePage)});
    items.push_back({text(PreviewPhoneCaption), decodeText(record.homePhone(), codePage)});
    items.push_back({text(PreviewMobileCaption), card.mobileText});
    items.push_back({text(PreviewBirthDateCaption),
                     formatPublisherDate(table, index, PublisherDate::Birth, card.dateFormat, card.language)});
    items.push_back({text(PreviewBaptismDateCaption),
                     formatPublisherDate(table, index, PublisherDate::Baptism, card.dateFormat, card.language)});
    // The hope item (anointed or other sheep) appears only when a baptism date exists.
    if (hasBaptismDate(table, index))
        items.push_back(
            {text(PreviewAnointedCaption), withoutBox(text(record.isAnointed() ? AnointedMark : OtherSheepMark))});

    // The regular-pioneer mark is that of the report month, in the year slot
    // the body shows for the same month.
    const int reportRow = (card.dates.reportMonth + 4) % 12;
    // With reportMonth 8 (September, 0 = January) the row is 0, and with 7 (August) it is 11,
    // matching the body's September-to-August rows. The printed frame instead takes the slot from
    // the report year's parity.
    const int slot = rowYearSlot(card.dates, card.previousServiceYear, reportRow);
    // Appointment 2 and 1 are mutually exclusive, so at most one of these items appears. Its value
    // "X" stands for a crossed box.
    if (record.appointment() == 2)
        items.push_back({withoutBox(text(PreviewElderMark)), "X"});
    if (record.appointment() == 1)
        items.push_back({withoutBox(text(PreviewServantMark)), "X"});
    if (pioneerMonthStatus(record, card.dates.reportMonth, slot) == 2)
        items.push_back({withoutBox(text(PreviewRegularPioneerMark)), "X"});
    return items;
}

std::string cardHeaderText(const CardData& card)
{
    std::string all;
    // Items are joined by newlines with none at the end, and an item with an empty value shows its
    // caption alone.
    for (const CardHeaderItem& item : cardHeaderItems(card)) {
        if (!all.empty())
            all += '\n';
        all += item.caption;
        if (!item.value.empty())
            all += ": " + item.value;
    }
    return all;
}

CardBodyTable cardBodyTable(const CardData& card)
{
    // Captions and the service year are filled even without a record, so the table always has 13
    // rows of 6 empty-or-filled cells.
    CardBodyTable body;
    body.serviceYear = std::to_string(serviceYearEnd(card.dates, card.previousServiceYear));
    for (int k = 0; k < 5; ++k)
        body.columns.push_back(text(PreviewColumnFirst + k));
    body.columns.push_back(text(PreviewRemarksCaption));
    for (int row = 0; row < 12; ++row)
        body.rows.push_back(text(PreviewMonthFirst + rowMonth(row)));
    body.rows.push_back(text(PreviewTotalCaption));
    body.cells.assign(body.rows.size(), std::vector<std::string>(body.columns.size()));

    // Record 0 never counts as a selection here, and an index at or past recordCount leaves every
    // cell empty.
    const bool haveRecord = card.table && card.selectedRecord >= 1 && card.selectedRecord < card.table->recordCount;
    if (!haveRecord)
        return body;
    const PublisherRecord record = card.table->record(card.selectedRecord);
    const bool current = !card.previousServiceYear;
    // Unlike the printed body, the month boxes and the complete-card choice play no part. Every
    // elapsed month is shown.
    for (int row = 0; row < 12; ++row) {
        // Months after the report month of the current service year have
        // nothing to show yet.
        if (current && row >= card.dates.monthsElapsed)
            continue;
        const int month = rowMonth(row);
        const int slot = rowYearSlot(card.dates, card.previousServiceYear, row);
        auto& cells = body.cells[static_cast<std::size_t>(row)];
        for (int k = 0; k < 5; ++k)
            if (auto cell = figureCellText(record, k, month, slot))
                cells[static_cast<std::size_t>(k)] = *cell;
        // Column 5 holds the remarks. card.remarks may be null, meaning no remarks.
        cells[5] = remarksCellText(record, card.remarks, month, slot, card.language);
    }
    // Totals are filled whether or not totals printing is on, counting only elapsed months in the
    // current year.
    auto& totals = body.cells[12];
    for (int k = 0; k < 5; ++k)
        totals[static_cast<std::size_t>(k)] = card.previousServiceYear
                                                  ? previousYearTotal(record, card.dates, k)
                                                  : serviceYearTotal(record, card.dates, k, card.dates.monthsElapsed);
    return body;
}

} // namespace quorvel
