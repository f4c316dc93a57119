// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateSessionBus.h"
#include "toolkit/CDialog.h"
#include "toolkit/CSpinButton.h"
#include "toolkit/DialogTemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

// The parser is expected to ignore the "#" line and the blank line, because only two controls come
// out. A control line reads number, kind, quoted text, x, y, width, height, then optional
// comma-separated flags.
TEST(DialogTemplateParser, ReadsHeaderControlsTextsAndFlags)
{
    // In the template text the title holds backslash-quote pairs and the check box text holds a
    // backslash-n pair; the parser must turn these into a quote and a newline.
    const auto dialog = parseDialogTemplate(
        u"# comment\n"
        u"DIALOG 7 \"Titre \\\"cité\\\"\" 100 50 \"MS Sans Serif\" 8\n"
        u"\n"
        u"12 CHECKBOX \"Ligne 1\\nLigne 2\" 1 2 30 10 tabstop,disabled\n"
        u"-1 LTEXT \"\" 3 4 5 6\n");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->id, 7);
    EXPECT_EQ(dialog->title, QStringLiteral("Titre \"cité\""));
    EXPECT_EQ(dialog->width, 100);
    EXPECT_EQ(dialog->fontFace, QStringLiteral("MS Sans Serif"));
    ASSERT_EQ(dialog->controls.size(), 2u);
    const ControlTemplate& box = dialog->controls[0];
    EXPECT_EQ(box.id, 12);
    EXPECT_EQ(box.kind, ControlKind::CheckBox);
    EXPECT_EQ(box.text, QStringLiteral("Ligne 1\nLigne 2"));
    // Flags named in a comma list are combined bitwise, so "tabstop,disabled" yields both bits.
    EXPECT_EQ(box.style, StyleTabStop | StyleDisabled);
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}), (std::vector<int>{1, 2, 30, 10}));
    EXPECT_EQ(dialog->controls[1].text, QString());
    // The second control carries the number -1, yet find(-1) returns null, so a control numbered
    // -1 cannot be looked up by number.
    EXPECT_EQ(dialog->find(12), &dialog->controls[0]);
    EXPECT_EQ(dialog->find(-1), nullptr);
}

// A header line, then the lines of the controls.
const std::u16string kTemplateHeader = u"DIALOG 1 \"t\" 10 10 \"f\" 8\n";

// One rejected template, with a short name that becomes the test's name and is printed on failure.
struct MalformedRow {
    const char* name;
    std::u16string text;
};
// Google Test calls this to print a parameter, so a failure shows the row's name instead of the
// struct's raw bytes.
void PrintTo(const MalformedRow& row, std::ostream* out) { *out << row.name; }

// After the first two rows, each row follows a valid header with a single faulty control line, for
// example a width of -4 or the number 5 used twice.
const MalformedRow kMalformedRows[] = {
    {"NoHeader", u""},
    {"UnquotedTitle", u"DIALOG 1 t 10 10 \"f\" 8\n"},
    {"UnknownKind", kTemplateHeader + u"5 SLIDER \"\" 1 1 1 1\n"},
    {"UnclosedQuote", kTemplateHeader + u"5 LTEXT \"open 1 1 1 1\n"},
    {"MissingHeight", kTemplateHeader + u"5 LTEXT \"\" 1 1 1\n"},
    {"NotANumber", kTemplateHeader + u"5 LTEXT \"\" 1 1 x 1\n"},
    {"UnknownFlag", kTemplateHeader + u"5 LTEXT \"\" 1 1 1 1 shiny\n"},
    {"NegativeSize", kTemplateHeader + u"5 LTEXT \"\" 1 1 -4 1\n"},
    {"NumberTwice", kTemplateHeader + u"5 LTEXT \"\" 1 1 1 1\n5 LTEXT \"\" 1 1 1 1\n"},
};

class DialogTemplateParserMalformed : public ::testing::TestWithParam<MalformedRow> {};

TEST_P(DialogTemplateParserMalformed, RejectsMalformedTemplates)
{
    const std::u16string& text = GetParam().text;
    QString error;
    // On failure the template text is shown, converted to UTF-8.
    EXPECT_FALSE(parseDialogTemplate(QStringView(text), &error)) << QString::fromStdU16String(text).toStdString();
    // For the empty text no error message is demanded, only the rejection.
    if (!text.empty()) {
        EXPECT_FALSE(error.isEmpty());
    }
}

// The lambda names each instance after its row, such as RejectsMalformedTemplates/NoHeader. Google
// Test needs these names to be alphanumeric.
INSTANTIATE_TEST_SUITE_P(DialogTemplateParser, DialogTemplateParserMalformed, ::testing::ValuesIn(kMalformedRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DialogUnitsTest, ConvertsBothCornersWithTheFontsBaseUnits)
{
    // Horizontal units are quarters of baseWidth and vertical units are eighths of baseHeight.
    const DialogUnits units{6, 13};
    EXPECT_EQ(units.x(91), 136); // 91 * 6 / 4 = 136.5, truncated
    EXPECT_EQ(units.y(14), 22);  // 14 * 13 / 8 = 22.75, truncated
    // Corners, not sizes, are converted, so neighbours stay neighbours.
    EXPECT_EQ(units.rect(5, 236, 91, 14), QRect(QPoint(7, 383), QPoint(143, 405)));
    // A corner is x(96) = 96 * 6 / 4 = 144, so the first rectangle ends at 143 and its neighbour
    // begins at 144. Converting the size 91 alone would give 136, ending at 142 and leaving a
    // one-pixel gap.
    EXPECT_EQ(units.rect(5, 236, 91, 14).right() + 1, units.rect(96, 236, 10, 14).left());

    // The real dialog font gives whole, positive units in the usual range.
    const DialogUnits real = DialogUnits::forFont(dialogFont(*loadDialogTemplate(102)));
    EXPECT_GE(real.baseWidth, 4);
    EXPECT_LE(real.baseWidth, 10);
    EXPECT_GE(real.baseHeight, 10);
    EXPECT_LE(real.baseHeight, 20);
}

TEST(DialogTemplates, ResourcesHoldTheProgramsDialogs)
{
    for (int id : {100, 102, 120, 130, 131})
        EXPECT_TRUE(loadDialogTemplate(id)) << id;
    // The layout details hold the 33 fields of a card layout, 40 x 14 units each.
    const auto details = loadDialogTemplate(131);
    int fields = 0;
    // The numbers 1031 to 1074 span 44 controls; only those of kind Edit are counted, and they
    // must come to 33.
    for (int id = 1031; id <= 1074; ++id) {
        if (const ControlTemplate* field = details->find(id); field && field->kind == ControlKind::Edit) {
            ++fields;
            EXPECT_EQ(field->width, 40);
            EXPECT_EQ(field->height, 14);
        }
    }
    EXPECT_EQ(fields, 33);
    // An unknown template number loads nothing.
    EXPECT_FALSE(loadDialogTemplate(999));
    // dialogFont gives template 120 the family Liberation Sans, whatever face the template itself
    // names.
    EXPECT_EQ(dialogFont(*loadDialogTemplate(120)).family(), QStringLiteral("Liberation Sans"));
}

// A dialog that records what reaches its hooks.
class RecordingDialog : public CDialog {
public:
    // The makers let a test supply its own widget for a control number. With no parent the dialog
    // is a window of its own.
    explicit RecordingDialog(int id, const ControlMakers& makers = {}) : CDialog(id, nullptr, makers) {}
    std::vector<std::string> events;
    bool endWhileOpening = false;

protected:
    bool onInitDialog() override
    {
        events.push_back("init");
        // Ending from inside onInitDialog tests that doModal then returns without waiting for the
        // user.
        if (endWhileOpening)
            endDialog(kIdCancel);
        return true;
    }
    void onClicked(int id) override { events.push_back("clicked " + std::to_string(id)); }
    void onListSelChange(int id) override { events.push_back("selchange " + std::to_string(id)); }
    void onEditChanged(int id) override { events.push_back("changed " + std::to_string(id)); }
    void onPrivateMessage(int value) override { events.push_back("message " + std::to_string(value)); }
    void onOK() override { events.push_back("ok"); }
};

TEST(CDialogTest, ControlsByNumberWithTheirTemplateState)
{
    // Constructing a dialog already builds its controls from the template; create() then runs
    // onInitDialog.
    RecordingDialog dialog(102);
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});
    EXPECT_TRUE(dialog.controlAs<QCheckBox>(1030));
    EXPECT_TRUE(dialog.controlAs<QListWidget>(1000));
    EXPECT_FALSE(dialog.control(4242));
    EXPECT_FALSE(dialog.isControlEnabled(1006)); // the previews are disabled panels
    // Text set through the template, including non-ASCII letters, is read back unchanged.
    EXPECT_EQ(dialog.controlText(1027), QStringLiteral("Année de service précédente"));
    // A limit of 7 yields 6 characters, as if one place were kept for a terminator.
    EXPECT_EQ(dialog.controlText(1027, 7), QStringLiteral("Année "));
    dialog.setControlText(1014, QStringLiteral("Réglages"));
    EXPECT_EQ(dialog.controlText(1014), QStringLiteral("Réglages"));
    dialog.showControl(1010, false);
    EXPECT_FALSE(dialog.isControlShown(1010));
    dialog.enableControl(1031, false);
    EXPECT_FALSE(dialog.isControlEnabled(1031));
    dialog.setChecked(1030, true);
    EXPECT_TRUE(dialog.isChecked(1030));
    EXPECT_TRUE(dialog.events.size() == 1) << "programmatic changes notify nobody";

    // Clicks arrive by number; button 1 is OK.
    dialog.show();
    // A user's click reaches onClicked with the control's number and toggles the check box.
    QTest::mouseClick(dialog.control(1032), Qt::LeftButton);
    // Button 1 goes to onOK, not to onClicked, so no "clicked 1" event appears.
    QTest::mouseClick(dialog.control(1), Qt::LeftButton);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "clicked 1032", "ok"}));
    EXPECT_TRUE(dialog.isChecked(1032));
}

TEST(CDialogTest, ArrangementOfTheCardWindowInDialogUnits)
{
    RecordingDialog dialog(102);
    const DialogUnits& u = dialog.dialogUnits();
    // The window size is the template's 477 by 254 units, converted, without create() being
    // called.
    EXPECT_EQ(dialog.size(), QSize(u.x(477), u.y(254)));
    struct Place {
        int id, x, y, w, h;
    };
    const Place places[] = {
        {1000, 6, 6, 90, 219},    {1029, 5, 236, 91, 14}, {1006, 104, 7, 367, 52}, {129, 106, 74, 350, 133},
        {1014, 115, 236, 63, 14}, {1, 284, 236, 62, 14},  {2, 405, 236, 62, 14},
    };
    for (const Place& p : places)
        EXPECT_EQ(dialog.control(p.id)->geometry(), u.rect(p.x, p.y, p.w, p.h)) << p.id;
    // Check boxes keep their place; they may grow to show their whole mark.
    const Place boxes[] = {{1007, 106, 61, 128, 10}, {1010, 245, 61, 94, 10},   {1030, 347, 60, 72, 10},
                           {1031, 431, 60, 35, 10},  {1027, 116, 216, 110, 10}, {1032, 280, 216, 110, 10}};
    for (const Place& p : boxes)
        EXPECT_EQ(dialog.control(p.id)->pos(), u.rect(p.x, p.y, p.w, p.h).topLeft()) << p.id;
    // The twelve month controls 1015 to 1026 sit on uneven steps of 9 or 10 units. Their centres
    // are compared, so a control of another size still counts as in place.
    const int monthTops[] = {85, 95, 104, 113, 122, 131, 140, 150, 159, 168, 178, 187};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dialog.control(1015 + i)->geometry().center(), u.rect(462, monthTops[i], 8, 8).center()) << i;
    // Control 1028 sits as a thirteenth row below the months.
    EXPECT_EQ(dialog.control(1028)->geometry().center(), u.rect(462, 196, 8, 8).center());
}

TEST(CDialogTest, ListBoxOperations)
{
    RecordingDialog dialog(102);
    dialog.create();
    for (const char* name : {"Dupont, Anne", "Durand, Paul", "Martin, Luc"})
        dialog.listInsert(1000, -1, QString::fromUtf8(name));
    // Inserting at 0 shifts the others down: Abel, Dupont, Durand, Martin, which then receive the
    // numbers 10 to 13.
    dialog.listInsert(1000, 0, QStringLiteral("Abel, Léa"));
    for (int i = 0; i < 4; ++i)
        dialog.listSetItemData(1000, i, 10 + i);
    EXPECT_EQ(dialog.listCount(1000), 4);
    EXPECT_EQ(dialog.listItemData(1000, 1), 11);
    // An index past the end has no item and yields -1.
    EXPECT_EQ(dialog.listItemData(1000, 4), -1);
    EXPECT_EQ(dialog.listSelectedIndex(1000), -1);

    // Prefix matching ignores case. "dur" matches only Durand, at index 2.
    EXPECT_TRUE(dialog.listSelectPrefix(1000, QStringLiteral("dur")));
    EXPECT_EQ(dialog.listSelectedIndex(1000), 2);
    EXPECT_FALSE(dialog.listSelectPrefix(1000, QStringLiteral("Zed")));
    EXPECT_EQ(dialog.listSelectedIndex(1000), 2); // unchanged
    // The search starts from index 0, not after the selection at 2, so "D" picks Dupont at 1
    // before Durand.
    EXPECT_TRUE(dialog.listSelectPrefix(1000, QStringLiteral("D")));
    EXPECT_EQ(dialog.listSelectedIndex(1000), 1); // the first from the top
    dialog.listSetSelectedIndex(1000, 3);
    EXPECT_EQ(dialog.listSelectedIndex(1000), 3);
    // Clearing the list also drops the selection back to -1.
    dialog.listClear(1000);
    EXPECT_EQ(dialog.listSelectedIndex(1000), -1);
    // None of this was a user's choice.
    EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});
}

TEST(CDialogTest, ListAppendsManyItemsWithTheirNumbers)
{
    RecordingDialog dialog(102);
    dialog.create();
    dialog.listInsert(1000, -1, QStringLiteral("Abel, Léa"));
    dialog.listSetItemData(1000, 0, 7);
    // The texts are appended after the existing item, and the numbers go to them in order, at
    // indexes 1 and 2. Item 0 keeps its 7.
    dialog.listAppend(1000, {QStringLiteral("Dupont, Anne"), QStringLiteral("Durand, Paul")}, {40, 41});
    ASSERT_EQ(dialog.listCount(1000), 3);
    EXPECT_EQ(dialog.controlAs<QListWidget>(1000)->item(2)->text(), QStringLiteral("Durand, Paul"));
    EXPECT_EQ(dialog.listItemData(1000, 0), 7);
    EXPECT_EQ(dialog.listItemData(1000, 1), 40);
    EXPECT_EQ(dialog.listItemData(1000, 2), 41);
    // Appended items take part in prefix search as inserted ones do.
    EXPECT_TRUE(dialog.listSelectPrefix(1000, QStringLiteral("dur")));
    EXPECT_EQ(dialog.listSelectedIndex(1000), 2);
    // Fewer numbers than texts: the rest keep a fresh item's 0, not a
    // neighbour's number.
    dialog.listAppend(1000, {QStringLiteral("Martin, Luc"), QStringLiteral("Petit, Marc")}, {50});
    EXPECT_EQ(dialog.listItemData(1000, 3), 50);
    EXPECT_EQ(dialog.listItemData(1000, 4), 0);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});
}

TEST(CDialogTest, PrivateMessageArrivesAfterTheCurrentEvent)
{
    RecordingDialog dialog(120);
    dialog.create();
    dialog.show();
    auto* edit = dialog.controlAs<QLineEdit>(244);
    // The lambda runs inside the key event's handling, so the message is posted while that event
    // is still being processed.
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, [&] {
        dialog.postPrivateMessage(77);
        dialog.events.push_back("after posting");
    });
    QTest::keyClick(edit, Qt::Key_A);
    // postPrivateMessage has returned without running onPrivateMessage.
    EXPECT_EQ(dialog.events.back(), "after posting");
    // Only when the event loop runs does the queued message reach onPrivateMessage.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.events.back(), "message 77");
}

TEST(CDialogTest, EndingDuringInitialisationSkipsTheModalLoop)
{
    RecordingDialog dialog(120);
    dialog.endWhileOpening = true;
    // No timer or key ends this run, so entering the modal loop would hang the test; the code set
    // in onInitDialog comes back at once.
    EXPECT_EQ(dialog.doModal(), kIdCancel);
    // The dialog ended before showing and is not left visible.
    EXPECT_FALSE(dialog.isVisible());

    RecordingDialog missing(999);
    // A template number with no resource gives -1 from doModal.
    EXPECT_EQ(missing.doModal(), -1);
}

TEST(CDialogTest, ModalRunEndsWithTheCodeOfTheButton)
{
    // A guard ends a run that the simulated key did not end, so a fault
    // fails the test instead of hanging it.
    CDialog escaped(100);
    // A zero-delay timer fires only once doModal's event loop runs, so the key reaches the dialog
    // while it is modal.
    QTimer::singleShot(0, &escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); });
    // -5 matches neither expected code, so a run ended by the guard fails the comparison. With the
    // dialog as context, the guard is dropped once the dialog is destroyed.
    QTimer::singleShot(5000, &escaped, [&] { escaped.endDialog(-5); });
    EXPECT_EQ(escaped.doModal(), kIdCancel);

    CDialog confirmed(100);
    QTimer::singleShot(0, &confirmed, [&] { QTest::mouseClick(confirmed.control(kIdOk), Qt::LeftButton); });
    QTimer::singleShot(5000, &confirmed, [&] { confirmed.endDialog(-5); });
    EXPECT_EQ(confirmed.doModal(), kIdOk);
}

TEST(CDialogTest, ControlOfOwnClassKeepsNumberPlaceAndNotifications)
{
    // A temporary dialog with the plain list gives the place that the supplied widget must take.
    const QRect place = RecordingDialog(102).control(1000)->geometry();
    QListWidget* mine = nullptr;
    int made = 0;
    // The factory for control 1000 returns a parentless list. The dialog reparents it and puts it
    // where the template's list would go.
    RecordingDialog dialog(102, {{1000, [&] {
                                      ++made;
                                      return mine = new QListWidget;
                                  }}});
    // The maker is called once, during construction.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(dialog.control(1000), mine);
    EXPECT_EQ(mine->parentWidget(), &dialog);
    EXPECT_EQ(mine->geometry(), place);
    // The template's list settings, as a plain list of the template has.
    EXPECT_EQ(mine->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(mine->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // No plain list was made beside it.
    EXPECT_EQ(dialog.findChildren<QListWidget*>().size(), 1);
    dialog.create();
    dialog.listInsert(1000, 0, QStringLiteral("Un"));
    dialog.listInsert(1000, 1, QStringLiteral("Deux"));
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog);
    // An item view takes mouse input on its viewport, so the click goes there, at the centre of
    // item 1.
    QTest::mouseClick(mine->viewport(), Qt::LeftButton, {}, mine->visualItemRect(mine->item(1)).center());
    // A user's selection reports selchange with the control's number, unlike the programmatic
    // changes of ListBoxOperations.
    EXPECT_EQ(dialog.events.back(), "selchange 1000");
    EXPECT_EQ(dialog.listSelectedIndex(1000), 1);
}

// The widget tests run inside a session bus that their program started:
// a bus daemon whose parent is this process, named by the address the
// toolkit reads, so that nothing is auto-launched on the side.
TEST(WidgetTestHarness, RunsInsideASessionBusOfItsOwn)
{
    // Without the daemon there is no bus to inspect, so the test is skipped rather than failed.
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "dbus-daemon is not installed";
    const pid_t bus = testing::PrivateSessionBus::pidOfBus();
    ASSERT_GT(bus, 0);
    // The stat file starts with the process id, the command in parentheses, the state and the
    // parent's id. Reading with >> works because "(dbus-daemon)" holds no space.
    std::ifstream stat("/proc/" + std::to_string(bus) + "/stat");
    std::string pid, name, state;
    long parent = 0;
    stat >> pid >> name >> state >> parent;
    EXPECT_EQ(name, "(dbus-daemon)");
    // A parent equal to this process shows that the test program started the daemon itself.
    EXPECT_EQ(parent, static_cast<long>(::getpid()));
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_NE(address, nullptr);
    // rfind from position 0 checks that the address starts with "unix:".
    EXPECT_EQ(std::string(address).rfind("unix:", 0), 0u) << address;
}

TEST(CDialogTest, MessageBoxGoesToTheHandler)
{
    std::vector<QString> seen;
    // setMessageHandler returns the handler it replaces. It is put back afterwards so that later
    // tests see the usual behaviour.
    auto previous = CDialog::setMessageHandler([&](QWidget*, const QString& text) { seen.push_back(text); });
    // With a handler installed, messageBox passes the text to it instead of showing a box.
    CDialog::messageBox(nullptr, QStringLiteral("No Printer"));
    CDialog::setMessageHandler(std::move(previous));
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("No Printer")});
}

// ---- push buttons and window frames ----

struct ButtonPlace {
    const char* name;
    int dialog, id;
    // The rectangle as written in the template, before conversion to pixels.
    int x, y, width, height; // dialog units
};
void PrintTo(const ButtonPlace& row, std::ostream* out) { *out << row.name; }

class TemplateButton : public ::testing::TestWithParam<ButtonPlace> {};

// A button whose text fits keeps the template's rectangle: the toolkit's
// own minimum width would push a small "OK" into the field beside it or
// over the border. (Run at a scale of 2 as well: see tests/CMakeLists.txt.)
TEST_P(TemplateButton, KeepsTheTemplatesSizeWhenItsTextFits)
{
    const ButtonPlace& c = GetParam();
    CDialog dialog(c.dialog);
    const QWidget* button = dialog.control(c.id);
    ASSERT_NE(button, nullptr);
    // The button's pixel rectangle must equal the converted template rectangle exactly, neither
    // wider nor taller.
    EXPECT_EQ(button->geometry(), dialog.dialogUnits().rect(c.x, c.y, c.width, c.height));
    // The right edge must fall inside the dialog's width.
    EXPECT_LE(button->geometry().right(), dialog.width() - 1);
}

// Each row names a dialog, a button number and its template rectangle.
INSTANTIATE_TEST_SUITE_P(CDialogButtons, TemplateButton,
                         ::testing::Values(ButtonPlace{"PasswordOk", 120, 1, 104, 28, 25, 14},
                                           ButtonPlace{"AboutOk", 100, 1, 177, 22, 32, 14},
                                           ButtonPlace{"OptionsOk", 130, 1, 200, 175, 76, 14},
                                           ButtonPlace{"OptionsCancel", 130, 2, 200, 145, 76, 14},
                                           ButtonPlace{"OptionsDetails", 130, 1062, 6, 180, 145, 14},
                                           ButtonPlace{"DetailsOk", 131, 1, 362, 250, 50, 14},
                                           ButtonPlace{"DetailsCancel", 131, 2, 180, 250, 50, 14},
                                           ButtonPlace{"CardOptions", 102, 1014, 115, 236, 63, 14}),
                         [](const ::testing::TestParamInfo<ButtonPlace>& row) { return std::string(row.param.name); });

TEST(CDialogButtons, ATextWiderThanItsButtonStillShowsWhole)
{
    CDialog dialog(120);
    auto* ok = dialog.controlAs<QPushButton>(1);
    ASSERT_NE(ok, nullptr);
    const int templateWidth = ok->width();
    // The longer text makes the button wider than its template rectangle, at least as wide as the
    // text's advance.
    dialog.setControlText(1, QStringLiteral("Valider la saisie"));
    EXPECT_GT(ok->width(), templateWidth);
    EXPECT_GE(ok->width(), QFontMetrics(ok->font()).horizontalAdvance(QStringLiteral("Valider la saisie")));
}

// A text widened to show itself whole stays clear of its neighbours and
// inside the frame of its group: a label running across a group's frame or
// a check box touching the next one reads as one muddle.
class TemplateTexts : public ::testing::TestWithParam<int> {};

TEST_P(TemplateTexts, KeepClearOfNeighboursAndInsideTheirGroup)
{
    CDialog dialog(GetParam());
    const DialogTemplate& plan = dialog.dialogTemplate();
    // The i-th direct child is paired with the i-th template control below, so this relies on the
    // dialog creating its widgets in template order.
    std::vector<std::pair<QWidget*, QRect>> placed; // widget, template rectangle
    for (QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        placed.emplace_back(widget, widget->geometry());
    // The unwidened rectangles, converted straight from the template, decide which controls lie
    // inside a group and which overlap by design.
    std::vector<QRect> templateRects;
    for (const ControlTemplate& c : plan.controls)
        templateRects.push_back(dialog.dialogUnits().rect(c.x, c.y, c.width, c.height));
    // Labels and any button (push, check or radio) count as text that may be widened.
    const auto isText
        = [](const QWidget* w) { return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w); };
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        const ControlTemplate& c = plan.controls[i];
        // Group boxes and controls with no text are not checked themselves, but they are still
        // tested as neighbours.
        if (c.kind == ControlKind::GroupBox || c.text.isEmpty())
            continue;
        QWidget* widget = placed[i].first;
        if (!isText(widget) || widget->isHidden())
            continue;
        const QRect r = widget->geometry();
        const std::string name = c.text.toStdString();
        for (std::size_t j = 0; j < plan.controls.size(); ++j) {
            if (j == i || placed[j].first->isHidden())
                continue;
            const QRect other = placed[j].first->geometry();
            if (plan.controls[j].kind == ControlKind::GroupBox) {
                // Inside a group's frame, or clear of it.
                if (other.contains(templateRects[i])) {
                    EXPECT_LT(r.right(), other.right() - 1) << name << " runs across a group's frame";
                }
                continue;
            }
            if (templateRects[i].intersects(templateRects[j]))
                continue; // drawn over each other by the template itself
            // Widening by one pixel on the right counts a text ending just left of its neighbour
            // as touching, so a gap of at least one pixel is required.
            EXPECT_FALSE(r.adjusted(0, 0, 1, 0).intersects(other))
                << name << " touches " << plan.controls[j].text.toStdString() << " (" << plan.controls[j].id << ")";
        }
        // A widened text may not run past the dialog's right edge.
        EXPECT_LE(r.right(), dialog.width() - 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(CDialogLayout, TemplateTexts, ::testing::Values(100, 102, 120, 130, 131),
                         [](const ::testing::TestParamInfo<int>& row) { return "Dialog" + std::to_string(row.param); });

// Modal dialogs of fixed size can be neither minimised on their own nor
// maximised: their title bar has a close button only.
class FixedDialogFrame : public ::testing::TestWithParam<int> {};

TEST_P(FixedDialogFrame, CarriesOnlyACloseButton)
{
    CDialog dialog(GetParam());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // CustomizeWindowHint makes the listed hints replace the platform's default set of title-bar
    // buttons.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)); // the buttons below, not the platform's default set
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog.isModal());
}

INSTANTIATE_TEST_SUITE_P(CDialogFrames, FixedDialogFrame, ::testing::Values(100, 120, 130, 131),
                         [](const ::testing::TestParamInfo<int>& row) { return "Dialog" + std::to_string(row.param); });

TEST(CDialogFrames, TheWarningBoxCarriesOnlyACloseButtonAndItsTitle)
{
    // Removing the handler makes messageBox show a real QMessageBox, which this test inspects.
    const CDialog::MessageHandler previous = CDialog::setMessageHandler(nullptr);
    Qt::WindowFlags flags;
    QString title;
    // messageBox blocks in its own modal loop, so a timer polls every 5 ms for the active modal
    // box.
    QTimer watcher;
    int ticks = 0;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // After about 1000 empty ticks the watcher stops, so it does not poll for ever if no
            // box appears.
            if (++ticks > 1000)
                watcher.stop();
            return;
        }
        watcher.stop();
        flags = box->windowFlags();
        title = box->windowTitle();
        // Clicking OK ends the box's modal loop, so messageBox returns and the recorded values can
        // be checked.
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start(5);
    // The third argument sets the window title.
    CDialog::messageBox(nullptr, QStringLiteral("No Printer"), QStringLiteral("Enregistrer en PDF"));
    CDialog::setMessageHandler(previous);
    EXPECT_EQ(title, QStringLiteral("Enregistrer en PDF"));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace
} // namespace quorvel

namespace quorvel {
namespace {

class SpinDialog : public CDialog {
public:
    // Dialog 130 holds the spin controls used below.
    SpinDialog() : CDialog(130) {}
    std::vector<std::pair<int, int>> steps;
    int answer = 0;

protected:
    // Records each step and returns the current answer. Zero lets the position move; non-zero
    // keeps it.
    int onSpinStep(int id, int step) override
    {
        steps.emplace_back(id, step);
        return answer;
    }
};

TEST(CDialogSpin, ArrowsStepTowardsTopWithinTheRangeWhenAllowed)
{
    SpinDialog dialog;
    dialog.create();
    dialog.show();
    auto* spin = qobject_cast<CSpinButton*>(dialog.control(1057));
    ASSERT_NE(spin, nullptr);
    // The partner is the display just before it, and the arrows sit at its right.
    ASSERT_NE(dialog.spinBuddy(1057), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.spinBuddy(1057))->text(), QStringLiteral("Static"));
    // The arrows begin at the pixel right after the buddy's right edge, so the two sit side by
    // side.
    EXPECT_EQ(spin->x(), dialog.spinBuddy(1057)->geometry().right() + 1);

    dialog.spinSetRange(1057, 0, 2);
    dialog.spinSetPosition(1057, 1);
    QTest::mouseClick(spin->upArrow(), Qt::LeftButton);
    EXPECT_EQ(dialog.spinPosition(1057), 2);
    // At the top of the range the handler still hears the step, but the position stays clamped at
    // 2.
    QTest::mouseClick(spin->upArrow(), Qt::LeftButton);
    EXPECT_EQ(dialog.spinPosition(1057), 2); // the top of the range holds
    QTest::mouseClick(spin->downArrow(), Qt::LeftButton);
    EXPECT_EQ(dialog.spinPosition(1057), 1);
    // Up reports +1 and down reports -1, including the step that the range clamped.
    EXPECT_EQ(dialog.steps, (std::vector<std::pair<int, int>>{{1057, 1}, {1057, 1}, {1057, -1}}));

    // A range given upside down turns the arrows round.
    dialog.spinSetRange(1058, 10, 0);
    dialog.spinSetPosition(1058, 5);
    QTest::mouseClick(qobject_cast<CSpinButton*>(dialog.control(1058))->upArrow(), Qt::LeftButton);
    // With the range 10 to 0, the up arrow moves 5 to 4 and reports -1.
    EXPECT_EQ(dialog.spinPosition(1058), 4);
    EXPECT_EQ(dialog.steps.back(), (std::pair<int, int>{1058, -1}));

    // A handler that answers non-zero keeps the position.
    dialog.answer = 1;
    QTest::mouseClick(spin->downArrow(), Qt::LeftButton);
    EXPECT_EQ(dialog.spinPosition(1057), 1);

    // Positions are 16-bit values.
    dialog.spinSetPosition(1057, 70000);
    // 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(dialog.spinPosition(1057), 70000 - 65536);
}

TEST(CDialogSpin, OptionsTemplateControls)
{
    SpinDialog dialog;
    // The template of dialog 130 gives no title.
    EXPECT_EQ(dialog.windowTitle(), QString());
    EXPECT_FALSE(dialog.isControlShown(1013));
    // A text too wide for its button gets a line break inserted.
    EXPECT_TRUE(dialog.controlText(1012).contains(u'\n')); // wrapped to fit its button
    // Control 1014 is an edit whose text is centred horizontally.
    EXPECT_EQ(dialog.controlAs<QLineEdit>(1014)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    for (int id : {1015, 1016, 1017, 1018})
        EXPECT_TRUE(dialog.controlAs<QRadioButton>(id)) << id;
}

} // namespace
} // namespace quorvel
