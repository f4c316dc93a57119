// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriving.h"

#include "app/StringTable.h"
#include "ui/CLayoutDetailsDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quorvel {
namespace {

using Id = CLayoutDetailsDlg::ControlId;
using uitest::MessageCapture;
using uitest::moveFocus;
using uitest::typeInto;

// Looks up a string-table entry by id and decodes it as UTF-8, so expectations follow the table
// rather than copies of its text.
QString text(int id) { return QString::fromUtf8(loadString(id)); }

// A different value in every slot that a field shows, and bytes in the
// reserved slots, so that a field bound to the wrong slot or a record not
// copied whole shows.
CardLayout distinctLayout()
{
    // Starts from a default-constructed layout, and only the slots bound to a field plus the two
    // reserved slots set below get values.
    CardLayout layout;
    for (int id : CLayoutDetailsDlg::fieldIds()) {
        const int slot = CLayoutDetailsDlg::fieldSlot(id);
        // Each field's slot gives a different hundredths count: slot 3 gives 121 and slot 20 gives
        // 240. Two fields bound to one slot, or swapped slots, therefore cannot both match.
        const int hundredths = 100 + 7 * slot;
        char value[16];
        // Splits the hundredths into whole inches and two-digit hundredths: 121 prints as "1.21"
        // and 107 as "1.07", the same form the dialog writes back.
        std::snprintf(value, sizeof value, "%d.%02d", hundredths / 100, hundredths % 100);
        layout.setValue(slot, value);
    }
    // Slots 30 and 49 are bound to no field, so their values survive only if OK copies the whole
    // record.
    layout.setValue(30, "spare");
    layout.setValue(49, "end");
    return layout;
}

// The text a field should show for a layout: the raw slot bytes up to their end, read as Latin-1
// with no reformatting.
QString shown(const CardLayout& layout, int id)
{
    return QString::fromLatin1(std::string(layout.value(CLayoutDetailsDlg::fieldSlot(id))));
}

// The dialog opened on a layout, shown and active, its messages captured.
struct Details {
    // Declared before the dialog so it already captures while the dialog is built and created, and
    // it outlives the dialog.
    MessageCapture capture;
    CLayoutDetailsDlg dialog;

    explicit Details(const CardLayout& layout, int version = 0)
    {
        // Layout and card version are set before create(), which the test expects to fill the
        // fields and captions from them.
        dialog.setLayout(layout);
        dialog.setCardVersion(version);
        dialog.create();
        EXPECT_TRUE(uitest::showActive(dialog));
    }
    QLineEdit* field(int id) const { return dialog.controlAs<QLineEdit>(id); }
    QString fieldText(int id) const { return dialog.controlText(id); }
    // The application-wide focus widget, so focus that moved out of the dialog is seen too.
    QWidget* focus() const { return QApplication::focusWidget(); }
    const std::vector<QString>& messages() const { return capture.messages; }
    // A real mouse click, so the edited field loses the focus the way it does for a user.
    void click(int id) { QTest::mouseClick(dialog.control(id), Qt::LeftButton); }
};

TEST(LayoutDetailsOpening, RelabelsTheColumnsAndShowsEveryValue)
{
    const CardLayout layout = distinctLayout();
    Details d(layout);
    // The first two captions come from the string table and the next two are fixed French text;
    // the fifth caption and the hidden column are not shown, but the remarks column is.
    EXPECT_EQ(d.dialog.controlText(Id::IdLabelPlacements), text(PlacementsCaption));
    EXPECT_EQ(d.dialog.controlText(Id::IdLabelVideos), text(VideoShowingsCaption));
    EXPECT_EQ(d.dialog.controlText(Id::IdLabelColumn3), QStringLiteral("Nouvelles Visites"));
    EXPECT_EQ(d.dialog.controlText(Id::IdLabelColumn4), QStringLiteral("Études Bibliques"));
    EXPECT_FALSE(d.dialog.isControlShown(Id::IdLabelColumn5));
    EXPECT_FALSE(d.dialog.isControlShown(Id::IdHiddenColumn));
    EXPECT_TRUE(d.dialog.isControlShown(Id::IdRemarksColumn));

    // Guards the loop below, which would pass with a shorter field list while leaving fields
    // unchecked.
    ASSERT_EQ(CLayoutDetailsDlg::fieldIds().size(), 33u);
    for (int id : CLayoutDetailsDlg::fieldIds())
        EXPECT_EQ(d.fieldText(id), shown(layout, id)) << id;
    // Spot checks of the binding itself: X and Y of one item, the body, a column.
    EXPECT_EQ(CLayoutDetailsDlg::fieldSlot(1035), LayoutSlot::BirthDateX);
    // 1035 and 1047 are twelve ids apart: the X and Y of the birth-date item.
    EXPECT_EQ(CLayoutDetailsDlg::fieldSlot(1047), LayoutSlot::BirthDateY);
    EXPECT_EQ(CLayoutDetailsDlg::fieldSlot(1067), LayoutSlot::BodyHeight);
    EXPECT_EQ(CLayoutDetailsDlg::fieldSlot(1073), columnX(5));
    // The first field, 1031, holds the focus when the dialog opens.
    EXPECT_EQ(d.focus(), d.field(1031));
}

struct VersionRow {
    int version;
    QString title;
    QString reset;
};
// Gives gtest a short readable name for a row instead of a dump of its bytes.
void PrintTo(const VersionRow& row, std::ostream* out) { *out << "Version" << row.version; }

class LayoutDetailsOfVersion : public ::testing::TestWithParam<VersionRow> {};

TEST_P(LayoutDetailsOfVersion, TitleAndResetButtonNameTheCardVersion)
{
    const VersionRow& c = GetParam();
    // The version passed to the dialog picks the form text that ends both the title and the reset
    // label; the two rows cover versions 0 and 2.
    Details d(distinctLayout(), c.version);
    EXPECT_EQ(d.dialog.windowTitle(), c.title);
    EXPECT_EQ(d.dialog.controlText(Id::IdReset), c.reset);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, LayoutDetailsOfVersion,
    ::testing::Values(VersionRow{0, QStringLiteral("Détails de la mise ne page - S-21-F  10/15"),
                                 QStringLiteral("Retour aux valeurs par défaut - S-21-F  10/15")},
                      VersionRow{2, QStringLiteral("Détails de la mise ne page - S-21-F  4/05  Imprimé au Canada"),
                                 QStringLiteral("Retour aux valeurs par défaut - S-21-F  4/05  Imprimé au Canada")}),
    [](const auto& row) { return "Version" + std::to_string(row.param.version); });

// ---- checks when a field is left ----

TEST(LayoutDetailsValidation, CheckRunsOnceTheFocusIsInTheNextField)
{
    Details d(distinctLayout());
    typeInto(d.field(1035), QStringLiteral("1.5"));
    // Moved without letting events run, so the check queued by leaving 1035 has not yet run when
    // the next lines look.
    moveFocus(d.field(1036), false);
    EXPECT_EQ(d.focus(), d.field(1036));
    EXPECT_EQ(d.fieldText(1035), QStringLiteral("1.5")); // not yet: the check is on its way
    QCoreApplication::processEvents();
    // Once events run, the check rewrites "1.5" with two decimals and leaves the focus where the
    // user put it.
    EXPECT_EQ(d.fieldText(1035), QStringLiteral("1.50"));
    EXPECT_EQ(d.focus(), d.field(1036));
    EXPECT_TRUE(d.messages().empty());
}

TEST(LayoutDetailsValidation, EveryVisibleFieldIsCheckedTheRemarksColumnToo)
{
    Details d(distinctLayout());
    const std::vector<int>& ids = CLayoutDetailsDlg::fieldIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        // The hidden column's field is not shown, so it cannot take typed text or the focus.
        if (id == Id::IdHiddenColumn)
            continue;
        SCOPED_TRACE(id);
        // Blanks around a single digit are trimmed and the digit is read as whole inches, so " 5 "
        // becomes "5.00".
        typeInto(d.field(id), QStringLiteral(" 5 "));
        // The focus must go to some other field for this one to be left; 1031 itself goes to 1043
        // instead.
        moveFocus(d.field(id == 1031 ? 1043 : 1031));
        EXPECT_EQ(d.fieldText(id), QStringLiteral("5.00"));
    }
    EXPECT_TRUE(d.messages().empty());
}

TEST(LayoutDetailsValidation, RefusalKeepsTheTextAndTakesTheFocusBack)
{
    Details d(distinctLayout());
    typeInto(d.field(1040), QStringLiteral("12.5"));
    moveFocus(d.field(1041));
    ASSERT_EQ(d.messages().size(), 1u);
    // A refused value raises the margin-value message from the string table, keeps the typed text
    // and takes the focus back.
    EXPECT_EQ(d.messages()[0], text(MarginValueMessage));
    EXPECT_EQ(d.fieldText(1040), QStringLiteral("12.5"));
    EXPECT_EQ(d.focus(), d.field(1040));

    // Leaving it again checks it again; a corrected value passes.
    moveFocus(d.field(1041));
    // Each time the still-invalid field is left, a fresh message is shown.
    EXPECT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.focus(), d.field(1040));
    // A leading point reads as zero inches, so ".88" is stored as "0.88".
    typeInto(d.field(1040), QStringLiteral(".88"));
    moveFocus(d.field(1041));
    EXPECT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.fieldText(1040), QStringLiteral("0.88"));
    EXPECT_EQ(d.focus(), d.field(1041));
}

TEST(LayoutDetailsValidation, ACheckArrivingAfterCancelDoesNothing)
{
    const CardLayout layout = distinctLayout();
    Details d(layout);
    typeInto(d.field(1031), QStringLiteral("12.5"));
    // Clicking Cancel takes the focus from 1031 and so queues its check, but the dialog ends
    // before that check runs.
    d.click(kIdCancel);
    ASSERT_TRUE(d.dialog.hasEnded());
    QCoreApplication::processEvents();
    EXPECT_EQ(d.dialog.endResult(), kIdCancel);
    // The late check shows no message for "12.5", and the layout stays the one given.
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.dialog.layout(), layout);
}

// ---- OK and reset ----

TEST(LayoutDetailsOK, ReadsEveryFieldBackSevenCharactersAtMost)
{
    CardLayout layout = distinctLayout();
    // This column's field is never edited or left, so its text goes back unchanged rather than
    // rewritten with two decimals.
    layout.setValue(columnX(5), "3.5"); // not in normal form: kept as it is
    Details d(layout);
    // Ten characters are typed, and OK keeps only the first seven, "1.23456", without rounding.
    typeInto(d.field(1035), QStringLiteral("1.23456789"));
    typeInto(d.field(1066), QStringLiteral("1.4"));
    // Leaving 1066 checks it and turns "1.4" into "1.40" before OK reads the fields.
    moveFocus(d.field(1031));
    d.click(kIdOk);
    ASSERT_TRUE(d.dialog.hasEnded());
    EXPECT_EQ(d.dialog.endResult(), kIdOk);

    // The whole record is compared, so only the two edited slots may differ; the reserved slots 30
    // and 49 must match too.
    CardLayout expected = layout;
    expected.setValue(LayoutSlot::BirthDateX, "1.23456");
    expected.setValue(LayoutSlot::BodyTop, "1.40");
    EXPECT_EQ(d.dialog.layout().value(LayoutSlot::BirthDateX), "1.23456");
    EXPECT_EQ(d.dialog.layout().value(columnX(5)), "3.5");
    EXPECT_EQ(d.dialog.layout(), expected); // every other byte, reserved ones too
    EXPECT_TRUE(d.messages().empty());
}

TEST(LayoutDetailsOK, AFieldEditedJustBeforeOKIsCheckedFirst)
{
    // Enter in a field ends the dialog without the field losing the focus.
    {
        Details d(distinctLayout());
        typeInto(d.field(1067), QStringLiteral("2.1"));
        // Return ends the dialog while the value is still in the field; it is checked and
        // rewritten before the layout is read.
        QTest::keyClick(d.field(1067), Qt::Key_Return);
        ASSERT_TRUE(d.dialog.hasEnded());
        EXPECT_EQ(d.dialog.layout().value(LayoutSlot::BodyHeight), "2.10");
    }
    // A refused value keeps the dialog open on that field, with one message
    // although the click on OK also took the focus from the field.
    {
        const CardLayout layout = distinctLayout();
        Details d(layout);
        // A comma is not accepted as the decimal separator in this dialog.
        typeInto(d.field(1050), QStringLiteral("1,25"));
        d.click(kIdOk);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.dialog.hasEnded());
        // The click on OK both takes the focus and asks the dialog to end, yet only one message is
        // shown.
        EXPECT_EQ(d.messages().size(), 1u);
        EXPECT_EQ(d.focus(), d.field(1050));
        EXPECT_EQ(d.fieldText(1050), QStringLiteral("1,25"));
        // A refused OK leaves the dialog's layout exactly as given.
        EXPECT_EQ(d.dialog.layout(), layout);
    }
}

struct ResetRow {
    const char* name;
    int version;
};
void PrintTo(const ResetRow& row, std::ostream* out) { *out << row.name; }

// One row for each card version whose defaults the reset loads.
const ResetRow kResetRows[] = {
    {"Version0", 0},
    {"Version2", 2},
};

class LayoutDetailsResetTo : public ::testing::TestWithParam<ResetRow> {};

TEST_P(LayoutDetailsResetTo, LoadsTheVersionsDefaultsAndStaysOpen)
{
    const int version = GetParam().version;
    CardLayout defaults;
    // The defaults are loaded separately, to compare with what the reset puts in the fields.
    loadLayoutDefaults(defaults, version);
    Details d(distinctLayout(), version);
    // Reset fills the fields from the version's defaults without ending the dialog, and OK then
    // returns exactly those defaults.
    d.click(Id::IdReset);
    EXPECT_FALSE(d.dialog.hasEnded());
    for (int id : CLayoutDetailsDlg::fieldIds())
        EXPECT_EQ(d.fieldText(id), shown(defaults, id)) << id;
    d.click(kIdOk);
    EXPECT_EQ(d.dialog.layout(), defaults);
}

INSTANTIATE_TEST_SUITE_P(LayoutDetailsReset, LayoutDetailsResetTo, ::testing::ValuesIn(kResetRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
