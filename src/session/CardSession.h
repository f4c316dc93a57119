// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "layout/CardLayout.h"
#include "print/CardData.h"
#include "print/CardDates.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

// The choices of one card that are not the session's own state: in the
// window they are its check boxes, in quorvel-print its options.
struct CardChoices {
    bool printHeader = true;
    bool printSexMark = false;
    std::array<bool, 12> monthOn{}; // row 0 = September
    bool totalsOn = false;
    bool useFullName = true; // the full name from the extended data, when there is one
};

// One run of card making, without any toolkit: the congregation as loaded,
// the settings, the layout of the card version, the publisher list under its
// filter and the selection. It turns a record and the user's choices into
// the CardData the renderers draw, so that the window, quorvel-print and
// list printing set a card up the same way.
//
// The data files are read from one directory (empty: the current one),
// once, by loadCongregation; nothing of the congregation is ever written.
class CardSession {
public:
    // Asked when the data carries a password; returns whether the right one
    // was given. `storedPassword` is in the data's code page.
    using PasswordCheck = std::function<bool(const std::string& storedPassword, const char* codePage)>;
    // Compares two display names for the portuguese sort: below, equal to or
    // above zero like strcmp. The caller brings the user's collation.
    using NameCompare = std::function<int(const std::string& a, const std::string& b)>;

    explicit CardSession(std::filesystem::path dataDirectory = {});

    // ---- opening ----
    // The card dates, from "today".
    void setToday(int year, int month);
    void setLanguage(const std::string& languageCode);
    void setLanguage(const LanguageProfile& language);
    // Reads the publisher and group files, checks the password, then reads
    // the extended data and the remarks; all four steps run even when the
    // password is refused. Returns false when it was refused (dataLocked()).
    bool loadCongregation(const PasswordCheck& checkPassword);
    // Takes the settings as read from the profile; marks nothing changed.
    void applySettings(const AppSettings& settings);
    // The settings as they stand, for writing the profile.
    AppSettings settings() const;
    // The layout of the current card version: its file, else the defaults.
    void loadLayout();
    // Writes the layout to the file of the current card version.
    [[nodiscard]] bool saveLayout() const;
    // The complete card is drawn on the layout of version 0: from another
    // version, version 0's layout is loaded and the one in hand is dropped
    // unsaved.
    void switchToFirstCardVersion();

    // ---- the publisher list ----
    bool isPioneer(int record) const;
    // Rebuilds the list under the filter: every record that is not hidden
    // and passes the filter, in table order. Notes publishers in no group.
    void fillList();
    // Records in the list, in list order.
    const std::vector<int>& listedRecords() const { return m_listed; }
    // The text of a record in the list (name order of the first-name sort).
    std::string listName(int record) const;
    // The filter after this one; the list is not refilled here.
    void nextFilter();
    // The caption of the filter button.
    std::string filterCaption() const;
    // Sorts records 1 .. recordCount - 1 of the table by displayed name,
    // stably; record 0 never moves.
    void sortPublishers(const NameCompare& compare);

    // ---- cards ----
    // Whether the record has a name to print (see hasPrintableName).
    bool hasPrintableName(int record) const;
    // The records of `records` that have a name to print, in order.
    std::vector<int> printableOnly(const std::vector<int>& records) const;
    // The card of a record as the window sets it up, with the name and the
    // mobile number settled.
    CardData cardForRecord(int record, const CardChoices& choices) const;
    // The same card without settling the two texts: those the session holds
    // (the header preview's) go on it.
    CardData cardSnapshot(int record, const CardChoices& choices) const;

    // ---- state ----
    const std::filesystem::path& dataDirectory() const { return m_dataDirectory; }
    const CardDates& dates() const { return m_dates; }
    const LanguageProfile& language() const { return m_language; }
    // Mutable: the header preview's full-name look-up reads into the
    // extended buffer and drops a publisher's broken link to it.
    PublisherTable& table() const { return m_table; }
    ExtendedData& extended() const { return m_extended; }
    const RemarkTable& remarks() const { return m_remarks; }
    bool dataLocked() const { return m_dataLocked; }

    const CardLayout& layout() const { return m_layout; }
    void setLayout(const CardLayout& layout) { m_layout = layout; }
    int cardVersion() const { return m_cardVersion; }
    void setCardVersion(int version) { m_cardVersion = version; }
    int dateFormat() const { return m_dateFormat; }
    void setDateFormat(int format) { m_dateFormat = format; }
    const std::string& topMargin() const { return m_topMargin; }
    const std::string& leftMargin() const { return m_leftMargin; }
    void setMargins(std::string top, std::string left);
    // Both are numbers in the profile, tested for non-zero: a stored 2 is
    // "on" and is written back as 2 unless the user changes it.
    int lastNameFirst() const { return m_lastNameFirst; }
    void setLastNameFirst(int value) { m_lastNameFirst = value; }
    int firstNameSort() const { return m_firstNameSort; }
    void setFirstNameSort(int value) { m_firstNameSort = value; }
    bool settingsChanged() const { return m_settingsChanged; }
    void markSettingsChanged() { m_settingsChanged = true; }

    bool fullCard() const { return m_fullCard; }
    void setFullCard(bool on) { m_fullCard = on; }
    bool previousServiceYear() const { return m_previousServiceYear; }
    void setPreviousServiceYear(bool on) { m_previousServiceYear = on; }

    int filterIndex() const { return m_filterIndex; }
    bool hasUnassigned() const { return m_hasUnassigned; }

    int selectedRecord() const { return m_selectedRecord; }
    void setSelectedRecord(int record) { m_selectedRecord = record; }
    bool useFullName() const { return m_useFullName; }
    void setUseFullName(bool on) { m_useFullName = on; }
    // The name and mobile number the header of the selected card shows,
    // settled by the header preview or by printing. UTF-8.
    const std::string& displayName() const { return m_displayName; }
    void setCardTexts(std::string displayName, std::string mobileText);

private:
    std::filesystem::path m_dataDirectory;
    CardDates m_dates;
    std::string m_languageCode;
    LanguageProfile m_language;

    mutable PublisherTable m_table;
    mutable ExtendedData m_extended;
    GroupFile m_groups;
    RemarkTable m_remarks;
    bool m_dataLocked = false;

    CardLayout m_layout;
    int m_cardVersion = 0;
    int m_dateFormat = 0;
    std::string m_topMargin = "0.00";
    std::string m_leftMargin = "0.20";
    int m_lastNameFirst = 0;
    int m_firstNameSort = 0;
    bool m_settingsChanged = false;

    bool m_fullCard = false;
    bool m_previousServiceYear = false;

    int m_filterIndex = 0;
    int m_groupFilter = 0;
    bool m_hasUnassigned = false;
    std::vector<int> m_listed;

    int m_selectedRecord = 0;
    bool m_useFullName = false;
    std::string m_displayName;
    std::string m_mobileText;
};

} // namespace quorvel
