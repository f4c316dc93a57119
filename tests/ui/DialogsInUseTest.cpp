// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs as a user meets them on screen: the warning box that takes
// the focus, Cancel, accelerators, the title bar, where a prompt opens and
// texts set after the dialog was built. Real message boxes open here (no
// handler replaces them), since the box taking the focus is part of what
// is tested.
#include "DialogDriving.h"
#include "WindowFixture.h"

#include "app/StringTable.h"
#include "ui/CLayoutDetailsDlg.h"
#include "ui/COptionsDlg.h"
#include "ui/CPasswordDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures print texts as texts.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quorvel {
namespace {

using uitest::driveModal;
using uitest::typeInto;
using uitest::WindowFixture;

QString text(int id) { return QString::fromUtf8(loadString(id)); }

const std::string kWarningText = text(MarginValueMessage).toStdString();

OptionsValues someValues()
{
    OptionsValues values;
    values.dateFormat = 1;
    values.topMargin = "0.10";
    values.leftMargin = "0.20";
    loadLayoutDefaults(values.layout, 0);
    return values;
}

// Answers every real message box that opens while it lives, as a user
// would: once the box has the focus, its OK button is pressed. The texts
// of the boxes are kept in the order they opened.
struct BoxAnswerer {
    std::vector<std::string> texts;
    QTimer timer;
    int waited = 0;

    BoxAnswerer()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!box->isActiveWindow() && ++waited < 40)
                return;
            waited = 0;
            texts.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }
};

// A dialog opened, shown and active, not modal.
template <class D>
std::unique_ptr<D> opened(const std::function<void(D&)>& fill = {})
{
    auto dialog = std::make_unique<D>();
    if (fill)
        fill(*dialog);
    dialog->create();
    EXPECT_TRUE(uitest::showActive(*dialog));
    return dialog;
}

std::unique_ptr<CDialog> openOptions()
{
    return opened<COptionsDlg>([](COptionsDlg& d) { d.setValues(someValues()); });
}

std::unique_ptr<CDialog> openDetails()
{
    return opened<CLayoutDetailsDlg>([](CLayoutDetailsDlg& d) {
        CardLayout layout;
        loadLayoutDefaults(layout, 0);
        d.setLayout(layout);
    });
}

std::unique_ptr<CDialog> openPassword()
{
    return opened<CPasswordDlg>([](CPasswordDlg& d) { d.setExpectedPassword("clef", "CP1252"); });
}

// ---- a refused value warns once per attempt ----

struct EnterRow {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> open;
    int field;
    bool endsWithOK; // the options dialog returns its last accepted margin
};
void PrintTo(const EnterRow& row, std::ostream* out) { *out << row.name; }

class RefusedValueJustBeforeOK : public ::testing::TestWithParam<EnterRow> {};

TEST_P(RefusedValueJustBeforeOK, WarnsOnce)
{
    const EnterRow& row = GetParam();
    BoxAnswerer boxes;
    std::unique_ptr<CDialog> dialog = row.open();
    auto* field = dialog->controlAs<QLineEdit>(row.field);
    typeInto(field, QStringLiteral("12.5"));
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{kWarningText});
    EXPECT_EQ(dialog->hasEnded(), row.endsWithOK);
    if (!row.endsWithOK) {
        EXPECT_EQ(dialog->focusWidget(), field);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, RefusedValueJustBeforeOK,
                         ::testing::Values(EnterRow{"OptionsTopMargin", openOptions, COptionsDlg::IdTopMargin, true},
                                           EnterRow{"OptionsLeftMargin", openOptions, COptionsDlg::IdLeftMargin, true},
                                           EnterRow{"DetailsField", openDetails, 1035, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- after a warning, the user's next step is not lost ----

struct TabRow {
    const char* name;
    int from, to;
    Qt::KeyboardModifiers modifiers; // Shift: back
};
void PrintTo(const TabRow& row, std::ostream* out) { *out << row.name; }

class TabAfterARefusedMargin : public ::testing::TestWithParam<TabRow> {};

// The field entered by Tab has its text selected, box or no box: what the
// user types next replaces it.
TEST_P(TabAfterARefusedMargin, SelectsTheNextFieldsText)
{
    const TabRow& c = GetParam();
    BoxAnswerer boxes;
    std::unique_ptr<CDialog> dialog = openOptions();
    auto* from = dialog->controlAs<QLineEdit>(c.from);
    auto* to = dialog->controlAs<QLineEdit>(c.to);
    typeInto(from, QStringLiteral("12.5"));
    QTest::keyClick(from, Qt::Key_Tab, c.modifiers);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts, std::vector<std::string>{kWarningText});
    ASSERT_EQ(dialog->focusWidget(), to);
    QTest::keyClick(to, Qt::Key_7);
    EXPECT_EQ(to->text(), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(OptionsMargins, TabAfterARefusedMargin,
                         ::testing::Values(TabRow{"TopThenTab", COptionsDlg::IdTopMargin, COptionsDlg::IdLeftMargin,
                                                  Qt::NoModifier},
                                           TabRow{"LeftThenShiftTab", COptionsDlg::IdLeftMargin,
                                                  COptionsDlg::IdTopMargin, Qt::ShiftModifier}),
                         [](const auto& row) { return std::string(row.param.name); });

struct LongValueRow {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> open;
    int field;
};
void PrintTo(const LongValueRow& row, std::ostream* out) { *out << row.name; }

class LongAcceptedValue : public ::testing::TestWithParam<LongValueRow> {};

TEST_P(LongAcceptedValue, ShowsItsStartOnceLeft)
{
    const LongValueRow& c = GetParam();
    BoxAnswerer boxes;
    std::unique_ptr<CDialog> dialog = c.open();
    auto* field = dialog->controlAs<QLineEdit>(c.field);
    const QString longValue = QStringLiteral("1.2345678901234"); // accepted as typed
    typeInto(field, longValue);
    ASSERT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width()); // too long to show whole
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_NE(dialog->focusWidget(), field);
    EXPECT_EQ(field->text(), longValue);
    EXPECT_EQ(field->cursorPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LongAcceptedValue,
                         ::testing::Values(LongValueRow{"OptionsTopMargin", openOptions, COptionsDlg::IdTopMargin},
                                           LongValueRow{"DetailsCheckedField", openDetails, 1035},
                                           LongValueRow{"DetailsRemarksColumn", openDetails, 1074}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ClickRow {
    const char* name;
    int button;
};
void PrintTo(const ClickRow& row, std::ostream* out) { *out << row.name; }

class ClickAfterARefusedProfileMargin : public ::testing::TestWithParam<ClickRow> {};

// A margin from a hand-edited profile is refused when the user leaves it
// by pressing a button: the warning comes first, then the button does
// what was asked of it. The release of the mouse went to the box, as on
// screen.
TEST_P(ClickAfterARefusedProfileMargin, WarnsThenDoesWhatTheButtonSays)
{
    const ClickRow& c = GetParam();
    int detailsRuns = 0;
    auto dialog = opened<COptionsDlg>([&](COptionsDlg& d) {
        OptionsValues values = someValues();
        values.topMargin = "x.yz";
        values.layout.setValue(LayoutSlot::BodyTop, "1.45");
        d.setValues(values);
        d.setDetailsRunner([&](CLayoutDetailsDlg&) {
            ++detailsRuns;
            return kIdCancel;
        });
    });
    auto* field = dialog->controlAs<QLineEdit>(COptionsDlg::IdTopMargin);
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(field->hasFocus());
    QWidget* button = dialog->control(c.button);

    std::vector<std::string> warnings;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        warnings.push_back(box->text().toStdString());
        QTest::mouseRelease(button, Qt::LeftButton); // the box has the mouse
        box->button(QMessageBox::Ok)->click();
    });
    answerer.start(5);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(50);
    answerer.stop();

    EXPECT_EQ(warnings, std::vector<std::string>{kWarningText});
    EXPECT_EQ(field->text(), QStringLiteral("x.yz")); // the last margin accepted, as it came
    if (c.button == COptionsDlg::IdReset) {
        CardLayout defaults;
        loadLayoutDefaults(defaults, 0);
        auto* display = qobject_cast<QLabel*>(dialog->spinBuddy(COptionsDlg::IdTopSpin));
        ASSERT_NE(display, nullptr);
        EXPECT_NE(defaults.value(LayoutSlot::BodyTop), "1.45");
        EXPECT_EQ(display->text().toStdString(), defaults.value(LayoutSlot::BodyTop)) << "reset to the defaults";
    } else {
        EXPECT_EQ(detailsRuns, 1);
    }
    EXPECT_FALSE(static_cast<QAbstractButton*>(button)->isDown());
}

INSTANTIATE_TEST_SUITE_P(OptionsMargins, ClickAfterARefusedProfileMargin,
                         ::testing::Values(ClickRow{"Reset", COptionsDlg::IdReset},
                                           ClickRow{"Details", COptionsDlg::IdDetails}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Cancel closes without checking what it throws away ----

struct CancelRow {
    const char* name;
    std::function<void(CDialog&)> cancel;
};
void PrintTo(const CancelRow& row, std::ostream* out) { *out << row.name; }

class CancelWithARefusedMargin : public ::testing::TestWithParam<CancelRow> {};

TEST_P(CancelWithARefusedMargin, ClosesSilentlyAndReturnsNothing)
{
    BoxAnswerer boxes;
    OptionsValues values = someValues();
    const OptionsValues before = values;
    quorvel::testing::TempDir folder;
    CardPrinter printer;
    bool reached = false;
    const int result = driveModal<COptionsDlg>([&] { return runOptionsDialog(values, folder.path(), printer); },
                                               [&](COptionsDlg& dialog) {
                                                   ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                                                   typeInto(dialog.controlAs<QLineEdit>(COptionsDlg::IdTopMargin),
                                                            QStringLiteral("12.5"));
                                                   GetParam().cancel(dialog);
                                                   QCoreApplication::processEvents();
                                               },
                                               &reached);
    ASSERT_TRUE(reached);
    EXPECT_EQ(result, kIdCancel);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(values.topMargin, before.topMargin);
    EXPECT_EQ(values.layout, before.layout);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CancelWithARefusedMargin,
    ::testing::Values(
        CancelRow{"Escape", [](CDialog& d) { QTest::keyClick(d.control(COptionsDlg::IdTopMargin), Qt::Key_Escape); }},
        CancelRow{"CancelButton", [](CDialog& d) { QTest::mouseClick(d.control(kIdCancel), Qt::LeftButton); }},
        CancelRow{"CloseBox", [](CDialog& d) { d.close(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- texts set after the dialog was built show whole ----

// The text as the control draws it: an ampersand marks the next character
// as the shortcut letter, two of them draw one.
QString drawnText(const QAbstractButton* button)
{
    const QString raw = button->text();
    QString drawn;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&' && i + 1 < raw.size())
            ++i;
        drawn += raw[i];
    }
    return drawn;
}

// A label or button shows `expected` whole: in one line that its box holds,
// without running into another control of the dialog.
void expectShownWhole(const CDialog& dialog, int id, const QString& expected)
{
    SCOPED_TRACE(expected.toStdString());
    QWidget* control = dialog.control(id);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        EXPECT_EQ(label->text(), expected);
        // One line: a second one would fall outside the box.
        if (label->wordWrap()) {
            EXPECT_LT(label->heightForWidth(label->width()), 2 * label->fontMetrics().height());
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(expected), label->contentsRect().width());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        EXPECT_EQ(drawnText(button), expected);
        EXPECT_EQ(dialog.controlText(id), expected);
        EXPECT_LE(button->sizeHint().width(), button->width());
    } else {
        ADD_FAILURE() << "not a text control: " << id;
    }
    for (QObject* child : dialog.children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (!other || other == control || !other->isVisible() || qobject_cast<QGroupBox*>(other))
            continue;
        EXPECT_FALSE(other->geometry().intersects(control->geometry())) << other->objectName().toStdString();
    }
}

TEST(RelabelledTexts, ColumnLabelsAndResetButtonOfTheLayoutDetails)
{
    std::unique_ptr<CDialog> details = openDetails();
    expectShownWhole(*details, CLayoutDetailsDlg::IdReset,
                     text(LayoutDefaultsButton) + QStringLiteral(" - ") + text(CardVersionNameFirst));
    expectShownWhole(*details, CLayoutDetailsDlg::IdLabelPlacements, text(PlacementsCaption));
    expectShownWhole(*details, CLayoutDetailsDlg::IdLabelVideos, text(VideoShowingsCaption));
    expectShownWhole(*details, CLayoutDetailsDlg::IdLabelColumn3, QStringLiteral("Nouvelles Visites"));
    expectShownWhole(*details, CLayoutDetailsDlg::IdLabelColumn4, QStringLiteral("Études Bibliques"));
}

TEST(RelabelledTexts, RefusalOfThePasswordPrompt)
{
    std::unique_ptr<CDialog> prompt = openPassword();
    QTest::keyClick(prompt->control(CPasswordDlg::kEditId), Qt::Key_Return);
    expectShownWhole(*prompt, CPasswordDlg::kTextId, text(PasswordRefused));
}

TEST(RelabelledTexts, EveryCaptionOfTheFilterButtonAsWritten)
{
    WindowFixture f;
    f.congregation.groupCount = 1;
    auto pioneer = uitest::person("Anne", "Dupont", 101, 1);
    f.congregation.publishers = {pioneer, uitest::person("Luc", "Martin", 102, 0)};
    CPublisherCardDlg& w = f.open();
    ASSERT_TRUE(uitest::showActive(w));
    const QString captions[]
        = {text(AllPublishersCaption), text(PioneersCaption), text(GroupCaption) + QStringLiteral(" 1"),
           text(UnassignedCaption), text(AllPublishersCaption)};
    for (const QString& caption : captions) {
        expectShownWhole(w, CPublisherCardDlg::IdFilter, caption);
        // An ampersand in a caption is no shortcut: Alt with the key after
        // it leaves the filter where it is.
        const int filter = w.session().filterIndex();
        QTest::keyClick(f.list(), Qt::Key_Space, Qt::AltModifier);
        QTest::keyClick(f.list(), Qt::Key_S, Qt::AltModifier);
        QTest::qWait(150); // a button pressed by its letter clicks a moment later
        EXPECT_EQ(w.session().filterIndex(), filter);
        f.click(CPublisherCardDlg::IdFilter);
    }
}

// ---- where a prompt opens, what its title bar says ----

TEST(DialogPlacement, PasswordPromptOpensInTheMiddleOfTheScreen)
{
    WindowFixture f;
    f.congregation.publishers = {uitest::person("Anne", "Dupont", 101)};
    f.congregation.password = "clef";
    QRect prompt;
    QRect screen;
    bool reached = false;
    driveModal<CPasswordDlg>(
        [&] {
            f.open();
            return 0;
        },
        [&](CPasswordDlg& dialog) {
            prompt = dialog.frameGeometry();
            screen = dialog.screen()->availableGeometry();
            QTest::keyClicks(dialog.control(CPasswordDlg::kEditId), "clef");
        },
        &reached);
    ASSERT_TRUE(reached);
    EXPECT_FALSE(f.window->hasEnded());
    EXPECT_LE((prompt.center() - screen.center()).manhattanLength(), 4)
        << prompt.center().x() << "," << prompt.center().y();
}

TEST(DialogPlacement, UntitledDialogShowsABlankTitleBar)
{
    std::unique_ptr<CDialog> options = openOptions();
    ASSERT_NE(options->windowHandle(), nullptr);
    // An empty title would make the window system show the program's name.
    const QString shown = options->windowHandle()->title();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.trimmed().isEmpty());
    EXPECT_EQ(options->windowTitle(), QString());

    std::unique_ptr<CDialog> details = openDetails();
    EXPECT_EQ(details->windowHandle()->title(), details->windowTitle());
}

// ---- accelerators ----

struct AltRow {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> open;
    int field;
};
void PrintTo(const AltRow& row, std::ostream* out) { *out << row.name; }

class AltWithAFreeLetter : public ::testing::TestWithParam<AltRow> {};

TEST_P(AltWithAFreeLetter, TypesNothingIntoTheField)
{
    std::unique_ptr<CDialog> dialog = GetParam().open();
    auto* field = dialog->controlAs<QLineEdit>(GetParam().field);
    field->setFocus(Qt::MouseFocusReason);
    field->end(false);
    const QString before = field->text();
    QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(field->text(), before);
    EXPECT_FALSE(dialog->hasEnded());
    // Typing without Alt still types.
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(field->text(), before + u'z');
}

INSTANTIATE_TEST_SUITE_P(Dialogs, AltWithAFreeLetter,
                         ::testing::Values(AltRow{"OptionsMargin", openOptions, COptionsDlg::IdTopMargin},
                                           AltRow{"DetailsField", openDetails, 1031},
                                           AltRow{"PasswordField", openPassword, CPasswordDlg::kEditId}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Accelerators, AltWithTheLetterOfAButtonStillPressesIt)
{
    int setups = 0;
    auto options = opened<COptionsDlg>([&](COptionsDlg& d) {
        d.setValues(someValues());
        d.setPrinterSetup([&](QWidget*, QPrinter&) {
            ++setups;
            return false;
        });
    });
    auto* field = options->controlAs<QLineEdit>(COptionsDlg::IdTopMargin);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_C, Qt::AltModifier); // "&Configuration de l'Imprimante"
    // A button pressed by its letter shows itself pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return setups == 1; }, 2000));
    EXPECT_EQ(field->text(), QStringLiteral("0.10"));
}

// ---- the focus comes back after a modal box ----

// A dialog whose F1 runs a command, as the card window's about entry does.
class F1Dialog : public CDialog {
public:
    F1Dialog() : CDialog(100) { appendSystemMenuItem(16, QStringLiteral("about"), QKeySequence(Qt::Key_F1)); }
    int commands = 0;

protected:
    void onSysCommand(int) override { ++commands; }
};

struct BoxRow {
    const char* name;
    std::function<void(CDialog& owner)> runBox;
};
void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }

class AfterAModalBox : public ::testing::TestWithParam<BoxRow> {};

TEST_P(AfterAModalBox, TheWindowThatOpenedItAnswersF1Again)
{
    BoxAnswerer boxes;
    F1Dialog owner;
    owner.create();
    ASSERT_TRUE(uitest::showActive(owner));
    QTest::keyClick(&owner, Qt::Key_F1);
    ASSERT_EQ(owner.commands, 1);

    GetParam().runBox(owner);
    QCoreApplication::processEvents();

    EXPECT_EQ(QApplication::activeWindow(), &owner);
    QTest::keyClick(&owner, Qt::Key_F1);
    EXPECT_EQ(owner.commands, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, AfterAModalBox,
    ::testing::Values(BoxRow{"MessageBox",
                             [](CDialog& owner) { CDialog::messageBox(&owner, QStringLiteral("No Printer")); }},
                      BoxRow{"ModalDialog",
                             [](CDialog& owner) {
                                 CDialog box(100, &owner);
                                 QTimer::singleShot(0, &box, [&] { QTest::keyClick(&box, Qt::Key_Escape); });
                                 QTimer::singleShot(5000, &box, [&] { box.endDialog(-5); });
                                 EXPECT_EQ(box.doModal(), kIdCancel);
                             }}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
