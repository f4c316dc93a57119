// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "app/StringTable.h"
#include "ui/CAboutDlg.h"
#include "ui/CPasswordDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace quorvel {
namespace {

using Id = CPublisherCardDlg::ControlId;
using quorvel::testing::readBytes;
using quorvel::testing::writeBytes;
using uitest::person;
using uitest::WindowFixture;

// Three publishers; Anne Dupont has a full name in the extended data.
struct CardWindow : WindowFixture {
    // The congregation is filled before any test calls open(); tests that change the data do so on
    // the fixture before opening the window.
    CardWindow()
    {
        congregation.groupCount = 2;
        auto anne = person("Anne", "Dupont", 101, 1);
        // Record number 1 links Anne to the extended entry pushed below, whose second field, 101,
        // is her id. That entry supplies her full name "Anne-Marie Dupont".
        anne.extendedRecordNumber = 1;
        anne.personFlags = 0x40;
        congregation.publishers = {anne, person("Paul", "Durand", 102, 2), person("Luc", "Martin", 103, 1)};
        congregation.extended.push_back({1, 101, "Anne-Marie Dupont", "", ""});
    }
    // Looks in the fixture's temporary directory, where the window writes its profile and layout
    // files.
    bool exists(const char* name) const { return std::filesystem::exists(dir / name); }
};

// Looks up a string-table entry and decodes it as UTF-8, so expected captions follow the build's
// language instead of being hard-coded.
QString text(int id) { return QString::fromUtf8(loadString(id)); }

// One opening date, with the report month, elapsed months, service-year number and totals-box
// state expected for it.
struct OpeningMonth {
    const char* name;
    int year, month;
    int reportMonth, monthsElapsed, serviceYearNumber;
    bool totalsEnabled;
};
// Lets gtest name the row in failure output instead of dumping its bytes.
void PrintTo(const OpeningMonth& row, std::ostream* out) { *out << row.name; }

class CardWindowOpeningIn : public ::testing::TestWithParam<OpeningMonth> {};

TEST_P(CardWindowOpeningIn, MonthBoxesFollowTheReportMonth)
{
    const OpeningMonth& c = GetParam();
    CardWindow f;
    CPublisherCardDlg& w = f.open(c.year, c.month);
    EXPECT_EQ(w.session().dates().reportMonth, c.reportMonth);
    EXPECT_EQ(w.session().dates().monthsElapsed, c.monthsElapsed);
    EXPECT_EQ(w.session().dates().serviceYearNumber, c.serviceYearNumber);
    for (int i = 0; i < 12; ++i) {
        // Month slot 0 is September. A box is enabled only for the first monthsElapsed slots:
        // opening in January 2025 gives 4, so September to December are enabled and the rest are
        // disabled.
        EXPECT_EQ(w.isControlEnabled(Id::IdFirstMonth + i), i < c.monthsElapsed) << i;
        EXPECT_FALSE(w.isChecked(Id::IdFirstMonth + i));
    }
    // The totals box is enabled only when all twelve months of the year are reported.
    EXPECT_EQ(w.isControlEnabled(Id::IdTotals), c.totalsEnabled);
    EXPECT_FALSE(w.isChecked(Id::IdTotals));
    // The previous-service-year box always starts off.
    EXPECT_EQ(w.session().previousServiceYear(), 0);
}

// reportMonth is the zero-based calendar month before the opening date: January 2025 reports
// December (11) and October 2024 reports September (8). A September report belongs to the next
// service year, so October 2024 gives 2025 while September 2024 gives 2024.
const OpeningMonth kOpeningMonths[] = {
    {"January", 2025, 1, 11, 4, 2025, false},  // report month December
    {"September", 2024, 9, 7, 12, 2024, true}, // the whole year is reported
    {"October", 2024, 10, 8, 1, 2025, false},  // only September
};
// The name generator turns each row's name into the instance name, so a failure reads "…/January"
// rather than "…/0".
INSTANTIATE_TEST_SUITE_P(CardWindowOpening, CardWindowOpeningIn, ::testing::ValuesIn(kOpeningMonths),
                         [](const ::testing::TestParamInfo<OpeningMonth>& row) { return std::string(row.param.name); });

TEST(CardWindowOpening, InitialStateOfTheWindow)
{
    CardWindow f;
    CPublisherCardDlg& w = f.open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - S-21-F  10/15"));
    EXPECT_EQ(w.controlText(Id::IdFilter), QStringLiteral("Tous les proclamateurs"));
    // List entries read "Last, First".
    EXPECT_EQ(f.listTexts(), (QStringList{"Dupont, Anne", "Durand, Paul", "Martin, Luc"}));
    EXPECT_EQ(f.selectedText(), QStringLiteral("Dupont, Anne"));
    // Record 1 is the first publisher after the header record; 0 means nothing is selected, as the
    // empty-folder and empty-group tests show.
    EXPECT_EQ(w.session().selectedRecord(), 1);
    EXPECT_EQ(w.focusWidget(), f.list());
    EXPECT_TRUE(w.isChecked(Id::IdPrintHeader));
    EXPECT_FALSE(w.isChecked(Id::IdSexMark));
    EXPECT_FALSE(w.isChecked(Id::IdLastNameFirst));
    EXPECT_FALSE(w.isChecked(Id::IdFullName)); // the template's state, although useFullName is 1
    EXPECT_EQ(w.session().useFullName(), 1);
    EXPECT_EQ(w.session().fullCard(), 0);
    EXPECT_EQ(w.session().settingsChanged(), 0);
    // Margins are held as two-decimal strings, not numbers.
    EXPECT_EQ(w.session().topMargin(), "0.00");
    EXPECT_EQ(w.session().leftMargin(), "0.20");
}

TEST(CardWindowOpening, EmptyFolderGivesAnEmptyListAndNothingToPrint)
{
    // A bare WindowFixture, without CardWindow's publishers. Its data directory is pointed at a
    // fresh empty directory so that no congregation file is found.
    WindowFixture f; // no congregation files at all
    f.config.printToPdf = QString::fromStdString((f.dir / "card.pdf").string());
    quorvel::testing::TempDir empty;
    f.config.dataDirectory = empty.path();
    // The window is built and created by hand so that it uses the changed configuration.
    f.window = std::make_unique<CPublisherCardDlg>(f.config);
    f.window->create();
    f.paint();
    EXPECT_EQ(f.list()->count(), 0);
    EXPECT_EQ(f.window->session().selectedRecord(), 0);
    // With nothing selected, Print shows no message and writes no PDF.
    f.click(Id::IdPrint);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(f.dir / "card.pdf"));
}

TEST(CardWindowHandlers, PreviousServiceYearBox)
{
    CardWindow f;
    // Opening in October 2024 reports only September, so one month box is enabled.
    CPublisherCardDlg& w = f.open(2024, 10);
    f.paint();
    // Ticking the previous service year enables all twelve month boxes and the totals box, since
    // that year is wholly reported.
    f.click(Id::IdPreviousYear);
    EXPECT_EQ(w.session().previousServiceYear(), 1);
    for (int id = Id::IdFirstMonth; id <= Id::IdLastMonth; ++id)
        EXPECT_TRUE(w.isControlEnabled(id)) << id;
    EXPECT_TRUE(w.isControlEnabled(Id::IdTotals));
    f.click(Id::IdFirstMonth + 2);
    f.click(Id::IdTotals);
    EXPECT_TRUE(w.isChecked(Id::IdTotals));

    // Unticking restores October's state: one enabled month box. A checked box keeps its check
    // while disabled, but totals is both unchecked and disabled.
    f.click(Id::IdPreviousYear);
    EXPECT_EQ(w.session().previousServiceYear(), 0);
    EXPECT_TRUE(w.isControlEnabled(Id::IdFirstMonth));
    for (int id = Id::IdFirstMonth + 1; id <= Id::IdLastMonth; ++id)
        EXPECT_FALSE(w.isControlEnabled(id)) << id;
    EXPECT_TRUE(w.isChecked(Id::IdFirstMonth + 2)); // disabled but still checked
    EXPECT_FALSE(w.isChecked(Id::IdTotals));
    EXPECT_FALSE(w.isControlEnabled(Id::IdTotals));
}

TEST(CardWindowHandlers, TotalsBoxStaysCheckedWhenAugustIsReported)
{
    CardWindow f;
    // In September all twelve months are reported, so totals is enabled from the start. Toggling
    // the previous year off and back on leaves it checked and enabled.
    CPublisherCardDlg& w = f.open(2024, 9);
    f.paint();
    f.click(Id::IdTotals);
    f.click(Id::IdPreviousYear);
    f.click(Id::IdPreviousYear);
    EXPECT_TRUE(w.isChecked(Id::IdTotals));
    EXPECT_TRUE(w.isControlEnabled(Id::IdTotals));
}

TEST(CardWindowHandlers, MonthBoxesUncheckTheHeaderBoxOnly)
{
    CardWindow f;
    CPublisherCardDlg& w = f.open();
    f.paint();
    f.click(Id::IdSexMark);
    ASSERT_TRUE(w.isChecked(Id::IdSexMark));
    // A month box turns the header box off, but the sex-mark box keeps its check and stays
    // enabled, unlike when the header box itself is clicked (next test).
    f.click(Id::IdFirstMonth);
    EXPECT_TRUE(w.isChecked(Id::IdFirstMonth));
    EXPECT_FALSE(w.isChecked(Id::IdPrintHeader));
    EXPECT_TRUE(w.isChecked(Id::IdSexMark));
    EXPECT_TRUE(w.isControlEnabled(Id::IdSexMark));
}

TEST(CardWindowHandlers, HeaderBoxSwitchesTheSexMarkBox)
{
    CardWindow f;
    CPublisherCardDlg& w = f.open();
    f.paint();
    f.click(Id::IdSexMark);
    // Header off unchecks and disables the sex mark. Header on re-enables it without restoring the
    // check.
    f.click(Id::IdPrintHeader); // off
    EXPECT_FALSE(w.isChecked(Id::IdSexMark));
    EXPECT_FALSE(w.isControlEnabled(Id::IdSexMark));
    f.click(Id::IdPrintHeader); // on again
    EXPECT_TRUE(w.isControlEnabled(Id::IdSexMark));
    EXPECT_FALSE(w.isChecked(Id::IdSexMark));
}

TEST(CardWindowHandlers, CompleteCardChecksEverythingAndGivesItBack)
{
    CardWindow f;
    CPublisherCardDlg& w = f.open(2024, 10);
    f.paint();
    // The header box is turned off first so the test can see the complete card force it back on.
    f.click(Id::IdPrintHeader); // off, to see the complete card turn it on
    // The complete card checks every month and the header, locks the header, and selects card
    // version 0. Month boxes stay enabled only up to the elapsed months.
    f.click(Id::IdFullCard);
    EXPECT_EQ(w.session().fullCard(), 1);
    EXPECT_EQ(w.session().cardVersion(), 0);
    EXPECT_TRUE(w.isChecked(Id::IdPrintHeader));
    EXPECT_FALSE(w.isControlEnabled(Id::IdPrintHeader));
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(w.isChecked(Id::IdFirstMonth + i)) << i;
        EXPECT_EQ(w.isControlEnabled(Id::IdFirstMonth + i), i < 1) << i; // October: September only
    }
    // The complete card shows the sex mark of a publisher who has one.
    f.paint();
    // The sex mark is set by the paint just above, which reads the selected publisher.
    EXPECT_TRUE(w.isChecked(Id::IdSexMark));

    // Leaving the complete card unchecks all months and enables all twelve, even those past the
    // report month. settingsChanged stays 0, so the round trip alone causes no profile write.
    f.click(Id::IdFullCard);
    EXPECT_EQ(w.session().fullCard(), 0);
    for (int id = Id::IdFirstMonth; id <= Id::IdLastMonth; ++id) {
        EXPECT_FALSE(w.isChecked(id)) << id;
        EXPECT_TRUE(w.isControlEnabled(id)) << id; // even those after the report month
    }
    EXPECT_TRUE(w.isControlEnabled(Id::IdPrintHeader));
    EXPECT_EQ(w.session().settingsChanged(), 0);
}

TEST(CardWindowFullName, MouseSelectionChecksTheBoxAndTypingDoesNot)
{
    CardWindow f;
    CPublisherCardDlg& w = f.open();
    f.paint();
    // Anne has a full name, so the full-name box is shown and the last-name-first box is hidden.
    EXPECT_TRUE(w.isControlShown(Id::IdFullName));
    EXPECT_FALSE(w.isControlShown(Id::IdLastNameFirst));
    EXPECT_EQ(w.session().displayName(), "Anne-Marie Dupont");

    f.click(Id::IdFullName); // checked: full name
    f.click(Id::IdFullName); // unchecked: composed name
    EXPECT_EQ(w.session().useFullName(), 0);
    // displayName is refreshed by painting, so the tests paint before reading it.
    f.paint();
    EXPECT_EQ(w.session().displayName(), "Anne Dupont");
    EXPECT_TRUE(w.isControlShown(Id::IdLastNameFirst));
    EXPECT_TRUE(w.isControlShown(Id::IdFullName));

    // A mouse selection resets useFullName to 1 and checks the box. Paul has no full name, so
    // after the paint the box is hidden and his composed name is used.
    f.clickRow(1); // Paul Durand has no full name
    EXPECT_EQ(w.session().selectedRecord(), 2);
    EXPECT_EQ(w.session().useFullName(), 1);
    EXPECT_TRUE(w.isChecked(Id::IdFullName));
    f.paint();
    EXPECT_FALSE(w.isControlShown(Id::IdFullName));
    EXPECT_EQ(w.session().displayName(), "Paul Durand");

    // Back on Anne with the mouse, the full name returns because the selection reset useFullName.
    f.clickRow(0);
    f.paint();
    EXPECT_TRUE(w.isControlShown(Id::IdFullName));
    EXPECT_EQ(w.session().displayName(), "Anne-Marie Dupont");

    f.click(Id::IdFullName); // off again
    EXPECT_EQ(w.session().useFullName(), 0);
    // Typing jumps by first letter: "m" reaches Martin, record 3, and "d" the first D entry,
    // Dupont, record 1. Keyboard selection leaves useFullName at 0, so the composed name is shown.
    QTest::keyClicks(f.list(), "m");
    EXPECT_EQ(w.session().selectedRecord(), 3);
    QTest::keyClicks(f.list(), "d");
    EXPECT_EQ(w.session().selectedRecord(), 1);
    EXPECT_EQ(w.session().useFullName(), 0);
    EXPECT_FALSE(w.isChecked(Id::IdFullName));
    f.paint();
    EXPECT_EQ(w.session().displayName(), "Anne Dupont");
}

TEST(CardWindowFullName, LastNameFirstOrdersTheComposedName)
{
    CardWindow f;
    CPublisherCardDlg& w = f.open();
    // Row 1 is Paul Durand. The box reverses his composed name and sets settingsChanged, so
    // closing will write the profile.
    f.clickRow(1);
    f.click(Id::IdLastNameFirst);
    EXPECT_EQ(w.session().lastNameFirst(), 1);
    EXPECT_EQ(w.session().settingsChanged(), 1);
    f.paint();
    EXPECT_EQ(w.session().displayName(), "Durand, Paul");
    // The list keeps its order and names.
    EXPECT_EQ(f.listTexts(), (QStringList{"Dupont, Anne", "Durand, Paul", "Martin, Luc"}));
}

// ---- filters ----

std::vector<QString> filterCycle(CPublisherCardDlg& w, WindowFixture& f, int clicks)
{
    // Records the caption before any click and again after each one; the caller asks for one click
    // fewer than it expects captions, so the lengths match.
    std::vector<QString> captions{w.controlText(Id::IdFilter)};
    for (int i = 0; i < clicks; ++i) {
        f.click(Id::IdFilter);
        captions.push_back(w.controlText(Id::IdFilter));
    }
    return captions;
}

// The captions of the filter button, named; the texts are looked up when the
// row runs.
enum class Caption { All, Pioneers, Group1, Group2, Group3, Unassigned };

// The congregation's group count, one group byte per publisher, and the captions the filter button
// must show in order.
struct FilterCycleRow {
    const char* name;
    std::int8_t groupCount;
    std::vector<std::int8_t> groups; // of the publishers
    std::vector<Caption> captions;
};
void PrintTo(const FilterCycleRow& row, std::ostream* out) { *out << row.name; }

// With no groups the cycle goes All, Pioneers, Unassigned (only if some publisher's group is 0),
// then back to All. With three groups, one caption per group comes before Unassigned.
const FilterCycleRow kFilterCycleRows[] = {
    {"NoGroupsEveryoneAssigned", 0, {1, 1}, {Caption::All, Caption::Pioneers, Caption::All}},
    {"NoGroupsOneUnassigned", 0, {1, 0}, {Caption::All, Caption::Pioneers, Caption::Unassigned, Caption::All}},
    {"ThreeGroupsOneUnassigned",
     3,
     {1, 0, 2},
     {Caption::All, Caption::Pioneers, Caption::Group1, Caption::Group2, Caption::Group3, Caption::Unassigned,
      Caption::All}},
};

class CardWindowFilterCycle : public ::testing::TestWithParam<FilterCycleRow> {};

TEST_P(CardWindowFilterCycle, CycleThroughGroupsAndUnassigned)
{
    // Captions with a string-table id are read when the row runs; group captions are compared as
    // the literal "Groupe n".
    const QString all = text(AllPublishersCaption), pioneers = text(PioneersCaption),
                  unassigned = text(UnassignedCaption);
    const FilterCycleRow& c = GetParam();
    std::vector<QString> captions;
    for (Caption caption : c.captions) {
        switch (caption) {
        case Caption::All:
            captions.push_back(all);
            break;
        case Caption::Pioneers:
            captions.push_back(pioneers);
            break;
        case Caption::Group1:
            captions.push_back(QStringLiteral("Groupe 1"));
            break;
        case Caption::Group2:
            captions.push_back(QStringLiteral("Groupe 2"));
            break;
        case Caption::Group3:
            captions.push_back(QStringLiteral("Groupe 3"));
            break;
        case Caption::Unassigned:
            captions.push_back(unassigned);
            break;
        }
    }
    WindowFixture f;
    f.congregation.groupCount = c.groupCount;
    // Ids start at 200 and increase, so each publisher in a row has its own id although all are
    // named "P Q".
    std::uint16_t id = 200;
    for (std::int8_t group : c.groups)
        f.congregation.publishers.push_back(person("P", "Q", id++, group));
    CPublisherCardDlg& w = f.open();
    EXPECT_EQ(filterCycle(w, f, static_cast<int>(captions.size()) - 1), captions);
}

INSTANTIATE_TEST_SUITE_P(CardWindowFilters, CardWindowFilterCycle, ::testing::ValuesIn(kFilterCycleRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CardWindowFilters, WhoIsListedUnderEachFilter)
{
    // Today December 2024: the report month is November 2024, slot 0.
    WindowFixture f;
    f.congregation.groupCount = 2;
    auto regular = person("Pia", "Regular", 11, 2);
    // pioneerStatus is indexed [month][year slot], with November at index 10 and the current year
    // in slot 0. Statuses 2 and 3 list a publisher under Pioneers; status 1 does not.
    regular.pioneerStatus[10][0] = 2;
    auto third = person("Sam", "Sauvage", 12, 2);
    third.pioneerStatus[10][0] = 3; // another pioneer kind, counted with the regular ones
    auto auxiliary = person("Alice", "Aux", 13, 2);
    auxiliary.pioneerStatus[10][0] = 1;
    auto former = person("Fred", "Former", 14, 2);
    former.pioneerStatus[9][0] = 2;  // October only
    former.pioneerStatus[10][1] = 2; // November of another year
    auto hidden = person("Hugo", "Hidden", 15, 0);
    hidden.hidden = true;
    auto odd = person("Otto", "Odd", 16, static_cast<std::int8_t>(-56)); // group byte 200
    f.congregation.publishers = {regular, third, auxiliary, former, hidden, odd};
    CPublisherCardDlg& w = f.open(2024, 12);

    // Hugo, hidden, is left out of every list. Otto stays under All although his group is beyond
    // groupCount 2. Entries keep the table's order.
    EXPECT_EQ(f.listTexts(), (QStringList{"Regular, Pia", "Sauvage, Sam", "Aux, Alice", "Former, Fred", "Odd, Otto"}));
    f.click(Id::IdFilter);
    EXPECT_EQ(f.listTexts(), (QStringList{"Regular, Pia", "Sauvage, Sam"}));
    f.click(Id::IdFilter);
    EXPECT_EQ(w.controlText(Id::IdFilter), QStringLiteral("Groupe 1"));
    // An empty group leaves no selection: selectedRecord drops to 0.
    EXPECT_TRUE(f.listTexts().isEmpty());
    EXPECT_EQ(w.session().selectedRecord(), 0);
    f.click(Id::IdFilter);
    EXPECT_EQ(f.listTexts(), (QStringList{"Aux, Alice", "Former, Fred"}));
    // Refilling selects the first entry: Alice, the third publisher, record 3.
    EXPECT_EQ(f.selectedText(), QStringLiteral("Aux, Alice"));
    EXPECT_EQ(w.session().selectedRecord(), 3);
    // The hidden publisher in no group does not count as unassigned.
    EXPECT_EQ(w.session().hasUnassigned(), 0);
    // Neither Hugo nor Otto makes an Unassigned caption, so the click after Groupe 2 returns to
    // All.
    f.click(Id::IdFilter);
    EXPECT_EQ(w.controlText(Id::IdFilter), text(AllPublishersCaption));
    EXPECT_EQ(w.focusWidget(), f.list());
}

TEST(CardWindowFilters, PortugueseBuildSortsByFirstNameKeepingEqualNamesInOrder)
{
    WindowFixture f;
    // The Portuguese build sorts by first name ignoring case, so "ana" precedes "Bruno". The sort
    // is stable: the equal names "ana Costa" (22) and "Ana Costa" (24) keep their input order.
    f.config.languageCode = "portuguese";
    f.congregation.publishers = {person("Maria", "Souza", 21), person("ana", "Costa", 22), person("Bruno", "Lima", 23),
                                 person("Ana", "Costa", 24)};
    CPublisherCardDlg& w = f.open();
    EXPECT_EQ(w.session().firstNameSort(), 1);
    EXPECT_EQ(f.listTexts(), (QStringList{"ana Costa", "Ana Costa", "Bruno Lima", "Maria Souza"}));
    // The records themselves moved; the header stayed first.
    EXPECT_EQ(w.session().table().record(1).publisherId(), 22);
    EXPECT_EQ(w.session().table().record(2).publisherId(), 24);
    EXPECT_EQ(w.session().table().record(4).publisherId(), 21);
    // Record 0 is the header and is not sorted. A password of " " means that no password is asked.
    EXPECT_EQ(w.session().table().header().dataPassword(), " ");
}

// ---- settings, layout and password ----

TEST(CardWindowClosing, SettingsOnlyAfterAChangeLayoutAlways)
{
    {
        // Closing without a change writes no profile, but the 400-byte layout file cplot.dat is
        // always written.
        CardWindow f;
        CPublisherCardDlg& w = f.open();
        f.click(Id::IdClose);
        EXPECT_TRUE(w.hasEnded());
        EXPECT_FALSE(f.exists("quorvel.INI"));
        EXPECT_EQ(readBytes(f.dir / "cplot.dat").size(), 400u);
    }
    {
        CardWindow f;
        CPublisherCardDlg& w = f.open();
        f.click(Id::IdLastNameFirst);
        // Escape on the list also closes the window. Since lastNameFirst changed, the profile gets
        // "Last Name First=1" along with its other settings, such as "Drive=0".
        QTest::keyClick(f.list(), Qt::Key_Escape);
        EXPECT_TRUE(w.hasEnded());
        const std::string profile = readBytes(f.dir / "quorvel.INI");
        EXPECT_NE(profile.find("Last Name First=1"), std::string::npos);
        EXPECT_NE(profile.find("Drive=0"), std::string::npos);
        EXPECT_TRUE(f.exists("cplot.dat"));

        // The next run reads them back.
        CPublisherCardDlg again(f.config);
        again.create();
        EXPECT_TRUE(again.isChecked(Id::IdLastNameFirst));
        EXPECT_EQ(again.session().lastNameFirst(), 1);
    }
}

// A stored "Last Name First" is a number: whatever else changes, the
// profile gets back the number it held, unless the user changed the box.
struct StoredNameOrder {
    const char* name;
    const char* stored;  // the profile's line before the run
    bool clickBox;       // the user clicks "Imprimer le nom de famille en premier"
    const char* written; // the line after the run
};
void PrintTo(const StoredNameOrder& row, std::ostream* out) { *out << row.name; }

class CardWindowNameOrder : public ::testing::TestWithParam<StoredNameOrder> {};

TEST_P(CardWindowNameOrder, IsWrittenBackAsStoredUnlessTheUserChangedIt)
{
    const StoredNameOrder& c = GetParam();
    CardWindow f;
    // The profile holds only this one line before the run.
    writeBytes(f.dir / "quorvel.INI", std::string("[Format]\n") + c.stored + "\n");
    // The date format changed in "Options", so that the settings are saved.
    f.config.runOptions = [](OptionsValues& values) {
        values.dateFormat = 2;
        return kIdOk;
    };
    CPublisherCardDlg& w = f.open();
    f.click(Id::IdOptions);
    if (c.clickBox)
        f.click(Id::IdLastNameFirst);
    // Because of the options change, closing writes the whole profile, including the name-order
    // line.
    f.click(Id::IdClose);
    ASSERT_TRUE(w.hasEnded());
    const std::string profile = readBytes(f.dir / "quorvel.INI");
    EXPECT_NE(profile.find(std::string(c.written) + "\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Alt Date Format=2"), std::string::npos) << profile;
}

// 258 is 0x102, so only its low byte, 2, is kept. A stored nonzero value checks the box, so a
// click turns 2 into 0, and a click on a stored 0 writes 1.
INSTANTIATE_TEST_SUITE_P(
    CardWindowClosing, CardWindowNameOrder,
    ::testing::Values(StoredNameOrder{"TwoStaysTwo", "Last Name First=2", false, "Last Name First=2"},
                      StoredNameOrder{"OneStaysOne", "Last Name First=1", false, "Last Name First=1"},
                      StoredNameOrder{"LowByteKept", "Last Name First=258", false, "Last Name First=2"},
                      StoredNameOrder{"TwoTurnedOffByTheUser", "Last Name First=2", true, "Last Name First=0"},
                      StoredNameOrder{"ZeroTurnedOnByTheUser", "Last Name First=0", true, "Last Name First=1"}),
    [](const ::testing::TestParamInfo<StoredNameOrder>& row) { return std::string(row.param.name); });

TEST(CardWindowClosing, LayoutFileIsReadAtOpeningAndWrittenBack)
{
    CardWindow f;
    CardLayout custom;
    // Version 0 defaults with NameX changed are written to disk, so the window must read 1.23 when
    // it opens.
    loadLayoutDefaults(custom, 0);
    custom.setValue(LayoutSlot::NameX, "1.23");
    ASSERT_TRUE(writeLayoutFile(custom, 0, f.dir.path()));
    // A change of the layout in the window, as the Options dialog makes it.
    f.config.runOptions = [](OptionsValues& values) {
        values.layout.setValue(LayoutSlot::NameY, "0.99");
        return kIdOk;
    };
    CPublisherCardDlg& w = f.open();
    EXPECT_EQ(w.session().layout().value(LayoutSlot::NameX), "1.23");
    f.click(Id::IdOptions);
    f.click(Id::IdClose);
    CardLayout written;
    ASSERT_TRUE(readLayoutFile(written, 0, f.dir.path()));
    EXPECT_EQ(written.value(LayoutSlot::NameX), "1.23");
    EXPECT_EQ(written.value(LayoutSlot::NameY), "0.99");
}

// The congregation's password (nullopt leaves the header's " "), the prompt's answer, and whether
// a prompt and an open window are expected.
struct PasswordRow {
    const char* name;
    std::optional<std::string> password;
    bool answer;
    bool asked;
    bool opened;
};
void PrintTo(const PasswordRow& row, std::ostream* out) { *out << row.name; }

const PasswordRow kPasswordRows[] = {
    {"NoPasswordNobodyIsAsked", std::nullopt, false, false, true}, // " " in the header: nobody is asked
    {"Accepted", "clef", true, true, true},
    {"Refused", "clef", false, true, false},
};

class CardWindowPasswordAnswer : public ::testing::TestWithParam<PasswordRow> {};

TEST_P(CardWindowPasswordAnswer, RefusedPasswordClosesWithoutWritingAnything)
{
    const PasswordRow& c = GetParam();
    CardWindow f;
    f.congregation.password = c.password;
    bool asked = false;
    std::string seen;
    // The prompt receives the stored password; the second argument is not used here.
    f.config.askPassword = [&](const std::string& stored, const char*) {
        asked = true;
        seen = stored;
        return c.answer;
    };
    CPublisherCardDlg& w = f.open();
    EXPECT_EQ(asked, c.asked);
    if (c.asked) {
        EXPECT_EQ(seen, *c.password);
    }
    EXPECT_EQ(w.hasEnded(), !c.opened);
    // dataLocked is 1 only when the password was refused.
    EXPECT_EQ(w.session().dataLocked(), c.opened ? 0 : 1);
    if (!c.opened) {
        // A refused password ends the window while it opens: neither file is written and doModal
        // returns kIdCancel at once.
        EXPECT_TRUE(w.closedWhileOpening());
        EXPECT_FALSE(f.exists("cplot.dat"));
        EXPECT_FALSE(f.exists("quorvel.INI"));
        EXPECT_EQ(w.doModal(), kIdCancel); // the window never runs
    }
}

INSTANTIATE_TEST_SUITE_P(CardWindowPassword, CardWindowPasswordAnswer, ::testing::ValuesIn(kPasswordRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CardWindowPassword, ThePromptRunsWhileTheWindowOpens)
{
    CardWindow f;
    f.congregation.password = "Mot";
    bool prompted = false;
    // Queued before open() so that it runs inside the modal password prompt that open() brings up,
    // where it types the stored password into the edit control.
    QTimer::singleShot(0, [&] {
        if (auto* prompt = qobject_cast<CPasswordDlg*>(QApplication::activeModalWidget())) {
            prompted = true;
            QTest::keyClicks(prompt->control(CPasswordDlg::kEditId), "Mot");
        }
    });
    CPublisherCardDlg& w = f.open();
    EXPECT_TRUE(prompted);
    EXPECT_FALSE(w.hasEnded());
    // The window stays open and lists all three publishers, so the typed password was accepted.
    EXPECT_EQ(f.list()->count(), 3);
}

// ---- options ----

TEST(CardWindowOptions, ValuesComeBackOnlyOnOK)
{
    CardWindow f;
    OptionsValues given;
    // answer is captured by reference, so one callback answers Cancel first and OK later. The
    // callback always edits the values; only an OK answer may bring them into the session.
    int answer = kIdCancel;
    f.config.runOptions = [&](OptionsValues& values) {
        given = values;
        values.dateFormat = 2;
        values.topMargin = "0.10";
        return answer;
    };
    CPublisherCardDlg& w = f.open();
    f.clickRow(2);
    f.click(Id::IdOptions);
    // given copies what the window passed in: its current margins, its layout, and a
    // non-Portuguese build.
    EXPECT_EQ(given.topMargin, "0.00");
    EXPECT_EQ(given.leftMargin, "0.20");
    EXPECT_EQ(given.layout, w.session().layout());
    EXPECT_FALSE(given.portuguese);
    EXPECT_EQ(w.session().dateFormat(), 0);
    EXPECT_EQ(w.session().settingsChanged(), 0);
    // A cancel with nothing changed does not refill the list, so Martin stays selected.
    EXPECT_EQ(f.selectedText(), QStringLiteral("Martin, Luc")); // no refill

    answer = kIdOk;
    f.click(Id::IdOptions);
    EXPECT_EQ(w.session().dateFormat(), 2);
    EXPECT_EQ(w.session().topMargin(), "0.10");
    EXPECT_EQ(w.session().settingsChanged(), 1);
    // After OK the list is refilled and the selection returns to its first entry.
    EXPECT_EQ(f.selectedText(), QStringLiteral("Dupont, Anne")); // refilled

    // Once something changed, even a cancelled dialog refills the list.
    answer = kIdCancel;
    // Once settingsChanged is set, even a cancel refills the list, resets the selection to Anne
    // and gives the focus back to the list.
    f.clickRow(1);
    f.click(Id::IdOptions);
    EXPECT_EQ(f.selectedText(), QStringLiteral("Dupont, Anne"));
    EXPECT_EQ(w.focusWidget(), f.list());

    f.click(Id::IdClose);
    // Closing writes the date format accepted earlier.
    EXPECT_NE(readBytes(f.dir / "quorvel.INI").find("Alt Date Format=2"), std::string::npos);
}

TEST(CardWindowOptions, CompleteCardKeepsTheLayoutAcceptedInOptions)
{
    // A layout accepted in Options lives only in the window until it closes;
    // switching to the complete card must not throw it away in favour of the
    // older file.
    CardWindow f;
    CardLayout onDisk;
    loadLayoutDefaults(onDisk, 0);
    onDisk.setValue(LayoutSlot::NameX, "1.11");
    ASSERT_TRUE(writeLayoutFile(onDisk, 0, f.dir.path()));
    f.config.runOptions = [&](OptionsValues& values) {
        values.layout.setValue(LayoutSlot::NameX, "2.22");
        return kIdOk;
    };
    CPublisherCardDlg& w = f.open();
    ASSERT_EQ(w.session().layout().value(LayoutSlot::NameX), "1.11");
    f.click(Id::IdOptions);
    ASSERT_EQ(w.session().layout().value(LayoutSlot::NameX), "2.22");
    // Version 0 is already selected, so the complete card keeps the in-memory 2.22 instead of
    // reloading 1.11 from the file, and closing writes 2.22.
    f.click(Id::IdFullCard);
    EXPECT_EQ(w.session().fullCard(), 1);
    EXPECT_EQ(w.session().cardVersion(), 0);
    EXPECT_EQ(w.session().layout().value(LayoutSlot::NameX), "2.22");
    f.click(Id::IdClose);
    CardLayout written;
    ASSERT_TRUE(readLayoutFile(written, 0, f.dir.path()));
    EXPECT_EQ(written.value(LayoutSlot::NameX), "2.22");
}

TEST(CardWindowOptions, OtherCardVersionDisablesTheCompleteCardControls)
{
    CardWindow f;
    f.config.runOptions = [&](OptionsValues& values) {
        values.cardVersion = 1;
        loadLayoutDefaults(values.layout, 1);
        return kIdOk;
    };
    CPublisherCardDlg& w = f.open(2024, 10);
    // The previous year is ticked before Options so the test can see it survive the change of
    // version.
    f.click(Id::IdPreviousYear);
    ASSERT_EQ(w.session().previousServiceYear(), 1);
    f.click(Id::IdOptions);
    EXPECT_EQ(w.session().cardVersion(), 1);
    // Outside version 0, the header, complete-card and previous-year boxes are unchecked and
    // disabled, and the full-name box is disabled.
    for (int id : {Id::IdPrintHeader, Id::IdFullCard, Id::IdPreviousYear}) {
        EXPECT_FALSE(w.isChecked(id)) << id;
        EXPECT_FALSE(w.isControlEnabled(id)) << id;
    }
    EXPECT_FALSE(w.isControlEnabled(Id::IdFullName));
    EXPECT_EQ(w.session().previousServiceYear(), 1); // the handlers did not run
    // The title appends the string at CardVersionNameFirst plus the version number.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - ") + text(CardVersionNameFirst + 1));
    f.click(Id::IdClose);
    // The layout file is named after the version: cplot1.dat for version 1, cplot.dat only for
    // version 0.
    EXPECT_TRUE(f.exists("cplot1.dat"));
    EXPECT_FALSE(f.exists("cplot.dat"));
}

TEST(CardWindowOptions, CompleteCardFromAnotherVersionDropsThatVersionsLayout)
{
    // A build whose string table lists more card versions lets Options
    // choose version 2. Its layout, changed there and not saved yet, is
    // dropped when the complete card brings in version 0: nothing writes
    // cplot2.dat.
    CardWindow f;
    f.config.runOptions = [&](OptionsValues& values) {
        values.cardVersion = 2;
        loadLayoutDefaults(values.layout, 2);
        values.layout.setValue(LayoutSlot::NameX, "2.22");
        return kIdOk;
    };
    CPublisherCardDlg& w = f.open();
    f.click(Id::IdOptions);
    ASSERT_EQ(w.session().cardVersion(), 2);
    ASSERT_EQ(w.session().layout().value(LayoutSlot::NameX), "2.22");
    // The box is disabled outside version 0; its handler must still not
    // save the layout it replaces.
    w.enableControl(Id::IdFullCard, true);
    f.click(Id::IdFullCard);
    EXPECT_TRUE(w.session().fullCard());
    EXPECT_EQ(w.session().cardVersion(), 0);
    CardLayout first;
    loadLayoutDefaults(first, 0);
    // The layout becomes version 0's defaults, and version 2's unsaved layout is never written to
    // cplot2.dat.
    EXPECT_EQ(w.session().layout(), first);
    EXPECT_FALSE(f.exists("cplot2.dat"));
    f.click(Id::IdClose);
    EXPECT_TRUE(f.exists("cplot.dat"));
    EXPECT_FALSE(f.exists("cplot2.dat"));
}

// ---- printing and the about box ----

TEST(CardWindowPrinting, PrintsOnePageAndGivesTheFocusBack)
{
    CardWindow f;
    const auto pdf = f.dir / "card.pdf";
    f.config.printToPdf = QString::fromStdString(pdf.string());
    CPublisherCardDlg& w = f.open();
    f.paint();
    // Focus is moved elsewhere first, so that its return to the list after printing is visible.
    w.focusControl(Id::IdOptions);
    f.click(Id::IdPrint);
    const std::string bytes = readBytes(pdf);
    // A real PDF: over 1000 bytes, starting with "%PDF-".
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(w.focusWidget(), f.list());
    EXPECT_FALSE(w.hasEnded()); // the window stays open
    EXPECT_TRUE(f.messages.empty());
}

TEST(CardWindowPrinting, PrintsTheNameOfASelectionNotYetPainted)
{
    CardWindow f;
    const auto pdf = f.dir / "card.pdf";
    f.config.printToPdf = QString::fromStdString(pdf.string());
    CPublisherCardDlg& w = f.open();
    f.paint();
    ASSERT_EQ(w.session().displayName(), "Anne-Marie Dupont");
    // Typed letters select Martin; Enter comes before the previews repaint.
    QTest::keyClicks(f.list(), "ma");
    ASSERT_EQ(w.session().selectedRecord(), 3);
    w.PrintCard();
    EXPECT_EQ(w.session().displayName(), "Luc Martin");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Checked only after the PDF exists, so the printing part of the test still runs on machines
    // without pdftotext.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const auto txt = f.dir / "card.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    const std::string printed = readBytes(txt);
    EXPECT_NE(printed.find("Luc Martin"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Dupont"), std::string::npos) << printed;
}

TEST(CardWindowPrinting, BlankNameOrNoPrinter)
{
    {
        WindowFixture f;
        // An empty first name and a blank last name: Print writes no PDF and shows no message.
        f.congregation.publishers = {person("", " ", 31)};
        f.config.printToPdf = QString::fromStdString((f.dir / "card.pdf").string());
        f.open();
        f.click(Id::IdPrint);
        EXPECT_FALSE(std::filesystem::exists(f.dir / "card.pdf"));
        EXPECT_TRUE(f.messages.empty());
    }
    // The window prints on the default printer until one is set up; the
    // printing tests' own queues are never the default.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    CardWindow f;
    f.open();
    f.paint(); // Enter presses the default button of a window on screen
    QTest::keyClick(f.list(), Qt::Key_Return);
    // The fixture collects the window's messages; the untranslated "No Printer" is expected, and
    // the window stays open.
    EXPECT_EQ(f.messages, std::vector<QString>{QStringLiteral("No Printer")});
    EXPECT_FALSE(f.window->hasEnded());
}

TEST(CardWindowAbout, SystemCommandsSixteenToThirtyOneAndF1)
{
    CardWindow f;
    int opened = 0;
    f.config.showAbout = [&] { ++opened; };
    CPublisherCardDlg& w = f.open();
    ASSERT_EQ(w.systemMenuEntries().size(),
              7u); // the list commands, the calibration and the layout view follow the about entry
    // Entry 0 carries command 0; the about entry, command 16, comes next.
    EXPECT_EQ(w.systemMenuEntries()[0].command, 0);
    EXPECT_EQ(w.systemMenuEntries()[1].command, 16);
    EXPECT_EQ(w.systemMenuEntries()[1].text, QStringLiteral("&A propos de quorvel"));
    // Commands 16 and 31 each open the about box, while 15 and 32, just outside the range, do
    // nothing, so the count is 2.
    for (int command : {15, 16, 31, 32})
        w.runSystemCommand(command);
    EXPECT_EQ(opened, 2);
    f.paint();
    // F1 reaches the window only once it is active, hence the activation and the wait before the
    // key press.
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    QTest::keyClick(f.list(), Qt::Key_F1);
    EXPECT_EQ(opened, 3);
}

TEST(AboutBox, ShowsTheWorkingDirectory)
{
    quorvel::testing::TempDir dir;
    // The old directory is restored before any expectation runs, so a failing check cannot leave
    // the process in the temporary directory.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const QString here = CAboutDlg::currentDirectory();
    std::filesystem::current_path(previous);
    // Compared with the canonical path, because the reported directory has any links resolved.
    EXPECT_EQ(here.toStdString(), std::filesystem::canonical(dir.path()).string());

    CAboutDlg about;
    about.setDirectory(here);
    about.create();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("A propos de quorvel"));
    EXPECT_EQ(about.controlText(CAboutDlg::kDirectoryId), here);
    bool versionShown = false;
    // Any label may carry the version text; the flag only ever goes from false to true.
    for (const auto* label : about.findChildren<QLabel*>())
        versionShown = versionShown || label->text() == QStringLiteral("QUORVEL Version 5    ( 5.0.0.1 )");
    EXPECT_TRUE(versionShown);
}

TEST(CardWindowProfile, AProfileInUtf16IsNeverWrittenToAndTheUserIsToldOnce)
{
    CardWindow f;
    // "[Format]\r\nLast Name First=1\r\n" as an editor saves it in UTF-16.
    std::string wide = "\xFF\xFE";
    for (char c : std::string("[Format]\r\nLast Name First=1\r\n"))
        wide += std::string{c, '\0'};
    writeBytes(f.dir / "quorvel.INI", wide);
    CPublisherCardDlg& w = f.open();
    EXPECT_EQ(w.session().lastNameFirst(), 0) << "read as empty: the defaults";
    f.click(Id::IdLastNameFirst);
    f.click(Id::IdClose);
    ASSERT_TRUE(w.hasEnded());
    // Although the box changed, the file is left byte for byte as written, and exactly one message
    // names its path.
    EXPECT_EQ(readBytes(f.dir / "quorvel.INI"), wide);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_TRUE(f.messages[0].contains(QString::fromStdString((f.dir / "quorvel.INI").string())))
        << f.messages[0].toStdString();
}

TEST(CardWindowFrame, TheProgramsWindowMayBeMinimisedButNotMaximised)
{
    CardWindow f;
    const Qt::WindowFlags flags = f.open().windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(AboutBox, ShowsTheSettingsFileOfTheWindow)
{
    CardWindow f;
    QString shownSettings;
    CPublisherCardDlg& w = f.open();
    // The about box runs modally: look at it once it is up, then close it.
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            shownSettings = about->controlText(CAboutDlg::kSettingsFileId);
            about->endDialog(kIdOk);
        }
    });
    w.runSystemCommand(CPublisherCardDlg::kAboutCommand);
    // The about box shows the path of the window's own profile.
    EXPECT_EQ(shownSettings.toStdString(), (f.dir / "quorvel.INI").string());
}

TEST(CardWindowProfile, InstalledDefaultsUnderTheUsersOwnProfile)
{
    CardWindow f;
    // The installed defaults sit in their own file. The user's profile lies in a subdirectory that
    // does not exist yet.
    writeBytes(f.dir / "installed.INI", "[Format]\nLast Name First=1\nAlt Date Format=2\n[Margins]\nTop=0.40\n");
    const std::string installed = readBytes(f.dir / "installed.INI");
    f.config.profilePath = f.dir / "user/quorvel/quorvel.INI";
    f.config.profileDefaults = f.dir / "installed.INI";
    CPublisherCardDlg& w = f.open();
    EXPECT_TRUE(w.session().lastNameFirst());
    EXPECT_EQ(w.session().dateFormat(), 2);
    EXPECT_EQ(w.session().topMargin(), "0.40");
    EXPECT_TRUE(w.isChecked(CPublisherCardDlg::IdLastNameFirst));

    f.click(CPublisherCardDlg::IdLastNameFirst);
    f.click(CPublisherCardDlg::IdClose);
    ASSERT_TRUE(w.hasEnded());
    // The installed file is never written. The user's profile is created instead, holding the
    // changed "Last Name First=0" and every other setting, such as Top=0.40 taken from the
    // defaults.
    EXPECT_EQ(readBytes(f.dir / "installed.INI"), installed);
    const std::string own = readBytes(f.dir / "user/quorvel/quorvel.INI");
    EXPECT_NE(own.find("Last Name First=0"), std::string::npos) << own;
    EXPECT_NE(own.find("Top=0.40"), std::string::npos) << "every setting is written: " << own;
}

} // namespace
} // namespace quorvel
