// SPDX-License-Identifier: GPL-3.0-or-later
// The card session without any window: the list and its filters, the
// password callback, the portuguese sort and the card of a record.
#include "support/Person.h"
#include "support/TempDir.h"

#include "CongregationWriter.h"
#include "layout/CardLayout.h"
#include "session/CardSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using quorvel::testing::person;
using quorvel::testing::TempDirTest;

// Fixture for the card session: each test fills `congregation` and then calls open(), which writes
// it into the temporary folder `dir` and loads a session from there.
class CardSessionTest : public TempDirTest {
protected:
    // Written again on every call of open(), so a change made between two calls, such as the
    // password in the password test, reaches the next session.
    datawriter::Congregation congregation;

    // Writes the congregation and opens a session on it in December 2024,
    // whose report month is November (month 10, slot 0).
    CardSession open(const CardSession::PasswordCheck& check = nullptr)
    {
        // The folder is written before the session is made, so the session reads what the test has
        // just set up.
        congregation.writeTo(dir);
        CardSession session(dir);
        session.setLanguage(std::string("french"));
        session.setToday(2024, 12);
        // Language and date are set before the load; the callback, empty by default, is handed
        // straight to loadCongregation.
        session.loadCongregation(check);
        return session;
    }
};

// Five records in the order of `publishers`: Pia 1, Ann 2, Tom 3, Hugo 4, Nina 5. Hidden Hugo is
// never listed. Pia is in group 2, but the expected lists show her under the pioneer filter and
// not under Groupe 2.
TEST_F(CardSessionTest, FiltersCycleThroughPioneersGroupsAndTheUnassigned)
{
    congregation.groupCount = 2;
    auto pioneer = person("Pia", "Regular", 11, 2);
    // Gives Pia a pioneer status in month 10, slot 0, which is the report month of the date open()
    // sets.
    pioneer.pioneerStatus[10][0] = 2;
    auto hidden = person("Hugo", "Hidden", 12, 0);
    hidden.hidden = true;
    congregation.publishers
        = {pioneer, person("Ann", "One", 13, 1), person("Tom", "Two", 14, 2), hidden, person("Nina", "Nogroup", 15, 0)};
    CardSession session = open();

    struct Step {
        std::string caption;
        std::vector<int> listed;
    };
    // Six steps: the sixth caption repeats the first, so the filter wraps round after the
    // unassigned.
    const std::vector<Step> cycle = {
        {"Tous les proclamateurs", {1, 2, 3, 5}},
        {"Pionniers (Perm & Spec)", {1}},
        {"Groupe 1", {2}},
        {"Groupe 2", {3}},
        {"Proclamateurs non assignés", {5}},
        {"Tous les proclamateurs", {1, 2, 3, 5}},
    };
    // The list is refilled after every change of filter and before it is read, both here and at
    // the end of each turn.
    session.fillList();
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        SCOPED_TRACE(cycle[i].caption);
        EXPECT_EQ(session.filterCaption(), cycle[i].caption);
        EXPECT_EQ(session.listedRecords(), cycle[i].listed);
        session.nextFilter();
        session.fillList();
    }
    // True because Nina is in group 0.
    EXPECT_TRUE(session.hasUnassigned());
}

TEST_F(CardSessionTest, PasswordCheckIsAskedOnlyForProtectedDataAndAllFilesStillLoad)
{
    congregation.publishers = {person("Ann", "One", 13)};
    congregation.remarks.push_back({"Malade", 11, 2024, 13});
    int asked = 0;
    // The folder has no password yet, so the callback must not be called at all.
    CardSession open1 = open([&](const std::string&, const char*) {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(open1.dataLocked());

    congregation.password = "Secret";
    std::string seen;
    // The callback gets the stored password as written; returning false refuses it and leaves the
    // data locked.
    CardSession refused = open([&](const std::string& stored, const char*) {
        seen = stored;
        return false;
    });
    EXPECT_EQ(seen, "Secret");
    EXPECT_TRUE(refused.dataLocked());
    // The other files are read even so, as the window always did.
    EXPECT_EQ(refused.table().recordCount, 2);
    // The single remark written is still read after the refusal.
    EXPECT_GT(refused.remarks().remarkCount, 1);

    CardSession accepted = open([](const std::string&, const char*) { return true; });
    EXPECT_FALSE(accepted.dataLocked());
}

TEST_F(CardSessionTest, PortugueseSortUsesTheGivenComparisonAndKeepsEqualNamesInOrder)
{
    congregation.publishers = {person("Maria", "Souza", 21), person("ana", "Costa", 22), person("Bruno", "Lima", 23),
                               person("Ana", "Costa", 24)};
    CardSession session = open();
    session.setFirstNameSort(true);
    int compared = 0;
    // The comparison returns a strcmp-like sign and ignores case, so "ana" and "Ana" compare
    // equal.
    session.sortPublishers([&](const std::string& a, const std::string& b) {
        ++compared;
        // Case ignored, like the user's collation.
        std::string x = a, y = b;
        for (char& c : x)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : y)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return x.compare(y);
    });
    EXPECT_GT(compared, 0);
    std::vector<int> ids;
    for (int i = 1; i < session.table().recordCount; ++i)
        ids.push_back(session.table().record(i).publisherId());
    // Sorted by first name: ana (22) and Ana (24) compare equal and keep their input order, then
    // Bruno (23), then Maria (21).
    EXPECT_EQ(ids, (std::vector<int>{22, 24, 23, 21}));
    session.fillList();
    // The first listed record is the first after the sort, and its name keeps its own case.
    EXPECT_EQ(session.listName(session.listedRecords().front()), "ana Costa");
}

TEST_F(CardSessionTest, CardForRecordTakesTheChoicesAndSettlesTheName)
{
    auto anne = person("Anne", "Dupont", 101);
    // Links Anne to the extended entry numbered 1, whose full name is "Anne-Marie Dupont".
    anne.extendedRecordNumber = 1;
    anne.mobilePhone = "0612";
    congregation.publishers = {anne, person("Paul", "Durand", 102)};
    congregation.extended.push_back({1, 101, "Anne-Marie Dupont", "", ""});
    CardSession session = open();
    AppSettings settings;
    settings.topMargin = "0.30";
    settings.dateFormat = 2;
    session.applySettings(settings);
    session.setLastNameFirst(true);
    session.setPreviousServiceYear(true);

    CardChoices choices;
    choices.printHeader = false;
    choices.monthOn[3] = true;
    choices.totalsOn = true;
    choices.useFullName = true;
    // Record 1 is Anne; the card takes the margin and date format from the settings and the flags
    // from the session and the choices.
    const CardData full = session.cardForRecord(1, choices);
    EXPECT_EQ(full.selectedRecord, 1);
    EXPECT_EQ(full.displayName, "Anne-Marie Dupont");
    EXPECT_EQ(full.mobileText, "0612");
    EXPECT_EQ(full.topMargin, "0.30");
    EXPECT_EQ(full.dateFormat, 2);
    EXPECT_TRUE(full.lastNameFirst);
    EXPECT_TRUE(full.previousServiceYear);
    EXPECT_FALSE(full.printHeader);
    EXPECT_TRUE(full.monthOn[3]);
    EXPECT_FALSE(full.monthOn[4]);
    EXPECT_TRUE(full.totalsOn);
    // The card points at the session's own table, so it is only usable while that session lives.
    EXPECT_EQ(full.table, &session.table());

    choices.useFullName = false;
    // Without the full name, the last-name-first setting gives "Last, First"; Paul has no extended
    // entry at all.
    EXPECT_EQ(session.cardForRecord(1, choices).displayName, "Dupont, Anne");
    EXPECT_EQ(session.cardForRecord(2, choices).displayName, "Durand, Paul");
}

TEST_F(CardSessionTest, CompleteCardTakesVersionZeroWithoutWritingTheLayoutInHand)
{
    congregation.publishers = {person("Ann", "One", 13)};
    CardSession session = open();
    // Version 1 is loaded and its layout changed only in memory before the switch.
    session.setCardVersion(1);
    session.loadLayout();
    CardLayout changed = session.layout();
    changed.setValue(LayoutSlot::NameX, "4.44");
    session.setLayout(changed);
    session.switchToFirstCardVersion();
    EXPECT_EQ(session.cardVersion(), 0);
    CardLayout saved;
    // readLayoutFile returns false when the folder holds no layout file for version 1, which
    // proves the switch wrote nothing.
    EXPECT_FALSE(readLayoutFile(saved, 1, dir)) << "the layout of version 1 was written";
    CardLayout defaults;
    loadLayoutDefaults(defaults, 0);
    // No layout of version 0 was written either, so the session holds that version's defaults.
    EXPECT_EQ(session.layout(), defaults);
}

} // namespace
} // namespace quorvel
