// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriving.h"
#include "WindowFixture.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "ui/CLayoutCanvas.h"
#include "ui/CLayoutDetailsDlg.h"
#include "ui/CLayoutViewDlg.h"
#include "ui/LayoutViewItems.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

using quorvel::testing::readBytes;
using quorvel::testing::writeBytes;
using uitest::MessageCapture;
using uitest::typeInto;

// Item numbers of the view, in its order.
enum Item : int {
    // The values are positions in the view's item list and also the canvas's item numbers;
    // selectItem and the item box both use them.
    Name = 0,
    Address,
    Phone,
    Mobile,
    BirthDate,
    BaptismDate,
    Anointed,
    Elder,
    Pioneer,
    Servant,
    Male,
    Female,
    Placements,
    Videos,
    Hours,
    ReturnVisits,
    Studies,
    Remarks,
};

// String-table lookup decoded as UTF-8, matching the messages the dialogs show.
QString tableText(int id) { return QString::fromUtf8(loadString(id)); }

// The defaults of the first card version with bytes a careless copy would
// lose: reserved slots filled, and a slot whose shorter value left bytes
// after its NUL. A value in a form the dialogs accept but do not produce
// ("1.234", which prints at 1.23) stands in the hours column.
CardLayout markedLayout()
{
    CardLayout layout;
    // The version 0 defaults give the starting positions behind the worked numbers below, such as
    // the name at X 0.30 and Y 0.22.
    loadLayoutDefaults(layout, 0);
    layout.setValue(30, "spare");
    layout.setValue(49, "end");
    // Writing the longer value first leaves its tail after the NUL of the shorter one written
    // next, so the order of these two calls matters.
    layout.setValue(AddressX, "0.60000");
    layout.setValue(AddressX, "0.60");
    layout.setValue(columnX(2), "2.354");
    return layout;
}

// Takes the layout by value, so each call returns a changed copy and leaves its argument alone;
// calls nest to change two slots.
CardLayout with(CardLayout layout, LayoutSlot slot, const char* value)
{
    layout.setValue(slot, value);
    return layout;
}

// The view on a layout, shown and active, at 100 pixels per inch so a drag's
// way is easy to reckon; failure messages captured.
struct View {
    MessageCapture capture;
    CLayoutViewDlg dialog;

    explicit View(const CardLayout& layout, const CardData& card = {})
    {
        dialog.setLayout(layout);
        dialog.setCard(card);
        // At 100 pixels per inch one pixel is one hundredth of an inch, so drag offsets read
        // directly as hundredths.
        dialog.canvas()->setPixelsPerInch(100.0);
        EXPECT_TRUE(uitest::showActive(dialog));
        // Arrow keys and Tab are sent to the canvas, so it takes the focus. Processing events lets
        // that focus change settle before the test acts.
        dialog.canvas()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    CLayoutCanvas* canvas() const { return dialog.canvas(); }
    const CardLayout& layout() const { return dialog.layout(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(canvas(), static_cast<Qt::Key>(key), modifiers);
    }
    // A drag with the mouse from the middle of an item, through each way
    // point (pixels from the start), released at the last.
    void drag(int item, const std::vector<QPoint>& way)
    {
        // The press lands on the item's centre, which selects the item under the pointer.
        const QPoint start = canvas()->itemRect(item).center();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, start);
        for (const QPoint& step : way)
            QTest::mouseMove(canvas(), start + step);
        // The release point is the last way point, so it alone decides where the item lands; every
        // drag needs at least one way point.
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, start + way.back());
    }
};

// ---- arrow keys ----

struct KeyRow {
    const char* name;
    int item;
    CardLayout start;
    int key;
    Qt::KeyboardModifiers modifiers;
    CardLayout expected; // the whole record after the key
};
void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }

// Built once during static initialisation and shared by the key rows, both as their start and as
// the base of their expected records.
const CardLayout kStart = markedLayout();

// A plain arrow steps one hundredth and Shift steps a tenth: Mobile X 2.20 with Shift+Left gives
// 2.10, and Phone X 9.95 with Shift+Right is held at 9.99.
const KeyRow kKeyRows[] = {
    {"RightStepsNameXByOneHundredth", Name, kStart, Qt::Key_Right, Qt::NoModifier, with(kStart, NameX, "0.31")},
    {"ShiftLeftStepsByATenth", Mobile, kStart, Qt::Key_Left, Qt::ShiftModifier, with(kStart, MobileX, "2.10")},
    {"DownStepsY", Elder, kStart, Qt::Key_Down, Qt::NoModifier, with(kStart, ElderY, "0.76")},
    {"ShiftUpStepsYByATenth", BirthDate, kStart, Qt::Key_Up, Qt::ShiftModifier, with(kStart, BirthDateY, "0.47")},
    // The slot's bytes after its NUL stay as the details dialog leaves them.
    {"AValueWithBytesAfterItsNul", Address, kStart, Qt::Key_Right, Qt::NoModifier, with(kStart, AddressX, "0.61")},
    // A column moves its own X, and the Y all columns share.
    {"ColumnRightMovesItsOwnX", Studies, kStart, Qt::Key_Right, Qt::ShiftModifier, with(kStart, columnX(4), "3.60")},
    {"ColumnDownMovesTheBodyTop", Remarks, kStart, Qt::Key_Down, Qt::NoModifier, with(kStart, BodyTop, "1.33")},
    // "2.354" prints at 2.35: a step starts from there.
    {"ExtraDecimalsStepFromWhereTheyPrint", Hours, kStart, Qt::Key_Left, Qt::NoModifier,
     with(kStart, columnX(2), "2.34")},
    {"VerticalStepLeavesAnExtraDecimalX", Hours, kStart, Qt::Key_Up, Qt::NoModifier, with(kStart, BodyTop, "1.31")},
    // The anointed mark prints on the baptism line: its own Y moves nothing.
    {"AnointedDoesNotMoveVertically", Anointed, kStart, Qt::Key_Down, Qt::NoModifier, kStart},
    {"AnointedMovesHorizontally", Anointed, kStart, Qt::Key_Right, Qt::NoModifier, with(kStart, AnointedX, "3.21")},
    // Limits of a layout value: 0.00 and 9.99.
    {"NothingAboveTheTop", Male, kStart, Qt::Key_Up, Qt::NoModifier, kStart},
    {"ATenthUpStopsAtZero", Female, kStart, Qt::Key_Up, Qt::ShiftModifier, with(kStart, FemaleY, "0.00")},
    {"ATenthRightStopsAtTheMaximum", Phone, with(kStart, PhoneX, "9.95"), Qt::Key_Right, Qt::ShiftModifier,
     with(kStart, PhoneX, "9.99")},
    {"NothingBeyondTheMaximum", Phone, with(kStart, PhoneX, "9.99"), Qt::Key_Right, Qt::NoModifier,
     with(kStart, PhoneX, "9.99")},
};

class LayoutViewKey : public ::testing::TestWithParam<KeyRow> {};

TEST_P(LayoutViewKey, MovesOnlyTheSelectedItemsValues)
{
    const KeyRow& row = GetParam();
    View v(row.start);
    v.dialog.selectItem(row.item);
    v.key(row.key, row.modifiers);
    // Raw bytes are compared, so reserved slots and bytes after a NUL must match too.
    EXPECT_EQ(v.layout().bytes, row.expected.bytes);
    // Undo is enabled only when the key changed something; a step stopped at a limit, or the
    // anointed mark's Y, leaves nothing to undo.
    EXPECT_EQ(v.dialog.undoButton()->isEnabled(), row.expected != row.start);
    // Undo gives back the record byte for byte.
    v.dialog.undo();
    EXPECT_EQ(v.layout().bytes, row.start.bytes);
}

INSTANTIATE_TEST_SUITE_P(LayoutView, LayoutViewKey, ::testing::ValuesIn(kKeyRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutViewKeys, StepsAddUpAndCtrlZTakesThemBackOneByOne)
{
    View v(kStart);
    v.dialog.selectItem(Servant);
    // Shift+Right and then Right move X by 0.11, so 4.45 becomes 4.56; Down then moves Y from 0.75
    // to 0.76.
    v.key(Qt::Key_Right, Qt::ShiftModifier);
    v.key(Qt::Key_Right);
    v.key(Qt::Key_Down);
    EXPECT_EQ(v.layout().value(ServantX), "4.56");
    EXPECT_EQ(v.layout().value(ServantY), "0.76");
    EXPECT_EQ(v.dialog.xField()->text(), QStringLiteral("4.56"));
    // The millimetre field follows X: 4.56 × 25.4 = 115.824, shown with one decimal as 115.8.
    EXPECT_EQ(v.dialog.xMillimetres()->text(), QStringLiteral("115.8"));
    // Ctrl+Z takes back only the last step, the Down, and leaves X at 4.56.
    QTest::keyClick(v.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.layout().value(ServantY), "0.75");
    EXPECT_EQ(v.layout().value(ServantX), "4.56");
    v.dialog.undoButton()->click();
    v.dialog.undoButton()->click();
    // Two more undos take back the two horizontal steps; with nothing left, the button is
    // disabled.
    EXPECT_EQ(v.layout().bytes, kStart.bytes);
    EXPECT_FALSE(v.dialog.undoButton()->isEnabled());
}

// ---- dragging ----

TEST(LayoutViewDrag, MovesTheItemByThePointersWayInHundredths)
{
    View v(kStart);
    // 100 pixels per inch: a pixel is a hundredth. The item follows the
    // pointer on the way and lands where the button is released.
    v.drag(Name, {{10, 4}, {30, -5}, {50, -20}});
    EXPECT_EQ(v.dialog.selectedItem(), Name);
    EXPECT_EQ(v.layout().bytes, with(with(kStart, NameX, "0.80"), NameY, "0.02").bytes);
    // The whole drag is one change.
    EXPECT_TRUE(v.dialog.undo());
    EXPECT_EQ(v.layout().bytes, kStart.bytes);
    // A second undo finds nothing and returns false.
    EXPECT_FALSE(v.dialog.undo());
}

TEST(LayoutViewDrag, PicksTheMarkAndKeepsWithinTheLimits)
{
    View v(kStart);
    // Dragged far beyond the card's top and left edge: 0.00 is the limit.
    v.drag(Female, {{-700, -300}});
    EXPECT_EQ(v.dialog.selectedItem(), Female);
    EXPECT_EQ(v.layout().bytes, with(with(kStart, FemaleX, "0.00"), FemaleY, "0.00").bytes);
}

TEST(LayoutViewDrag, ADragBackToTheStartChangesNothing)
{
    View v(kStart);
    // Ending where it started leaves the hours column's "2.354" as it is, rather than rewriting it
    // as "2.35".
    v.drag(Hours, {{20, 0}, {0, 0}});
    EXPECT_EQ(v.layout().bytes, kStart.bytes);
    // Only the vertical way counts for the anointed mark.
    v.drag(Anointed, {{0, 40}});
    EXPECT_EQ(v.layout().bytes, kStart.bytes);
}

// ---- typed positions ----

struct TypedRow {
    const char* name;
    const char* typed;
    bool accepted;
    const char* stored; // accepted: what the slot holds
};
void PrintTo(const TypedRow& row, std::ostream* out) { *out << row.name; }

// "125" without a point is read as hundredths (1.25), and blanks alone read as zero. A point after
// two digits, a comma, a sign or a unit is refused.
const TypedRow kTypedRows[] = {
    {"HalfInch", "1.5", true, "1.50"},
    {"ThreeDigits", "125", true, "1.25"},
    {"LeadingPoint", " .88 ", true, "0.88"},
    {"OnlyBlanks", "   ", true, "0.00"},
    {"ExtraDecimalsCutToSevenCharacters", "1.23456789", true, "1.23456"},
    {"PointTooLate", "12.5", false, nullptr},
    {"Comma", "1,25", false, nullptr},
    {"Sign", "-1", false, nullptr},
    {"Millimetres", "7.6mm", false, nullptr},
};

class LayoutViewTyped : public ::testing::TestWithParam<TypedRow> {};

TEST_P(LayoutViewTyped, CheckedLikeTheDetailsDialogWhenTheFieldIsLeft)
{
    const TypedRow& row = GetParam();
    // Each pass builds a fresh view, so X and Y are both tried from the same start.
    for (const bool isX : {true, false}) {
        SCOPED_TRACE(isX ? "X" : "Y");
        View v(kStart);
        v.dialog.selectItem(Pioneer);
        QLineEdit* field = isX ? v.dialog.xField() : v.dialog.yField();
        QLineEdit* other = isX ? v.dialog.yField() : v.dialog.xField();
        typeInto(field, QString::fromLatin1(row.typed));
        // Leaving for the other axis's field runs the check, and processing events lets a queued
        // check finish.
        uitest::moveFocus(other);
        QCoreApplication::processEvents();
        const LayoutSlot slot = isX ? PioneerX : PioneerY;
        if (row.accepted) {
            EXPECT_TRUE(v.capture.messages.empty());
            // Only the edited slot may change, both in the record and in the field's rewritten
            // text.
            EXPECT_EQ(v.layout().bytes, with(kStart, slot, row.stored).bytes);
            EXPECT_EQ(field->text(), QString::fromLatin1(row.stored));
        } else {
            ASSERT_EQ(v.capture.messages.size(), 1u);
            EXPECT_EQ(v.capture.messages[0], tableText(MarginValueMessage));
            EXPECT_EQ(v.layout().bytes, kStart.bytes);
            // On a refusal the text stays as typed, the focus comes back, and the layout is
            // untouched.
            EXPECT_EQ(field->text(), QString::fromLatin1(row.typed));
            EXPECT_EQ(QApplication::focusWidget(), field);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutView, LayoutViewTyped, ::testing::ValuesIn(kTypedRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The same checks for a distance typed in millimetres: the nearest
// hundredth of an inch, within the same limits.
const TypedRow kMillimetreRows[] = {
    {"Tenths", "7.6", true, "0.30"},
    {"DecimalComma", "101,6", true, "4.00"},
    {"WholeMillimetres", " 15 ", true, "0.59"},
    {"OnlyBlanks", "  ", true, "0.00"},
    {"TheLargestValue", "253.7", true, "9.99"},
    {"BeyondTheLargestValue", "254", false, nullptr},
    {"TwoSeparators", "1.2,3", false, nullptr},
    {"Sign", "-3", false, nullptr},
    {"WithItsUnit", "7mm", false, nullptr},
};

// Worked values: 7.6 / 25.4 = 0.299 gives 0.30, 15 / 25.4 = 0.591 gives 0.59, and 253.7 / 25.4 =
// 9.988 gives 9.99. By contrast, 254 gives 10.00, which is past the limit, so it is refused.
// Unlike the inch fields, a comma separator is accepted here.
class LayoutViewTypedMillimetres : public ::testing::TestWithParam<TypedRow> {};

TEST_P(LayoutViewTypedMillimetres, BecomeTheNearestHundredthOfAnInch)
{
    const TypedRow& row = GetParam();
    for (const bool isX : {true, false}) {
        SCOPED_TRACE(isX ? "X" : "Y");
        View v(kStart);
        v.dialog.selectItem(Pioneer);
        QLineEdit* field = isX ? v.dialog.xMillimetres() : v.dialog.yMillimetres();
        typeInto(field, QString::fromLatin1(row.typed));
        // The focus moves to the item box, off both the inch and the millimetre fields.
        uitest::moveFocus(v.dialog.itemBox());
        QCoreApplication::processEvents();
        const LayoutSlot slot = isX ? PioneerX : PioneerY;
        if (row.accepted) {
            EXPECT_TRUE(v.capture.messages.empty());
            EXPECT_EQ(v.layout().bytes, with(kStart, slot, row.stored).bytes);
            // An accepted millimetre value appears in the same axis's inch field, with two
            // decimals.
            EXPECT_EQ((isX ? v.dialog.xField() : v.dialog.yField())->text(), QString::fromLatin1(row.stored));
        } else {
            ASSERT_EQ(v.capture.messages.size(), 1u);
            // Refusals here use a program text, not the string table's margin message.
            EXPECT_EQ(v.capture.messages[0], QString::fromUtf8(programText(ProgramText::LayoutViewMillimetreMessage)));
            EXPECT_EQ(v.layout().bytes, kStart.bytes);
            EXPECT_EQ(field->text(), QString::fromLatin1(row.typed));
            EXPECT_EQ(QApplication::focusWidget(), field);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutView, LayoutViewTypedMillimetres, ::testing::ValuesIn(kMillimetreRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutViewMillimetres, EveryShownValueReadsBackAsTheSameHundredth)
{
    // Round trip for every hundredth from zero to the maximum: its one-decimal millimetre text
    // must read back as exactly the same hundredth, so showing a value and leaving its field never
    // moves it.
    for (int h = 0; h <= kLayoutMaxHundredths; ++h) {
        int back = -1;
        ASSERT_TRUE(millimetresToHundredths(millimetresText(h), back)) << h;
        ASSERT_EQ(back, h) << millimetresText(h);
    }
}

TEST(LayoutViewTyping, EnterTakesTheValueAndKeepsTheDialogOpen)
{
    View v(kStart);
    v.dialog.selectItem(Mobile);
    // A single digit means whole inches: "2" becomes 2.00, which is 50.8 mm.
    typeInto(v.dialog.xField(), QStringLiteral("2"));
    // Return commits the value here without closing the view, and the focus stays in the field.
    QTest::keyClick(v.dialog.xField(), Qt::Key_Return);
    EXPECT_TRUE(v.dialog.isVisible());
    EXPECT_EQ(v.layout().value(MobileX), "2.00");
    EXPECT_EQ(v.dialog.xMillimetres()->text(), QStringLiteral("50.8"));
    EXPECT_EQ(QApplication::focusWidget(), v.dialog.xField());
}

TEST(LayoutViewTyping, AValueTypedForOneItemStaysWithItWhenAnotherIsPicked)
{
    View v(kStart);
    v.dialog.selectItem(Elder);
    typeInto(v.dialog.yField(), QStringLiteral("9"));
    // A click on another item takes the focus and the selection at once.
    QTest::mouseClick(v.canvas(), Qt::LeftButton, {}, v.canvas()->itemRect(Name).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(v.layout().bytes, with(kStart, ElderY, "9.00").bytes);
    EXPECT_EQ(v.dialog.selectedItem(), Name);
}

TEST(LayoutViewTyping, TheAnointedMarksYIsTheBaptismLineAndCannotBeTyped)
{
    View v(kStart);
    v.dialog.selectItem(Anointed);
    // The field shows the baptism line's Y, 0.81, and is read-only.
    EXPECT_TRUE(v.dialog.yField()->isReadOnly());
    EXPECT_EQ(v.dialog.yField()->text(), QStringLiteral("0.81"));
}

TEST(LayoutViewOk, ChecksAFieldNotYetLeftAndStaysOpenOnARefusal)
{
    View v(kStart);
    v.dialog.selectItem(Name);
    typeInto(v.dialog.xField(), QStringLiteral("12.5"));
    // OK first checks the field that still has the focus; a refused value keeps the view open,
    // with result 0 and one message.
    v.dialog.okButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.dialog.isVisible());
    EXPECT_EQ(v.dialog.result(), 0);
    ASSERT_EQ(v.capture.messages.size(), 1u);

    typeInto(v.dialog.xField(), QStringLiteral("1.5"));
    v.dialog.okButton()->click();
    // With a valid value, OK accepts, stores it as "1.50" and adds no message.
    EXPECT_EQ(v.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(v.layout().bytes, with(kStart, NameX, "1.50").bytes);
    EXPECT_EQ(v.capture.messages.size(), 1u);
}

// ---- keyboard and screen readers ----

TEST(LayoutViewAccess, TabWalksTheItemsAndTheCanvasSaysWhichAndWhere)
{
    View v(kStart);
    const QStringList names = CLayoutViewDlg::itemNames();
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(v.canvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    EXPECT_TRUE(canvas->state().focusable);
    // The accessible name gives the item and both positions in inches and millimetres: 0.30 in is
    // 7.62 mm, shown as 7.6, and 0.22 in is 5.588 mm, shown as 5.6.
    EXPECT_EQ(canvas->text(QAccessible::Name), QStringLiteral("Nom : X 0.30 po (7.6 mm), Y 0.22 po (5.6 mm)"));
    EXPECT_FALSE(canvas->text(QAccessible::Description).isEmpty());
    QTest::keyClick(v.canvas(), Qt::Key_Tab);
    // Tab on the canvas selects the next item, and the item list follows.
    EXPECT_EQ(v.dialog.selectedItem(), Address);
    EXPECT_EQ(v.dialog.itemBox()->currentText(), names[Address]);
    EXPECT_EQ(canvas->text(QAccessible::Name), QStringLiteral("Adresse : X 0.60 po (15.2 mm), Y 0.38 po (9.7 mm)"));
    v.key(Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down moves Y by a tenth, from 0.38 to 0.48 (12.192 mm, shown as 12.2), and the
    // accessible name follows at once.
    EXPECT_EQ(canvas->text(QAccessible::Name), QStringLiteral("Adresse : X 0.60 po (15.2 mm), Y 0.48 po (12.2 mm)"));

    // Shift+Tab walks back; past the last item Tab leaves the canvas.
    QTest::keyClick(v.canvas(), Qt::Key_Backtab);
    // Shift+Tab from Address goes back to Name.
    EXPECT_EQ(v.dialog.selectedItem(), Name);
    v.dialog.selectItem(Remarks);
    QTest::keyClick(v.canvas(), Qt::Key_Tab);
    // Tab on Remarks, the last item, moves the focus to the item list instead of wrapping around.
    EXPECT_EQ(QApplication::focusWidget(), v.dialog.itemBox());
    // The item list picks the canvas's item too.
    v.dialog.itemBox()->setCurrentIndex(Videos);
    EXPECT_EQ(v.dialog.selectedItem(), Videos);
}

TEST(LayoutViewAccess, EveryControlHasANameAndEveryItemABox)
{
    View v(kStart);
    for (QWidget* widget : v.dialog.findChildren<QWidget*>()) {
        // Skips widgets that cannot take the focus, hidden ones, and labels, which name other
        // controls rather than needing a name themselves.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() || qobject_cast<QLabel*>(widget))
            continue;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(access, nullptr);
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty()) << widget->metaObject()->className();
    }
    // Every item needs a non-empty box; otherwise it could not be clicked or dragged.
    for (int item = 0; item < kLayoutViewItemCount; ++item)
        EXPECT_FALSE(v.canvas()->itemRect(item).isEmpty()) << item;
}

TEST(LayoutViewScale, TheCardIsDrawnAtTheScreensResolution)
{
    View v(kStart);
    // 0.30 inch from the margin at 100 pixels per inch, and twice that at 200.
    const int at100 = v.canvas()->itemRect(Name).left();
    const int male100 = v.canvas()->itemRect(Male).left();
    v.canvas()->setPixelsPerInch(200.0);
    const int at200 = v.canvas()->itemRect(Name).left();
    const int male200 = v.canvas()->itemRect(Male).left();
    // Male's left edge is at 5.40 in and Name's at 0.30 in; the 5.10 in between is 510 px at 100
    // per inch and 1020 px at 200, with one pixel of rounding allowed.
    EXPECT_NEAR(male100 - at100, 510, 1); // (5.40 - 0.30) inches
    EXPECT_NEAR(male200 - at200, 1020, 1);
}

// ---- from the card window ----

// A congregation with one publisher whose every header item prints, and a
// layout file whose bytes the dialogs must carry through untouched.
struct LayoutWindow : uitest::WindowFixture {
    // The layout file's bytes as written before the window opens, to compare with after it closes.
    std::string fileBefore;

    LayoutWindow()
    {
        congregation.groupCount = 1;
        auto anne = uitest::person("Anne", "Dupont", 101, 1);
        anne.address = "3 rue des Lilas";
        anne.homePhone = "01 23 45 67 89";
        anne.birthDate = "04121970";
        anne.baptismDate = "06201988";
        anne.personFlags = 0x40 | 2;
        anne.setHours(10, 0, 12, 2);
        congregation.publishers = {anne};
        // The file gets the marked layout, so its reserved slots and the bytes after a NUL show
        // whether the whole record is carried through.
        const CardLayout layout = markedLayout();
        fileBefore.assign(layout.bytes.begin(), layout.bytes.end());
        writeBytes(dir / "cplot.dat", fileBefore);
    }
    std::string layoutFile() const { return readBytes(dir / "cplot.dat"); }
};

TEST(LayoutViewWindow, OkGivesTheFileTheDetailsDialogWouldGiveItForTheSameValues)
{
    LayoutWindow f;
    bool ran = false;
    // Replaces the view's own run: the lambda drives the view, and its return value is what the
    // window receives as the dialog's result.
    f.config.runLayoutView = [&](CLayoutViewDlg& view) {
        ran = true;
        view.canvas()->setPixelsPerInch(100.0);
        EXPECT_TRUE(uitest::showActive(view));
        view.canvas()->setFocus(Qt::OtherFocusReason);
        // The name by the keys, the date of birth by a drag, the remarks'
        // column typed.
        view.selectItem(Name);
        // Shift+Right and Down move the name from 0.30, 0.22 to 0.40, 0.23.
        QTest::keyClick(view.canvas(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view.canvas(), Qt::Key_Down);
        const QPoint start = view.canvas()->itemRect(BirthDate).center();
        QTest::mousePress(view.canvas(), Qt::LeftButton, {}, start);
        // At 100 pixels per inch, 15 left and 7 down move the birth date by -0.15 and +0.07, to
        // 4.25 and 0.64.
        QTest::mouseMove(view.canvas(), start + QPoint(-15, 7));
        QTest::mouseRelease(view.canvas(), Qt::LeftButton, {}, start + QPoint(-15, 7));
        view.selectItem(Remarks);
        // "385" is read as 3.85 inches for the remarks column.
        typeInto(view.xField(), QStringLiteral("385"));
        view.okButton()->click();
        return view.result();
    };
    CPublisherCardDlg& w = f.open();
    w.runSystemCommand(CPublisherCardDlg::kLayoutViewCommand);
    ASSERT_TRUE(ran);
    // As after Options: held by the window, written when it closes.
    EXPECT_EQ(f.layoutFile(), f.fileBefore);
    f.click(CPublisherCardDlg::IdClose);

    // The same values typed into the details dialog, on the same layout.
    MessageCapture capture;
    CLayoutDetailsDlg details;
    details.setLayout(markedLayout());
    details.create();
    ASSERT_TRUE(uitest::showActive(details));
    const auto type
        = [&](int id, const char* value) { typeInto(details.controlAs<QLineEdit>(id), QString::fromLatin1(value)); };
    // Types the values the view produced above, so the two dialogs' records can be compared byte
    // for byte.
    type(CLayoutDetailsDlg::IdFirstX + 0, "0.40");
    type(CLayoutDetailsDlg::IdFirstY + 0, "0.23");
    type(CLayoutDetailsDlg::IdFirstX + 4, "4.25");
    type(CLayoutDetailsDlg::IdFirstY + 4, "0.64");
    type(CLayoutDetailsDlg::IdFirstColumn + 6, "3.85");
    QTest::mouseClick(details.control(kIdOk), Qt::LeftButton);
    ASSERT_EQ(details.endResult(), kIdOk);
    EXPECT_TRUE(capture.messages.empty());

    const CardLayout& expected = details.layout();
    // The file written on close must equal the details dialog's record and differ from the file
    // before.
    EXPECT_EQ(f.layoutFile(), std::string(expected.bytes.begin(), expected.bytes.end()));
    EXPECT_NE(f.layoutFile(), f.fileBefore);
}

TEST(LayoutViewWindow, CancelWritesNothing)
{
    LayoutWindow f;
    f.config.runLayoutView = [&](CLayoutViewDlg& view) {
        EXPECT_TRUE(uitest::showActive(view));
        view.canvas()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view.canvas(), Qt::Key_Right, Qt::ShiftModifier);
        typeInto(view.yField(), QStringLiteral("1"));
        // Leaving the Y field commits "1", so the view's layout has really changed before Cancel.
        uitest::moveFocus(view.canvas());
        EXPECT_NE(view.layout(), markedLayout());
        view.cancelButton()->click();
        return view.result();
    };
    CPublisherCardDlg& w = f.open();
    w.runSystemCommand(CPublisherCardDlg::kLayoutViewCommand);
    // After Cancel the session keeps the layout from the file and records no settings change.
    EXPECT_EQ(w.session().layout(), markedLayout());
    EXPECT_FALSE(w.session().settingsChanged());
    f.click(CPublisherCardDlg::IdClose);
    EXPECT_EQ(f.layoutFile(), f.fileBefore);
    // No profile file is created either.
    EXPECT_FALSE(std::filesystem::exists(f.config.profilePath));
}

TEST(LayoutViewWindow, ShowsThePublishersDataWhereItPrints)
{
    LayoutWindow f;
    f.config.runLayoutView = [&](CLayoutViewDlg& view) {
        view.canvas()->setPixelsPerInch(100.0);
        // Her address starts at addressX and her female mark is there,
        // the male mark only as a placeholder: boxes of different widths.
        const QRect address = view.canvas()->itemRect(Address);
        const QRect name = view.canvas()->itemRect(Name);
        // Address X 0.60 minus name X 0.30 is 30 px at 100 pixels per inch.
        EXPECT_NEAR(address.left() - name.left(), 30, 1); // 0.60 - 0.30 inch
        // The address box holds the publisher's address text while the female box holds a single
        // mark, so their widths differ greatly.
        EXPECT_GT(address.width(), view.canvas()->itemRect(Female).width() * 5);
        // The note about the full card stays hidden while the full card is off.
        EXPECT_FALSE(view.fullCardNote()->isVisibleTo(&view));
        return static_cast<int>(QDialog::Rejected);
    };
    f.open().runSystemCommand(CPublisherCardDlg::kLayoutViewCommand);
}

TEST(LayoutViewWindow, SaysWhatTheCompleteCardLeavesUnused)
{
    LayoutWindow f;
    bool noted = false;
    f.config.runLayoutView = [&](CLayoutViewDlg& view) {
        noted = view.fullCardNote()->isVisibleTo(&view);
        return static_cast<int>(QDialog::Rejected);
    };
    CPublisherCardDlg& w = f.open();
    // Turning on the full card before opening the view makes the view show its note about what the
    // full card leaves unused.
    f.click(CPublisherCardDlg::IdFullCard);
    ASSERT_TRUE(w.session().fullCard());
    w.runSystemCommand(CPublisherCardDlg::kLayoutViewCommand);
    EXPECT_TRUE(noted);
}

} // namespace
} // namespace quorvel
