// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriving.h"
#include "WindowFixture.h"

#include "app/StringTable.h"
#include "layout/LayoutValue.h"
#include "toolkit/CSpinButton.h"
#include "ui/CLayoutDetailsDlg.h"
#include "ui/COptionsDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {
namespace {

using Id = COptionsDlg::ControlId;
using quorvel::testing::readBytes;
using quorvel::testing::TempDir;
using uitest::driveModal;
using uitest::MessageCapture;
using uitest::moveFocus;
using uitest::typeInto;

// Looks up a string-table entry and decodes it as UTF-8, so expected messages and captions come
// from the same resources the dialog loads rather than from literals.
QString text(int id) { return QString::fromUtf8(loadString(id)); }

// Builds a fresh layout filled with the stored defaults of the given card version; reset and
// version-switch tests compare against it.
CardLayout defaultsOf(int version)
{
    CardLayout layout;
    loadLayoutDefaults(layout, version);
    return layout;
}

// What the window hands over by default: its settings and the layout of
// version 0 with one header position of the user's own.
OptionsValues windowValues()
{
    OptionsValues values;
    // Date format n checks radio button 1015 + n, so format 1 checks 1016, as the opening test
    // expects.
    values.dateFormat = 1;
    values.topMargin = "0.10";
    values.leftMargin = "0.20";
    values.layout = defaultsOf(0);
    // Moving one header position away from its default makes the handed-in layout differ from the
    // defaults, so reset, details and hand-over tests can tell the two apart.
    values.layout.setValue(LayoutSlot::NameX, "0.45");
    return values;
}

// The dialog opened on the values, shown and active (not modal), with the
// layout files in a temporary folder.
struct Options {
    // Members are built in declaration order: the capture exists before the dialog can show a
    // message, and the folder exists before its path is handed over. Destruction runs in reverse,
    // so the dialog goes first.
    MessageCapture capture;
    TempDir dir;
    COptionsDlg dialog;

    // Passing open as false lets a test change the folder or the values before the dialog is
    // created; it must then call open() itself.
    explicit Options(const OptionsValues& values = windowValues(), bool open = true)
    {
        dialog.setValues(values);
        dialog.setDataDirectory(dir.path());
        if (open)
            this->open();
    }
    void open()
    {
        // The check is EXPECT, not ASSERT, so a window that fails to become active is reported
        // while the test goes on.
        dialog.create();
        EXPECT_TRUE(uitest::showActive(dialog));
    }
    CSpinButton* spin(int id) const { return dialog.controlAs<CSpinButton>(id); }
    // Reads the text of the label paired with a spin button; the buddy is expected to be a QLabel.
    QString display(int spinId) const { return qobject_cast<QLabel*>(dialog.spinBuddy(spinId))->text(); }
    // The sign of times picks the arrow. Positive clicks the upper arrow that many times, negative
    // clicks the lower one, and zero clicks nothing, because each loop runs only for its own sign.
    void press(int spinId, int times)
    {
        CSpinButton* s = spin(spinId);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(s->upArrow(), Qt::LeftButton);
        for (int i = 0; i < -times; ++i)
            QTest::mouseClick(s->downArrow(), Qt::LeftButton);
    }
    QLineEdit* field(int id) const { return dialog.controlAs<QLineEdit>(id); }
    void click(int id) { QTest::mouseClick(dialog.control(id), Qt::LeftButton); }
    QListWidget* versions() const { return dialog.controlAs<QListWidget>(Id::IdCardVersion); }
    // Clicks the centre of the row's rectangle inside the viewport. The selection then changes
    // through the list's own mouse handling, so a disabled list ignores the click as it would for
    // a user.
    void clickVersion(int row)
    {
        QListWidget* list = versions();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    const std::vector<QString>& messages() const { return capture.messages; }
};

// Runs the dialog modally as the window does and drives it once it is up;
// the messages it showed are collected in `messages` when asked for.
int runDriven(OptionsValues& values, const std::filesystem::path& folder, CardPrinter& printer,
              const std::function<void(COptionsDlg&)>& drive, const COptionsDlg::PrinterSetup& setup = {},
              std::vector<QString>* messages = nullptr)
{
    // The capture is local, so only messages shown during this one modal run are collected.
    MessageCapture capture;
    bool reached = false;
    const int result
        = driveModal<COptionsDlg>([&] { return runOptionsDialog(values, folder, printer, setup); }, drive, &reached);
    // The flag has to be set once the modal run is over; a dialog that never came up to be driven
    // fails here.
    EXPECT_TRUE(reached);
    // Without a vector to fill, any message at all fails the test, so a caller that expects
    // messages must pass one.
    if (messages)
        *messages = capture.messages;
    else
        EXPECT_TRUE(capture.messages.empty());
    return result;
}

// ---- opening ----

TEST(OptionsOpening, ShowsTheValuesHandedIn)
{
    Options o;
    // No title is set from the values, so the window title is empty.
    EXPECT_EQ(o.dialog.windowTitle(), QString());
    EXPECT_TRUE(o.dialog.isChecked(1016));
    for (int id : {1015, 1017, 1018})
        EXPECT_FALSE(o.dialog.isChecked(id)) << id;
    EXPECT_EQ(o.dialog.controlText(Id::IdTopMargin), QStringLiteral("0.10"));
    EXPECT_EQ(o.dialog.controlText(Id::IdLeftMargin), QStringLiteral("0.20"));

    // The spin buttons' own ranges are 100 to 150 for the top and 150 to 200 for the height. The
    // displayed values come from the version-0 defaults: 1.32 at position 132 and 1.99 at position
    // 199.
    EXPECT_EQ(o.spin(Id::IdTopSpin)->bottom(), 100);
    EXPECT_EQ(o.spin(Id::IdTopSpin)->top(), 150);
    EXPECT_EQ(o.spin(Id::IdHeightSpin)->bottom(), 150);
    EXPECT_EQ(o.spin(Id::IdHeightSpin)->top(), 200);
    EXPECT_EQ(o.display(Id::IdTopSpin), QStringLiteral("1.32"));
    EXPECT_EQ(o.dialog.spinPosition(Id::IdTopSpin), 132);
    EXPECT_EQ(o.display(Id::IdHeightSpin), QStringLiteral("1.99"));
    EXPECT_EQ(o.dialog.spinPosition(Id::IdHeightSpin), 199);

    ASSERT_EQ(o.dialog.listCount(Id::IdCardVersion), 1);
    // The only entry offered is the single card version of this build. Its selection is the
    // handed-in version 0, and it is enabled because the card is not complete.
    EXPECT_EQ(o.versions()->item(0)->text(), QStringLiteral("S-21-F  10/15"));
    EXPECT_EQ(o.dialog.listSelectedIndex(Id::IdCardVersion), 0);
    EXPECT_TRUE(o.dialog.isControlEnabled(Id::IdCardVersion));
    EXPECT_EQ(o.dialog.control(Id::IdFirstNameSort), nullptr); // french profile
    // Focus opens on the top margin field.
    EXPECT_EQ(QApplication::focusWidget(), o.field(Id::IdTopMargin));
}

TEST(OptionsOpening, CardVersionBeyondTheListOpensOnTheFirst)
{
    OptionsValues values = windowValues();
    // Version 3 has no row in the one-entry list. The dialog selects row 0, and OK hands back 0
    // rather than the 3 it was given.
    values.cardVersion = 3;
    TempDir folder;
    CardPrinter printer;
    const int result = runDriven(values, folder.path(), printer, [](COptionsDlg& dialog) {
        EXPECT_EQ(dialog.listSelectedIndex(COptionsDlg::IdCardVersion), 0);
        QTest::mouseClick(dialog.control(kIdOk), Qt::LeftButton);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(values.cardVersion, 0);
}

TEST(OptionsOpening, CompleteCardLocksTheCardVersion)
{
    OptionsValues values = windowValues();
    values.fullCard = true;
    Options o(values, false);
    o.open();
    EXPECT_FALSE(o.dialog.isControlEnabled(Id::IdCardVersion));
    // A second entry is inserted so there is something to switch to. The click on the disabled
    // list leaves version 0 selected and writes no file.
    o.dialog.listInsert(Id::IdCardVersion, 1, QStringLiteral("other"));
    o.clickVersion(1);
    EXPECT_EQ(o.dialog.cardVersion(), 0);
    EXPECT_FALSE(std::filesystem::exists(o.dir / "cplot.dat"));
}

struct DateFormatRow {
    const char* name;
    int handedIn;
    // clicked is the id of a radio button from 1015 to 1018, or 0 for no click at all.
    int clicked; // 0: none
    int expected;
};
void PrintTo(const DateFormatRow& row, std::ostream* out) { *out << row.name; }

const DateFormatRow kDateFormatRows[] = {
    {"OneThenFourthButton", 1, 1018, 3},
    {"TwoThenFirstButton", 2, 1015, 0},
    {"UnknownUntouched", 7, 0, 7},
    {"UnknownThenThirdButton", 7, 1017, 2},
};

class OptionsDateFormatOf : public ::testing::TestWithParam<DateFormatRow> {};

TEST_P(OptionsDateFormatOf, RadioButtonsChooseItAndAnUnknownOneComesBackUnchanged)
{
    const DateFormatRow& c = GetParam();
    OptionsValues values = windowValues();
    values.dateFormat = c.handedIn;
    TempDir folder;
    CardPrinter printer;
    runDriven(values, folder.path(), printer, [&](COptionsDlg& dialog) {
        // A format above 3 has no button of its own, so all four are unchecked. Unless one is
        // clicked, OK hands the unknown value back unchanged, as 7 shows.
        if (c.handedIn > 3) {
            for (int id = 1015; id <= 1018; ++id)
                EXPECT_FALSE(dialog.isChecked(id)) << id;
        }
        if (c.clicked)
            QTest::mouseClick(dialog.control(c.clicked), Qt::LeftButton);
        QTest::mouseClick(dialog.control(kIdOk), Qt::LeftButton);
    });
    EXPECT_EQ(values.dateFormat, c.expected);
}

INSTANTIATE_TEST_SUITE_P(OptionsDateFormat, OptionsDateFormatOf, ::testing::ValuesIn(kDateFormatRows),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- spin buttons ----

struct SpinRow {
    const char* name;
    int spin;
    const char* start;
    // presses counts arrow clicks; negative values use the lower arrow.
    int presses; // positive: upper arrow
    const char* shown;
};
void PrintTo(const SpinRow& row, std::ostream* out) { *out << row.name; }

const SpinRow kSpinRows[] = {
    {"HeightPastTheButtonsOwnTop", Id::IdHeightSpin, "2.00", 1, "2.01"},
    {"HeightNoFurtherThanItsLimit", Id::IdHeightSpin, "2.00", 30, "2.20"},
    {"HeightDownAtItsLimit", Id::IdHeightSpin, "1.50", -1, "1.50"},
    {"TopDownAtItsLimit", Id::IdTopSpin, "1.00", -1, "1.00"},
    {"TopUpToItsLimit", Id::IdTopSpin, "1.45", 5, "1.50"},
    {"TopUpPastItsLimit", Id::IdTopSpin, "1.45", 6, "1.50"},
    {"TopDown", Id::IdTopSpin, "1.32", -3, "1.29"},
    {"TopBelowAnInchHasALeadingBlank", Id::IdTopSpin, "0.51", 1, " .52"},
};

class OptionsSpinPresses : public ::testing::TestWithParam<SpinRow> {};

TEST_P(OptionsSpinPresses, EachPressMovesOneHundredthWithinItsBounds)
{
    const SpinRow& c = GetParam();
    OptionsValues values = windowValues();
    // The row's spin picks the layout slot it edits, so one table covers both buttons.
    const LayoutSlot slot = c.spin == Id::IdTopSpin ? LayoutSlot::BodyTop : LayoutSlot::BodyHeight;
    values.layout.setValue(slot, c.start);
    Options o(values);
    o.press(c.spin, c.presses);
    EXPECT_EQ(o.display(c.spin), QString::fromLatin1(c.shown));
    // Each press also writes the new text into the dialog's working layout, not just into the
    // display.
    EXPECT_EQ(o.dialog.layout().value(slot), c.shown);
}

INSTANTIATE_TEST_SUITE_P(OptionsSpin, OptionsSpinPresses, ::testing::ValuesIn(kSpinRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OptionsSpin, TheButtonsOwnPositionStopsAtItsRangeAndTheStepSizeIsIgnored)
{
    OptionsValues values = windowValues();
    values.layout.setValue(LayoutSlot::BodyHeight, "1.98");
    Options o(values);
    // Starting at 1.98, four presses show 2.02. The button's own position still stops at 200, the
    // top of its range, so the display, not the position, holds the real value.
    o.press(Id::IdHeightSpin, 4);
    EXPECT_EQ(o.display(Id::IdHeightSpin), QStringLiteral("2.02"));
    EXPECT_EQ(o.dialog.spinPosition(Id::IdHeightSpin), 200);

    // A large step asked for by the button still moves one hundredth.
    emit o.spin(Id::IdTopSpin)->stepRequested(5);
    EXPECT_EQ(o.display(Id::IdTopSpin), QStringLiteral("1.33"));
    emit o.spin(Id::IdTopSpin)->stepRequested(-5);
    emit o.spin(Id::IdTopSpin)->stepRequested(-5);
    EXPECT_EQ(o.display(Id::IdTopSpin), QStringLiteral("1.31"));
}

TEST(OptionsSpin, FormatsHundredthsRightAligned)
{
    EXPECT_EQ(COptionsDlg::hundredthsText(132), "1.32");
    EXPECT_EQ(COptionsDlg::hundredthsText(200), "2.00");
    EXPECT_EQ(COptionsDlg::hundredthsText(99), " .99");
    // More than four digits still yields four characters, so 1233 formats as "1.23"; 99 gets a
    // leading blank.
    EXPECT_EQ(COptionsDlg::hundredthsText(1233), "1.23");
}

// ---- margins ----

TEST(OptionsMargins, CheckedWhenLeftARefusalBringsBackTheLastAccepted)
{
    Options o;
    // Typing alone is not checked. Moving focus to the other field accepts "5" and stores it
    // reformatted as "5.00".
    typeInto(o.field(Id::IdTopMargin), QStringLiteral("5"));
    moveFocus(o.field(Id::IdLeftMargin));
    EXPECT_EQ(o.dialog.controlText(Id::IdTopMargin), QStringLiteral("5.00"));
    EXPECT_EQ(o.dialog.topMargin(), "5.00");

    typeInto(o.field(Id::IdTopMargin), QStringLiteral("12.5"));
    moveFocus(o.field(Id::IdLeftMargin));
    // "12.5" is refused with one message, and the field goes back to the last accepted "5.00".
    // Focus stays on the field it moved to.
    ASSERT_EQ(o.messages().size(), 1u);
    EXPECT_EQ(o.messages()[0], text(MarginValueMessage));
    EXPECT_EQ(o.dialog.controlText(Id::IdTopMargin), QStringLiteral("5.00"));
    EXPECT_EQ(o.dialog.topMargin(), "5.00");
    EXPECT_EQ(QApplication::focusWidget(), o.field(Id::IdLeftMargin)); // not moved back

    // ".5" is accepted as "0.50" with no further message, so the refusal above did not block later
    // edits.
    typeInto(o.field(Id::IdLeftMargin), QStringLiteral(".5"));
    moveFocus(o.field(Id::IdTopMargin));
    EXPECT_EQ(o.dialog.leftMargin(), "0.50");
    EXPECT_EQ(o.messages().size(), 1u);
}

struct MarginBeforeOKRow {
    const char* name;
    const char* typed;
    const char* returned;
    std::size_t messages;
};
void PrintTo(const MarginBeforeOKRow& row, std::ostream* out) { *out << row.name; }

const MarginBeforeOKRow kMarginBeforeOKRows[] = {
    {"Accepted", "1.5", "1.50", 0},
    {"Refused", "1 5", "0.10", 1},
};

class OptionsMarginBeforeOK : public ::testing::TestWithParam<MarginBeforeOKRow> {};

TEST_P(OptionsMarginBeforeOK, AMarginTypedJustBeforeOKIsChecked)
{
    const MarginBeforeOKRow& c = GetParam();
    OptionsValues values = windowValues();
    TempDir folder;
    CardPrinter printer;
    std::vector<QString> messages;
    const int result = runDriven(
        values, folder.path(), printer,
        [&](COptionsDlg& dialog) {
            auto* top = dialog.controlAs<QLineEdit>(COptionsDlg::IdTopMargin);
            typeInto(top, QString::fromLatin1(c.typed));
            // Return triggers OK, so the margin is checked as the dialog ends rather than when
            // focus leaves.
            QTest::keyClick(top, Qt::Key_Return);
        },
        {}, &messages);
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(values.topMargin, c.returned);
    EXPECT_EQ(messages.size(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(OptionsMargins, OptionsMarginBeforeOK, ::testing::ValuesIn(kMarginBeforeOKRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OptionsMargins, UntouchedMarginsGoBackAsTheyCame)
{
    // A margin from a hand-edited profile is not the user's typing of now:
    // OK neither reports nor changes it.
    OptionsValues values = windowValues();
    values.leftMargin = "abc";
    TempDir folder;
    CardPrinter printer;
    const int result = runDriven(values, folder.path(), printer, [](COptionsDlg& dialog) {
        // Return with nothing typed ends the dialog with OK. runDriven fails the test on any
        // message, so the bad text "abc" is neither checked nor reformatted.
        QTest::keyClick(dialog.control(COptionsDlg::IdTopMargin), Qt::Key_Return);
    }); // and no message
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(values.leftMargin, "abc");
    EXPECT_EQ(values.topMargin, "0.10");
}

// ---- reset, details and the hand-over of the layout ----

// The layout the caller gets back on OK, built when the row runs.
enum class LayoutBack { HandedIn, Defaults, Detailed };

struct LayoutHandOverRow {
    const char* name;
    // details is 0 to reset instead of opening the details dialog. Otherwise it is the button,
    // kIdOk or kIdCancel, that ends the details dialog, and optionsEnd ends the options dialog.
    int details; // 0: reset instead; else the button ending the details dialog
    int optionsEnd;
    LayoutBack expected;
};
void PrintTo(const LayoutHandOverRow& row, std::ostream* out) { *out << row.name; }

const LayoutHandOverRow kLayoutHandOverRows[] = {
    {"ResetThenCancel", 0, kIdCancel, LayoutBack::HandedIn},
    {"ResetThenOK", 0, kIdOk, LayoutBack::Defaults},
    {"DetailsOKThenCancel", kIdOk, kIdCancel, LayoutBack::HandedIn},
    {"DetailsOKThenOK", kIdOk, kIdOk, LayoutBack::Detailed},
    {"DetailsCancelledThenOK", kIdCancel, kIdOk, LayoutBack::HandedIn},
};

class OptionsLayoutHandOver : public ::testing::TestWithParam<LayoutHandOverRow> {};

TEST_P(OptionsLayoutHandOver, ResetAndDetailsReachTheCallerOnlyOnOK)
{
    const LayoutHandOverRow& c = GetParam();
    const CardLayout handedIn = windowValues().layout;
    // The detailed layout carries the two values typed into the details dialog below. A details
    // dialog ended by OK must put exactly this into the working layout.
    CardLayout detailed = handedIn;
    detailed.setValue(LayoutSlot::PhoneY, "0.60");
    detailed.setValue(LayoutSlot::BodyTop, "1.40");
    // The expected layout is chosen per row: reset with OK gives the version-0 defaults, which
    // drop the handed-in header position; details OK then OK gives the detailed layout; every
    // other row gives the handed-in layout.
    const CardLayout expected = c.expected == LayoutBack::Defaults   ? defaultsOf(0)
                                : c.expected == LayoutBack::Detailed ? detailed
                                                                     : handedIn;

    OptionsValues values = windowValues();
    TempDir folder;
    CardPrinter printer;
    const int result = runDriven(values, folder.path(), printer, [&](COptionsDlg& dialog) {
        if (c.details == 0) {
            QTest::mouseClick(dialog.control(COptionsDlg::IdReset), Qt::LeftButton);
        } else {
            bool reached = false;
            // The nested run clicks Details and returns 0. The outer dialog's own result is what
            // this test checks.
            driveModal<CLayoutDetailsDlg>(
                [&] {
                    QTest::mouseClick(dialog.control(COptionsDlg::IdDetails), Qt::LeftButton);
                    return 0;
                },
                [&](CLayoutDetailsDlg& details) {
                    details.setControlText(1045, QStringLiteral("0.60"));
                    details.setControlText(1066, QStringLiteral("1.40"));
                    QTest::mouseClick(details.control(c.details), Qt::LeftButton);
                },
                &reached);
            EXPECT_TRUE(reached);
        }
        // The spin displays follow the working layout either way.
        const QString top = QString::fromLatin1(std::string(dialog.layout().value(LayoutSlot::BodyTop)));
        EXPECT_EQ(qobject_cast<QLabel*>(dialog.spinBuddy(COptionsDlg::IdTopSpin))->text(), top);
        EXPECT_EQ(dialog.spinPosition(COptionsDlg::IdTopSpin), layoutValueHundredths(top.toStdString()));
        QTest::mouseClick(dialog.control(c.optionsEnd), Qt::LeftButton);
    });
    EXPECT_EQ(result, c.optionsEnd);
    // On Cancel the caller's layout is left as it was handed in, whatever reset or details did to
    // the working copy.
    if (result == kIdOk)
        EXPECT_EQ(values.layout, expected);
    else
        EXPECT_EQ(values.layout, handedIn);                      // nothing taken from the dialog
    // Neither reset nor the details dialog creates this file in the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "cplot.dat")); // nothing written
}

INSTANTIATE_TEST_SUITE_P(OptionsLayout, OptionsLayoutHandOver, ::testing::ValuesIn(kLayoutHandOverRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OptionsLayout, DetailsOpenOnACopyOfTheWorkingLayoutAndItsVersion)
{
    Options o;
    // Two presses move the top from 1.32 to 1.34, so the copy the details dialog opens on must
    // show the working value, not the handed-in one.
    o.press(Id::IdTopSpin, 2);
    CardLayout seen;
    int seenVersion = -1;
    // The runner replaces the modal run of the details dialog. It records what it was opened on,
    // edits its own copy and returns Cancel, so the edit must not come back.
    o.dialog.setDetailsRunner([&](CLayoutDetailsDlg& details) {
        seen = details.layout();
        seenVersion = details.cardVersion();
        CardLayout changed = details.layout();
        changed.setValue(LayoutSlot::BodyTop, "1.10"); // not taken: cancelled
        details.setLayout(changed);
        return kIdCancel;
    });
    o.click(Id::IdDetails);
    EXPECT_EQ(seen.value(LayoutSlot::BodyTop), "1.34");
    // The handed-in header position is part of the copy too, along with version 0.
    EXPECT_EQ(seen.value(LayoutSlot::NameX), "0.45");
    EXPECT_EQ(seenVersion, 0);
    EXPECT_EQ(o.dialog.layout().value(LayoutSlot::BodyTop), "1.34");
    EXPECT_EQ(o.display(Id::IdTopSpin), QStringLiteral("1.34"));
}

// ---- card version ----

struct VersionSwitchRow {
    const char* name;
    bool newVersionFile;
};
void PrintTo(const VersionSwitchRow& row, std::ostream* out) { *out << row.name; }

const VersionSwitchRow kVersionSwitchRows[] = {
    {"NewVersionFromDefaults", false},
    {"NewVersionFromItsFile", true},
};

class OptionsCardVersionSwitch : public ::testing::TestWithParam<VersionSwitchRow> {};

// This build offers one card version; a second list entry stands in for a
// build with more, and the list's own selection change drives the switch.
TEST_P(OptionsCardVersionSwitch, SwitchingWritesTheOldVersionAtOnceAndLoadsTheNew)
{
    const VersionSwitchRow& c = GetParam();
    Options o(windowValues(), false);
    CardLayout stored = defaultsOf(1);
    // The stored version-1 layout differs from the version-1 defaults in its height. That is how
    // the test tells a load from the file apart from a fall-back to the defaults.
    stored.setValue(LayoutSlot::BodyHeight, "1.75");
    if (c.newVersionFile) {
        // The file is written before the dialog is created, into the folder it will use.
        ASSERT_TRUE(writeLayoutFile(stored, 1, o.dir.path()));
    }
    o.open();
    o.dialog.listInsert(Id::IdCardVersion, 1, text(CardVersionNameFirst + 1));
    // One press makes the working layout differ from anything stored, so the version-0 write can
    // be recognised.
    o.press(Id::IdTopSpin, 1);
    const CardLayout working = o.dialog.layout();

    o.clickVersion(1);
    EXPECT_EQ(o.dialog.cardVersion(), 1);
    CardLayout written;
    // Switching writes the working layout of the old version to its file at once, before OK or
    // Cancel.
    ASSERT_TRUE(readLayoutFile(written, 0, o.dir.path()));
    EXPECT_EQ(written, working);
    const CardLayout expected = c.newVersionFile ? stored : defaultsOf(1);
    // The new version's layout comes from its file when one exists and from its defaults
    // otherwise; the height display follows it.
    EXPECT_EQ(o.dialog.layout(), expected);
    EXPECT_EQ(o.display(Id::IdHeightSpin), QString::fromLatin1(std::string(expected.value(LayoutSlot::BodyHeight))));

    // Cancel does not take the write back.
    o.click(kIdCancel);
    ASSERT_TRUE(readLayoutFile(written, 0, o.dir.path()));
    EXPECT_EQ(written, working);
}

INSTANTIATE_TEST_SUITE_P(OptionsCardVersion, OptionsCardVersionSwitch, ::testing::ValuesIn(kVersionSwitchRows),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- printer ----

// The printers of these tests are configurations without a queue (a queue
// can only be named where one exists: the printing tests do that).
struct PrinterSetUpRow {
    const char* name;
    bool confirm; // false: the set-up was cancelled
    int end;
    QPageSize::PageSizeId expectedPaper;
    QPageLayout::Orientation expectedOrientation;
};
void PrintTo(const PrinterSetUpRow& row, std::ostream* out) { *out << row.name; }

const PrinterSetUpRow kPrinterSetUpRows[] = {
    {"ConfirmedThenCancel", true, kIdCancel, QPageSize::A6, QPageLayout::Landscape},
    {"ConfirmedThenOK", true, kIdOk, QPageSize::A6, QPageLayout::Landscape},
    {"SetUpCancelled", false, kIdOk, QPageSize::Letter, QPageLayout::Portrait},
};

class OptionsPrinterSetUp : public ::testing::TestWithParam<PrinterSetUpRow> {};

TEST_P(OptionsPrinterSetUp, TheConfirmedSetUpStaysHoweverTheDialogEndsAndCancelChangesNothing)
{
    const PrinterSetUpRow& c = GetParam();
    OptionsValues values = windowValues();
    TempDir folder;
    CardPrinter printer;
    // What an earlier set-up of the run confirmed.
    printer.runSetup(nullptr, [](QWidget*, QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    });
    QPageSize::PageSizeId offeredPaper = QPageSize::Custom;
    const auto setup = [&](QWidget*, QPrinter& p) {
        // Records the paper the set-up starts from, proving it opens on the earlier confirmed
        // configuration rather than on a fresh one.
        offeredPaper = p.pageLayout().pageSize().id();
        // The user changes the paper before deciding.
        p.setPageSize(QPageSize(QPageSize::A6));
        p.setPageOrientation(QPageLayout::Landscape);
        // The return value decides whether the changes to A6 landscape are kept: confirmed changes
        // stay even when the options dialog is cancelled, and an unconfirmed set-up leaves Letter
        // portrait.
        return c.confirm;
    };
    runDriven(
        values, folder.path(), printer,
        [&](COptionsDlg& dialog) {
            QTest::mouseClick(dialog.control(COptionsDlg::IdPrinter), Qt::LeftButton);
            QTest::mouseClick(dialog.control(c.end), Qt::LeftButton);
        },
        setup);
    EXPECT_EQ(offeredPaper, QPageSize::Letter);
    ASSERT_NE(printer.configured(), nullptr);
    EXPECT_EQ(printer.configured()->pageLayout().pageSize().id(), c.expectedPaper);
    EXPECT_EQ(printer.configured()->pageLayout().orientation(), c.expectedOrientation);
}

INSTANTIATE_TEST_SUITE_P(OptionsPrinter, OptionsPrinterSetUp, ::testing::ValuesIn(kPrinterSetUpRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OptionsPrinter, TheStandardSetUpIsNamedLikeItsButtonAndCancelKeepsTheDefault)
{
    OptionsValues values = windowValues();
    TempDir folder;
    CardPrinter printer;
    bool seen = false;
    QString title;
    runDriven(values, folder.path(), printer, [&](COptionsDlg& dialog) {
        // The zero-delay timer is queued before the click. It fires inside the print dialog's own
        // event loop, where it reads the title and rejects the dialog so the click returns.
        QTimer::singleShot(0, [&] {
            if (auto* setUp = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                title = setUp->windowTitle();
                setUp->reject();
            }
        });
        QTest::mouseClick(dialog.control(COptionsDlg::IdPrinter), Qt::LeftButton);
        QTest::mouseClick(dialog.control(kIdOk), Qt::LeftButton);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Configuration de l'Imprimante"));
    // A rejected standard set-up leaves the printer without a configuration of its own.
    EXPECT_EQ(printer.configured(), nullptr); // still the system's default
}

// ---- first-name sort ----

struct FirstNameSortRow {
    const char* name;
    bool portuguese;
    bool handedIn;
    bool click;
    bool expected;
};
void PrintTo(const FirstNameSortRow& row, std::ostream* out) { *out << row.name; }

const FirstNameSortRow kFirstNameSortRows[] = {
    {"PortugueseKeptOn", true, true, false, true},
    {"PortugueseClickedOff", true, true, true, false},
    {"PortugueseClickedOn", true, false, true, true},
    {"OtherLanguageNotOffered", false, true, false, false},
};

class OptionsFirstNameSortOf : public ::testing::TestWithParam<FirstNameSortRow> {};

TEST_P(OptionsFirstNameSortOf, OnlyThePortugueseProfileOffersAndReturnsIt)
{
    const FirstNameSortRow& c = GetParam();
    OptionsValues values = windowValues();
    values.portuguese = c.portuguese;
    values.firstNameSort = c.handedIn;
    TempDir folder;
    CardPrinter printer;
    runDriven(values, folder.path(), printer, [&](COptionsDlg& dialog) {
        QWidget* box = dialog.control(COptionsDlg::IdFirstNameSort);
        // The check box exists only in the Portuguese profile; when it exists it shows the
        // handed-in state and the caption from the string table.
        ASSERT_EQ(box != nullptr, c.portuguese);
        if (box) {
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(dialog.isChecked(COptionsDlg::IdFirstNameSort), c.handedIn);
            EXPECT_EQ(dialog.controlText(COptionsDlg::IdFirstNameSort), text(FirstNameSortCaption));
        }
        if (c.click)
            QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseClick(dialog.control(kIdOk), Qt::LeftButton);
    });
    // When the box is not offered, OK hands back false even though true was handed in.
    EXPECT_EQ(values.firstNameSort, c.expected);
}

INSTANTIATE_TEST_SUITE_P(OptionsFirstNameSort, OptionsFirstNameSortOf, ::testing::ValuesIn(kFirstNameSortRows),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- from the window ----

TEST(OptionsFromTheWindow, AMarginChangedInTheRealDialogIsSavedOnClose)
{
    uitest::WindowFixture f;
    // One publisher is enough for the window to open. The set-up function confirms A6 without
    // showing a dialog, so pressing the printer button inside the options dialog needs no driving.
    f.congregation.publishers = {uitest::person("Anne", "Dupont", 101)};
    f.config.printerSetup = [](QWidget*, QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A6));
        return true;
    };
    CPublisherCardDlg& w = f.open();
    // No settings change is counted before the options dialog runs.
    ASSERT_EQ(w.session().settingsChanged(), 0);

    bool reached = false;
    driveModal<COptionsDlg>(
        [&] {
            f.click(CPublisherCardDlg::IdOptions);
            return 0;
        },
        [](COptionsDlg& dialog) {
            QTest::mouseClick(dialog.control(COptionsDlg::IdPrinter), Qt::LeftButton);
            typeInto(dialog.controlAs<QLineEdit>(COptionsDlg::IdLeftMargin), QStringLiteral("0.5"));
            QTest::mouseClick(dialog.control(kIdOk), Qt::LeftButton);
        },
        &reached);
    ASSERT_TRUE(reached);
    // OK hands the margin to the window's session as "0.50", counts one settings change and keeps
    // the confirmed A6 configuration, with no message shown.
    EXPECT_EQ(w.session().leftMargin(), "0.50");
    EXPECT_EQ(w.session().settingsChanged(), 1);
    ASSERT_NE(w.printer().configured(), nullptr);
    EXPECT_EQ(w.printer().configured()->pageLayout().pageSize().id(), QPageSize::A6);
    EXPECT_TRUE(f.messages.empty());

    // Closing the window writes the profile, where the left margin appears in its reformatted
    // form.
    f.click(CPublisherCardDlg::IdClose);
    const std::string profile = readBytes(f.dir / "quorvel.INI");
    EXPECT_NE(profile.find("Left=0.50"), std::string::npos) << profile;
}

} // namespace
} // namespace quorvel
