// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriving.h"
#include "WindowFixture.h"

#include "toolkit/CPreviewPanel.h"
#include "toolkit/CSpinButton.h"
#include "ui/CAboutDlg.h"
#include "ui/CBodyPreview.h"
#include "ui/CHeaderPreview.h"
#include "ui/CLayoutDetailsDlg.h"
#include "ui/COptionsDlg.h"
#include "ui/CPasswordDlg.h"
#include "ui/TrueSize.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using uitest::WindowFixture;
using Id = CPublisherCardDlg::ControlId;
using quorvel::testing::person;

// Looks up the object's interface in Qt's accessibility registry; nameOf reads its Name text, what
// a screen reader speaks for the control.
QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString nameOf(QObject* object) { return accessible(object)->text(QAccessible::Name); }

// Every control a keyboard user can reach, and the two previews, with the
// name a screen reader would say; unnamed ones collected by object name.
QStringList unnamedControls(QWidget& window)
{
    QStringList unnamed;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // isHidden is true only for widgets hidden explicitly, so the controls of a dialog created
        // but never shown still count.
        const bool reachable = (child->focusPolicy() & Qt::TabFocus) && !child->isHidden();
        // Preview panels are checked even though the keyboard cannot reach them.
        if (!reachable && !qobject_cast<CPreviewPanel*>(child))
            continue;
        // A name made only of blanks counts as missing.
        if (nameOf(child).trimmed().isEmpty())
            unnamed << child->objectName() + QLatin1Char(' ') + QLatin1String(child->metaObject()->className());
    }
    return unnamed;
}

// Two publishers with different figures in September (both year slots, so
// the service year's parity does not matter) and different addresses.
struct TwoPublishers : WindowFixture {
    // Jean and Marie get different hours and only Marie gets Bible studies, so every card cell
    // tested below differs between them.
    TwoPublishers()
    {
        auto jean = person("Jean", "Dupont", 101);
        jean.address = "12 rue des Lilas";
        // Raw flag bits; the header test expects "Homme" and "Ancien: X" for Jean and "Femme" for
        // Marie.
        jean.personFlags = 0x20 | 2; // male elder
        auto marie = person("Marie", "Leroy", 102);
        marie.address = "3 place du Port";
        marie.personFlags = 0x40;
        for (int slot = 0; slot < 2; ++slot) {
            jean.setHours(8, slot, 12, 0);
            marie.setHours(8, slot, 7, 2);
            marie.setBibleStudies(8, slot, 2);
        }
        congregation.publishers = {jean, marie};
    }
};

// ---- names ----

TEST(ScreenReader, EveryReachableControlOfTheWindowAndBothPreviewsHaveAName)
{
    TwoPublishers f;
    CPublisherCardDlg& w = f.open();
    // Painting first gives the previews content to be named.
    f.paint();
    EXPECT_EQ(unnamedControls(w), QStringList());
    EXPECT_EQ(nameOf(w.listBox()), QStringLiteral("Proclamateurs"));
    EXPECT_EQ(nameOf(w.headerPreview()), QStringLiteral("En-tête de la fiche"));
    EXPECT_EQ(nameOf(w.bodyPreview()), QStringLiteral("Données mensuelles de la fiche"));
    // The previews are disabled only against clicks: not "unavailable".
    EXPECT_FALSE(accessible(w.bodyPreview())->state().disabled);
    // The monthly preview is exposed as a table, which the cell checks further down rely on.
    EXPECT_EQ(accessible(w.bodyPreview())->role(), QAccessible::Table);
}

TEST(ScreenReader, MonthBoxesAreNamedByTheirMonthAndTheTotalsBoxTotal)
{
    TwoPublishers f;
    CPublisherCardDlg& w = f.open();
    const char* const months[] = {"septembre", "octobre", "novembre", "décembre", "janvier", "février",
                                  "mars",      "avril",   "mai",      "juin",     "juillet", "août"};
    // Month controls have consecutive ids from IdFirstMonth, row 0 being September.
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(nameOf(w.control(Id::IdFirstMonth + row)), QString::fromUtf8(months[row])) << row;
    EXPECT_EQ(nameOf(w.control(Id::IdTotals)), QStringLiteral("Total"));
}

TEST(ScreenReader, OptionsDialogTheFieldsTheSpinButtonsAndTheVersionList)
{
    uitest::MessageCapture capture;
    COptionsDlg dialog;
    dialog.create();
    ASSERT_TRUE(uitest::showActive(dialog));
    // With an empty title bar, the dialog's accessible name must come from something other than
    // its title.
    EXPECT_EQ(dialog.windowTitle(), QString()) << "the title bar stays blank";
    EXPECT_EQ(nameOf(&dialog), QStringLiteral("Options"));
    EXPECT_EQ(unnamedControls(dialog), QStringList());

    struct Named {
        int id;
        const char* name;
    };
    // Expected names: the margin fields carry their label's text, the spin buttons and the version
    // list a descriptive name.
    const Named named[] = {
        {COptionsDlg::IdTopMargin, "du haut:"},
        {COptionsDlg::IdLeftMargin, "de gauche:"},
        {COptionsDlg::IdTopSpin, "Haut du texte"},
        {COptionsDlg::IdHeightSpin, "Hauteur du texte"},
        {COptionsDlg::IdCardVersion, "Version de la fiche"},
    };
    for (const Named& n : named)
        EXPECT_EQ(nameOf(dialog.control(n.id)), QString::fromUtf8(n.name)) << n.id;

    // The margin fields are tied to their labels, as a reader follows them.
    for (int id : {COptionsDlg::IdTopMargin, COptionsDlg::IdLeftMargin}) {
        // Exactly one labelling relation per field; the first of the pair is the label's own
        // interface.
        const auto labels = accessible(dialog.control(id))->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << id;
        EXPECT_EQ(labels.first().first->text(QAccessible::Name),
                  QString::fromUtf8(id == COptionsDlg::IdTopMargin ? "du haut:" : "de gauche:"));
    }

    // A spin button is one control with a value: the text its display shows.
    QAccessibleInterface* spin = accessible(dialog.control(COptionsDlg::IdTopSpin));
    EXPECT_EQ(spin->role(), QAccessible::SpinBox);
    // No children: the arrows and the display are not separate elements for a reader.
    EXPECT_EQ(spin->childCount(), 0);
    // The value spoken is the buddy label's text, so reader and screen agree.
    EXPECT_EQ(spin->text(QAccessible::Value), qobject_cast<QLabel*>(dialog.spinBuddy(COptionsDlg::IdTopSpin))->text());
    ASSERT_NE(spin->valueInterface(), nullptr);
    // The range a reader reports matches the dialog's bounds for the top position.
    EXPECT_EQ(spin->valueInterface()->minimumValue().toInt(), COptionsDlg::kTopLower);
    EXPECT_EQ(spin->valueInterface()->maximumValue().toInt(), COptionsDlg::kTopUpper);
}

TEST(ScreenReader, EveryReachableControlOfTheOtherDialogsHasAName)
{
    uitest::MessageCapture capture;
    // These dialogs are created but not shown; unnamedControls still finds their controls.
    CLayoutDetailsDlg details;
    details.create();
    EXPECT_EQ(unnamedControls(details), QStringList()) << "layout details";
    // Two fields a row: the row's label and the column's letter.
    EXPECT_EQ(nameOf(details.control(CLayoutDetailsDlg::IdFirstX)), QStringLiteral("Nom X"));
    EXPECT_EQ(nameOf(details.control(CLayoutDetailsDlg::IdFirstY)), QStringLiteral("Nom Y"));
    CPasswordDlg password;
    password.create();
    EXPECT_EQ(unnamedControls(password), QStringList()) << "password";
    CAboutDlg about;
    about.create();
    EXPECT_EQ(unnamedControls(about), QStringList()) << "about";
}

// ---- what the previews say ----

struct PublisherRow {
    // listRow is the row clicked in the list; the strings are the expected header lines and
    // September cells, an empty string meaning a blank cell.
    int listRow;
    const char* lastName;
    const char* address;
    const char* septemberHours;
    const char* septemberStudies;
    const char* sex;
};

TEST(ScreenReader, PreviewsTellTheCardOfEachPublisher)
{
    TwoPublishers f;
    // Opened for December 2024, so January onward has not happened yet and row 4 stays blank.
    CPublisherCardDlg& w = f.open(2024, 12);
    const PublisherRow rows[] = {
        {0, "Dupont", "12 rue des Lilas", "12", "", "Homme"},
        {1, "Leroy", "3 place du Port", "7½", "2", "Femme"},
    };
    for (const PublisherRow& row : rows) {
        SCOPED_TRACE(row.lastName);
        f.clickRow(row.listRow);
        f.paint();
        QAccessibleInterface* header = accessible(w.headerPreview());
        ASSERT_NE(header->textInterface(), nullptr);
        // Reads the header's whole text, from offset 0 to its character count, and splits it into
        // lines.
        const QString text = header->textInterface()->text(0, header->textInterface()->characterCount());
        const QStringList lines = text.split(u'\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Nom: "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(row.lastName)));
        // The name read is the one the card prints.
        EXPECT_EQ(lines[0], QStringLiteral("Nom: ")
                                + QString::fromStdString(w.cardForRecord(w.session().selectedRecord()).displayName));
        EXPECT_EQ(lines[1], QString::fromUtf8(row.sex));
        EXPECT_EQ(lines[2], QStringLiteral("Adresse: ") + QString::fromUtf8(row.address));
        // Only Jean, row 0, is marked as an elder.
        EXPECT_EQ(text.contains(QStringLiteral("Ancien: X")), row.listRow == 0);

        QAccessibleInterface* body = accessible(w.bodyPreview());
        QAccessibleTableInterface* table = body->tableInterface();
        ASSERT_NE(table, nullptr);
        // Twelve months plus the total row, by six columns.
        ASSERT_EQ(table->rowCount(), 13);
        ASSERT_EQ(table->columnCount(), 6);
        EXPECT_EQ(table->rowDescription(0), QStringLiteral("Sep"));
        EXPECT_EQ(table->rowDescription(12), QStringLiteral("Total"));
        EXPECT_EQ(table->columnDescription(2), QStringLiteral("Heures"));
        EXPECT_EQ(table->columnDescription(5), QStringLiteral("Observations"));
        EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Name), QString::fromUtf8(row.septemberHours));
        EXPECT_EQ(table->cellAt(0, 4)->text(QAccessible::Name), QString::fromUtf8(row.septemberStudies));
        // The total equals September's figure because no other month holds data.
        EXPECT_EQ(table->cellAt(12, 2)->text(QAccessible::Name), QString::fromUtf8(row.septemberHours));
        EXPECT_EQ(table->cellAt(4, 2)->text(QAccessible::Name), QString()) << "January is still to come";
        // Children are numbered row by row: cell (0,2) is child 2 and cell (1,3) is 1*6+3 = 9.
        EXPECT_EQ(body->child(2), table->cellAt(0, 2));
        EXPECT_EQ(body->indexOfChild(table->cellAt(1, 3)), 9);
        // A cell's description joins its row and column headers.
        EXPECT_EQ(table->cellAt(0, 2)->text(QAccessible::Description), QStringLiteral("Sep, Heures"));
    }
}

TEST(ScreenReader, ANewSelectionIsAnnouncedWithTheNewCard)
{
    TwoPublishers f;
    CPublisherCardDlg& w = f.open();
    f.paint();
    // What each preview says at the moment it announces a change.
    QStringList headerSaid;
    QStringList bodySaid;
    QObject::connect(w.headerPreview(), &CPreviewPanel::contentAnnounced,
                     [&] { headerSaid << w.headerPreview()->contentText(); });
    QObject::connect(w.bodyPreview(), &CPreviewPanel::contentAnnounced,
                     [&] { bodySaid << w.bodyPreview()->contentTable().cells[0].value(2); });
    f.clickRow(1);
    ASSERT_FALSE(headerSaid.isEmpty());
    EXPECT_TRUE(headerSaid.last().contains(QStringLiteral("Leroy"))) << headerSaid.last().toStdString();
    ASSERT_FALSE(bodySaid.isEmpty());
    EXPECT_EQ(bodySaid.last(), QStringLiteral("7½"));
}

// ---- keyboard alone ----

TEST(KeyboardAlone, SpinButtonsTakeTheFocusAndStepByArrowAndPage)
{
    uitest::MessageCapture capture;
    OptionsValues values;
    // Layout defaults give the top spin button a starting value inside its range.
    loadLayoutDefaults(values.layout, 0);
    COptionsDlg dialog;
    dialog.setValues(values);
    dialog.create();
    ASSERT_TRUE(uitest::showActive(dialog));
    auto* spin = dialog.controlAs<CSpinButton>(COptionsDlg::IdTopSpin);
    auto* display = qobject_cast<QLabel*>(dialog.spinBuddy(COptionsDlg::IdTopSpin));
    // Tab from the date formats' group goes through the printer button to
    // the first spin button.
    dialog.control(COptionsDlg::IdPrinter)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.control(COptionsDlg::IdPrinter), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), spin);
    // The focus shows: the arrows take the highlight colour, and give it back.
    const QColor highlight = spin->palette().color(QPalette::Highlight);
    // Focus is made visible by painting the up arrow's button colour with the highlight.
    EXPECT_EQ(spin->upArrow()->palette().color(QPalette::Button), highlight);

    // Drops the decimal point from the display, so a display of "1.25" reads as 125 hundredths.
    const auto hundredths = [&] { return QString(display->text()).remove(u'.').toInt(); };
    const int start = hundredths();
    // Keeping start+1 within the upper bound stops the first Up step from being clamped.
    ASSERT_GE(start, COptionsDlg::kTopLower);
    ASSERT_LE(start + 1, COptionsDlg::kTopUpper);
    struct Step {
        Qt::Key key;
        int change;
    };
    int expected = start;
    for (const Step& step :
         {Step{Qt::Key_Up, 1}, Step{Qt::Key_Down, -1}, Step{Qt::Key_PageDown, -CSpinButton::kPageSteps},
          Step{Qt::Key_PageUp, CSpinButton::kPageSteps}}) {
        QTest::keyClick(spin, step.key);
        // The expected value follows the same clamping, so a Page step near a bound is still
        // predicted.
        expected = std::clamp(expected + step.change, COptionsDlg::kTopLower, COptionsDlg::kTopUpper);
        EXPECT_EQ(hundredths(), expected) << step.key;
    }
    // Page Down from near the bottom stops at the bottom.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(spin, Qt::Key_PageDown);
    EXPECT_EQ(hundredths(), COptionsDlg::kTopLower);
    QTest::keyClick(spin, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), spin);
    // Once focus leaves, the arrow gives the highlight colour back.
    EXPECT_NE(spin->upArrow()->palette().color(QPalette::Button), highlight);
}

TEST(KeyboardAlone, ShiftF10OpensTheWindowsContextMenu)
{
    TwoPublishers f;
    CPublisherCardDlg& w = f.open();
    f.paint();
    QStringList shown;
    // Runs once the event loop turns inside the menu's own loop: it records every entry that is
    // not a separator and closes the menu so the key click returns.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    shown << action->text();
            menu->close();
        }
    });
    QTest::keyClick(f.list(), Qt::Key_F10, Qt::ShiftModifier);
    // The about entry, the three list commands, the calibration and the layout view.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown.front(), QStringLiteral("&A propos de quorvel"));
    (void)w;
}

// ---- the print preview at true size ----

struct ScreenRow {
    const char* name;
    double physicalDpi;
    double logicalDpi;
    int ruleInPixels; // the card's 5.5-inch rule at the zoom given
};
void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.name; }

// Worked rows: at 96 over 96 the zoom is 1 and 5.5 * 96 = 528; at 100 the rule is 550 = 5.5 * 100,
// so zoom is 100/96; 144 gives 792. A density of 0 or 5000 yields zoom 1, so 528.
const ScreenRow kScreenRows[] = {
    {"NinetySixDpi", 96, 96, 528},     {"HundredDpi", 100, 96, 550},  {"HighDensityLaptop", 144, 96, 792},
    {"ScreenWithoutSize", 0, 96, 528}, {"AbsurdSize", 5000, 96, 528},
};

class TrueSizeOn : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(TrueSizeOn, TheCardsRuleMeasuresItsInchesOnTheScreen)
{
    const ScreenRow& row = GetParam();
    const double zoom = trueSizeZoom(row.physicalDpi, row.logicalDpi);
    // Pixels on screen are inches times logical density times zoom, rounded to the nearest whole
    // pixel.
    EXPECT_EQ(static_cast<int>(std::lround(5.5 * row.logicalDpi * zoom)), row.ruleInPixels);
}

INSTANTIATE_TEST_SUITE_P(PrintPreview, TrueSizeOn, ::testing::ValuesIn(kScreenRows),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(PrintPreview, OpensAtTheScreensTrueSizeAndSaysSo)
{
    TwoPublishers f;
    qreal zoom = 0;
    QString title;
    // The hook replaces running the preview dialog: it records the zoom the preview widget opened
    // at and the dialog's title.
    f.config.listDialogs.runPreview = [&](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        zoom = preview->zoomFactor();
        title = dialog.windowTitle();
    };
    // Printing goes into a PDF file in the test folder, so no real printer is needed.
    f.config.printToPdf = QString::fromStdString((f.dir / "card.pdf").string());
    CPublisherCardDlg& w = f.open();
    w.runSystemCommand(CPublisherCardDlg::kPreviewCommand);
    // The zoom must be the one trueSizeZoomFor computes for this window.
    EXPECT_DOUBLE_EQ(zoom, trueSizeZoomFor(w));
    EXPECT_TRUE(title.contains(QStringLiteral("taille réelle (100 %)"))) << title.toStdString();
}

} // namespace
} // namespace quorvel
