// SPDX-License-Identifier: GPL-3.0-or-later
// The card stock assistant, opened from the window's context menu: it
// prints the sheet on the window's printer, turns the numbers read into
// margins as "Options" would take them, refuses a correction the margins
// cannot hold, and can be used with the keyboard and a screen reader alone.
#include "DialogDriving.h"
#include "WindowFixture.h"

#include "ui/CCalibrationDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using uitest::WindowFixture;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs `run`, which opens the assistant modally, and `drive` on it once it
// is up; whatever the driver left open is cancelled, so a fault fails the
// test instead of hanging it. Returns whether the assistant was reached.
bool driveCalibration(const std::function<void()>& run, const std::function<void(CCalibrationDlg&)>& drive)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CCalibrationDlg*>(QApplication::activeModalWidget())) {
            reached = true;
            // Focus moves only in the active window, as on screen.
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
            drive(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    guard.start(5000);
    run();
    return reached;
}

// Whether the keyboard focus is in this control (a spin box's own edit
// field included).
bool hasFocus(QWidget* control)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

void setReading(CCalibrationDlg& dialog, char letter, double mm) { dialog.readingBox(letter)->setValue(mm); }

struct CalibrationWindow : WindowFixture {
    CalibrationWindow()
    {
        congregation.publishers = {uitest::person("Jean", "Dupont", 101)};
        // The margins the user starts from.
        std::ofstream(dir / "quorvel.INI") << "[Margins]\nTop=0.30\nLeft=0.20\n";
    }
    void openCalibration() { window->runSystemCommand(CPublisherCardDlg::kCalibrateCommand); }
};

TEST(CalibrationAssistant, readingsBecomeTheMarginsSavedAtClose)
{
    CalibrationWindow f;
    CPublisherCardDlg& w = f.open();
    const std::string top = w.session().topMargin();
    const std::string left = w.session().leftMargin();
    ASSERT_TRUE(driveCalibration([&] { f.openCalibration(); },
                                 [&](CCalibrationDlg& d) {
                                     EXPECT_EQ(d.topMargin(), top);
                                     // The card lies 5 mm right (both across scales) and 2.5 mm
                                     // higher (both down scales) than the program's rules.
                                     setReading(d, 'A', 5);
                                     setReading(d, 'D', 5);
                                     setReading(d, 'B', -2.5);
                                     setReading(d, 'C', -2.5);
                                     EXPECT_TRUE(
                                         d.marginShown(false, false)->text().startsWith(QString::fromStdString(left)));
                                     EXPECT_TRUE(d.marginShown(false, true)->text().startsWith(QStringLiteral("0.40")))
                                         << d.marginShown(false, true)->text().toStdString();
                                     QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                                 }));
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(w.session().leftMargin(), "0.40"); // 0.20 + 5 mm (0.197 inch)
    // 2.5 mm is 0.098 inch: the top margin moves up by 0.10.
    EXPECT_EQ(top, "0.30");
    EXPECT_EQ(w.session().topMargin(), "0.20");
    EXPECT_TRUE(w.session().settingsChanged());
    f.click(CPublisherCardDlg::IdClose);
    const std::string profile = readBytes(f.dir / "quorvel.INI");
    EXPECT_NE(profile.find("Left=0.40"), std::string::npos) << profile;
}

TEST(CalibrationAssistant, cancelChangesNothing)
{
    CalibrationWindow f;
    CPublisherCardDlg& w = f.open();
    const std::string left = w.session().leftMargin();
    ASSERT_TRUE(driveCalibration([&] { f.openCalibration(); },
                                 [&](CCalibrationDlg& d) {
                                     setReading(d, 'A', 3);
                                     setReading(d, 'D', 3);
                                     QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                                 }));
    EXPECT_EQ(w.session().leftMargin(), left);
    EXPECT_FALSE(w.session().settingsChanged());
}

// A card lying further left than the printer can print: one clear message,
// the assistant stays open on the reading to change, the margins stay.
TEST(CalibrationAssistant, correctionBeyondTheMarginsIsExplained)
{
    CalibrationWindow f;
    CPublisherCardDlg& w = f.open();
    const std::string left = w.session().leftMargin();
    bool stillOpen = false;
    ASSERT_TRUE(driveCalibration([&] { f.openCalibration(); },
                                 [&](CCalibrationDlg& d) {
                                     setReading(d, 'A', -10);
                                     setReading(d, 'D', -10);
                                     EXPECT_TRUE(d.marginShown(false, true)->text().contains(QStringLiteral("(!)")));
                                     QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                                     stillOpen = d.isVisible();
                                     EXPECT_TRUE(hasFocus(d.readingBox('A')));
                                 }));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("marge de gauche"))) << f.messages[0].toStdString();
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("ne peut pas imprimer"))) << f.messages[0].toStdString();
    // The card must move away from the printable corner: to the right.
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("plus à droite"))) << f.messages[0].toStdString();
    EXPECT_EQ(w.session().leftMargin(), left);
}

// Step 1 prints the sheet on the window's printer (here the PDF file it
// prints into), with the margins in use.
TEST(CalibrationAssistant, printsTheSheetOnTheWindowsPrinter)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed";
    CalibrationWindow f;
    const fs::path pdf = f.dir / "sheet.pdf";
    f.config.printToPdf = QString::fromStdString(pdf.string());
    f.open();
    QString status;
    ASSERT_TRUE(driveCalibration([&] { f.openCalibration(); },
                                 [&](CCalibrationDlg& d) {
                                     QTest::keyClick(d.printButton(), Qt::Key_Space);
                                     status = d.status()->text();
                                     // The focus moves on to the first reading.
                                     EXPECT_TRUE(hasFocus(d.readingBox('A')));
                                 }));
    EXPECT_TRUE(status.contains(QStringLiteral("sheet.pdf"))) << status.toStdString();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string textFile = (f.dir / "sheet.txt").string();
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + textFile + "'").c_str()), 0);
    const std::string text = readBytes(textFile);
    EXPECT_NE(text.find("ÉTALONNAGE DES FICHES"), std::string::npos);
    EXPECT_EQ(text.find("Dupont"), std::string::npos) << "the sheet carries no publisher";
}

// Every control has a name for a screen reader; Tab reaches each reading,
// the print button and OK; the shortcut letters of the labels lead to
// their readings; Enter ends with OK and Escape with Cancel.
TEST(CalibrationAssistant, keyboardAndScreenReaderReachEverything)
{
    CalibrationWindow f;
    CPublisherCardDlg& w = f.open();
    ASSERT_TRUE(driveCalibration([&] { f.openCalibration(); },
                                 [&](CCalibrationDlg& d) {
                                     for (QWidget* child : d.findChildren<QWidget*>()) {
                                         if (child->focusPolicy() & Qt::TabFocus) {
                                             EXPECT_FALSE(child->accessibleName().isEmpty())
                                                 << child->metaObject()->className() << " "
                                                 << child->objectName().toStdString();
                                         }
                                     }
                                     QSet<QWidget*> reached;
                                     QWidget* start = QApplication::focusWidget();
                                     ASSERT_NE(start, nullptr);
                                     for (int i = 0; i < 40; ++i) {
                                         QWidget* now = QApplication::focusWidget();
                                         reached.insert(now && now->parentWidget()
                                                                && qobject_cast<QDoubleSpinBox*>(now->parentWidget())
                                                            ? now->parentWidget()
                                                            : now);
                                         QTest::keyClick(now, Qt::Key_Tab);
                                     }
                                     for (char letter : {'A', 'B', 'C', 'D'})
                                         EXPECT_TRUE(reached.contains(d.readingBox(letter))) << letter;
                                     EXPECT_TRUE(reached.contains(d.printButton()));
                                     EXPECT_TRUE(reached.contains(d.buttons()->button(QDialogButtonBox::Ok)));

                                     QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
                                     EXPECT_TRUE(hasFocus(d.readingBox('C')));
                                     // Up steps half a millimetre; the inch equivalent follows.
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                                     EXPECT_EQ(d.readingTenths('C'), 10);
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                                 }));
    // Enter applied the readings: 1 mm and 0 on the down scales, half a
    // millimetre on average, 0.02 inch.
    EXPECT_EQ(w.session().topMargin(), "0.32");
    EXPECT_TRUE(w.session().settingsChanged());
}

} // namespace
} // namespace quorvel
