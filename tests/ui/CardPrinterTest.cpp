// SPDX-License-Identifier: GPL-3.0-or-later
// The printer the window prints on: the set-up dialog's form, what a
// confirmed or cancelled set-up leaves, and the French of the toolkit.
#include "print/qt/CardPrinter.h"
#include "print/qt/QtDrawingSurface.h"
#include "start/ToolkitTranslations.h"
#include "support/TempDir.h"
#include "ui/PrinterSetupDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace quorvel {
namespace {

// Opens the standard set-up on a printer, lets `inspect` look at the
// dialog once it is up, and cancels it.
bool runStandardSetup(QPrinter& printer, const std::function<void(QPrintDialog&)>& inspect, const QString& title = {})
{
    bool seen = false;
    // A zero-delay single shot runs only once an event loop turns, and the first loop to turn is
    // the modal one that runPrinterSetupDialog starts below. So this must be queued before that
    // call, never after it.
    QTimer::singleShot(0, [&] {
        // If the active modal widget is not a QPrintDialog, nothing is inspected and seen stays
        // false. The five-second guard then closes whatever is open, and the EXPECT_TRUE(seen)
        // below fails the test.
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            inspect(*dialog);
            // Rejecting the dialog ends its modal loop, so runPrinterSetupDialog returns as for a
            // cancelled set-up; that is why the first test expects false.
            dialog->reject();
        }
    });
    // A guard so that a fault fails the test instead of hanging it.
    QTimer::singleShot(5000, [] {
        // Five seconds later, any modal widget still up is closed. If the first timer already
        // rejected the dialog, no modal widget is active and nothing happens.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    // The title defaults to an empty QString; the French test passes its own and expects the
    // dialog's windowTitle to equal it.
    const bool confirmed = runPrinterSetupDialog(nullptr, printer, title);
    EXPECT_TRUE(seen);
    return confirmed;
}

// Reads the command's standard output through popen in chunks of up to 4096 bytes until fread
// returns 0. Standard error is not captured. If popen fails the result is empty, so the callers'
// find() calls miss and their ASSERTs fail, printing the empty output.
std::string shellOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Strips every '&' mnemonic marker, so "&OK" compares as "OK"; a literal ampersand in a label
// would vanish as well.
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

TEST(PrinterSetUpForm, PrinterAndPaperOnlyAndNoPrintButton)
{
    QPrinter printer(QPrinter::HighResolution);
    // The helper always rejects the dialog, so confirmed must be false whatever the dialog shows.
    const bool confirmed = runStandardSetup(printer, [](QPrintDialog& dialog) {
        // No page range, selection, current page, collation or file.
        for (auto option : {QAbstractPrintDialog::PrintToFile, QAbstractPrintDialog::PrintSelection,
                            QAbstractPrintDialog::PrintPageRange, QAbstractPrintDialog::PrintCurrentPage,
                            QAbstractPrintDialog::PrintCollateCopies})
            EXPECT_FALSE(dialog.testOption(option)) << option;
        // The page size stays on the form: it is the one paper choice the card needs.
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintShowPageSize));
        // Opening the dialog's options shows the printer's duplex and colour,
        // but no page range, selection or copies: the card is one page,
        // printed once.
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Clicks each button whose text contains "Options" so the dialog expands its options part.
        // If no such button exists, the duplex group stays hidden and isVisible fails.
        for (QAbstractButton* button : buttons->buttons())
            if (button->text().contains(QStringLiteral("Options")))
                button->click();
        auto* duplex = dialog.findChild<QGroupBox*>(QStringLiteral("duplex"));
        ASSERT_NE(duplex, nullptr);
        EXPECT_TRUE(duplex->isVisible());
        // These are object names of child widgets inside the print dialog. A control that is
        // absent counts the same as one that is hidden.
        for (const char* name : {"gbPrintRange", "printSelection", "printCurrentPage", "copies", "collate"}) {
            auto* control = dialog.findChild<QWidget*>(QLatin1String(name));
            EXPECT_TRUE(control == nullptr || !control->isVisible()) << name;
        }
        // No printing to a file among the printers.
        for (QComboBox* box : dialog.findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i)
                EXPECT_FALSE(box->itemText(i).contains(QStringLiteral("PDF"))) << box->itemText(i).toStdString();
        // The confirming button confirms; it does not print.
        QAbstractButton* ok = buttons->button(QDialogButtonBox::Ok);
        // The button is looked up by role, not by text; its stripped text must read "OK" rather
        // than a printing verb.
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(plain(ok->text()), QStringLiteral("OK"));
    });
    EXPECT_FALSE(confirmed);
}

TEST(PrinterSetUpForm, FrenchBuildSpeaksFrench)
{
    // "french" maps to the catalogue name "qtbase_fr". An unknown code such as "klingon" maps to
    // an empty name rather than an error, so such a build keeps the toolkit's English.
    const LanguageProfile french = LanguageProfile::fromCode("french");
    EXPECT_EQ(toolkitTranslationName(french), QStringLiteral("qtbase_fr"));
    EXPECT_EQ(toolkitTranslationName(LanguageProfile::fromCode("klingon")), QString());
    // The streamed message names the package that provides the catalogue, so on a machine without
    // it the failure explains itself instead of showing English texts.
    ASSERT_TRUE(installToolkitTranslations(*QCoreApplication::instance(), french))
        << "the toolkit's French (Debian package qt6-translations-l10n) is missing";
    QPrinter printer(QPrinter::HighResolution);
    runStandardSetup(
        printer,
        [](QPrintDialog& dialog) {
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QAbstractButton* cancel = buttons->button(QDialogButtonBox::Cancel);
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(plain(cancel->text()), QStringLiteral("Annuler"));
            // The title passed as the helper's third argument must appear unchanged as the
            // dialog's title.
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuration de l'Imprimante"));
            // The duplex choices, which the toolkit's own French lacks, come
            // from the program's catalogue.
            const std::pair<const char*, const char*> duplex[] = {
                {"noDuplex", "Désactivée"}, {"duplexLong", "Reliure côté long"}, {"duplexShort", "Reliure côté court"}};
            // Each pair holds an object name and its UTF-8 French text. fromUtf8 is needed so that
            // the accented letters compare equal to the button texts.
            for (const auto& [name, inFrench] : duplex) {
                auto* choice = dialog.findChild<QAbstractButton*>(QLatin1String(name));
                ASSERT_NE(choice, nullptr) << name;
                EXPECT_EQ(plain(choice->text()), QString::fromUtf8(inFrench)) << name;
            }
            auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("duplex"));
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->title(), QStringLiteral("Impression recto verso"));
        },
        QStringLiteral("Configuration de l'Imprimante"));
    // The printer's properties dialog, built only for a real printer here.
    EXPECT_EQ(QCoreApplication::translate("QPrintPropertiesDialog", "Printer Properties"),
              QStringLiteral("Propriétés de l'imprimante"));
    // These contexts belong to the properties dialog, which exists only with a real printer, so
    // the catalogue is queried directly through translate().
    EXPECT_EQ(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("Avancé"));
    // What the program's catalogue does not hold is still the toolkit's.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimer"));
    // The other tests expect the toolkit's English.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(translator);
}

TEST(CardPrinterRun, ACancelledSetUpChangesNothingAndAConfirmedOneIsKeptWhole)
{
    // A fresh CardPrinter has no configured printer until a set-up is confirmed.
    CardPrinter printer;
    EXPECT_EQ(printer.configured(), nullptr);
    // runSetup takes the callback in place of the dialog. This one edits the working printer and
    // returns false, a cancel, so configured() must stay null and the A6 edit is thrown away.
    EXPECT_FALSE(printer.runSetup(nullptr, [](QWidget*, QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A6));
        return false;
    }));
    EXPECT_EQ(printer.configured(), nullptr);

    // The confirmed callback changes four properties at once; all of them are expected to be kept
    // together.
    ASSERT_TRUE(printer.runSetup(nullptr, [](QWidget*, QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A6));
        p.setPageOrientation(QPageLayout::Landscape);
        p.setDuplex(QPrinter::DuplexLongSide);
        p.setColorMode(QPrinter::GrayScale);
        return true;
    }));
    ASSERT_NE(printer.configured(), nullptr);
    // check covers the page size, the orientation and the colour mode.
    const auto check = [](const QPrinter& p) {
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A6);
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(p.colorMode(), QPrinter::GrayScale);
    };
    check(*printer.configured());
    // The next set-up opens on the confirmed configuration; cancelling it
    // keeps that configuration.
    EXPECT_FALSE(printer.runSetup(nullptr, [&](QWidget*, QPrinter& p) {
        // The next set-up's working printer already holds the confirmed values, so check passes
        // inside the callback before Letter is tried and then cancelled.
        check(p);
        p.setPageSize(QPageSize(QPageSize::Letter));
        return false;
    }));
    // After the cancel, the confirmed A6 landscape greyscale configuration is still the one held.
    check(*printer.configured());
}

TEST(CardPrinterRun, AConfigurationWithoutAQueueHasNoPrinter)
{
    CardPrinter printer;
    // A printer name that matches no queue, confirmed like any other choice.
    ASSERT_TRUE(printer.runSetup(nullptr, [](QWidget*, QPrinter& p) {
        p.setPrinterName(QStringLiteral("quorvel-no-such-queue"));
        p.setPageSize(QPageSize(QPageSize::A6));
        return true;
    }));
    // prepare takes the document title. With a named queue that does not exist it reports
    // NoPrinter and gives a null printer, so callers must test status before painting.
    const CardPrinter::Target target = printer.prepare(QStringLiteral("Card Header"));
    EXPECT_EQ(target.status, CardPrinter::Status::NoPrinter);
    EXPECT_EQ(target.printer, nullptr);
}

TEST(CardPrinterRun, AFileHasNoBandAndStartsAtTheSheetsCorner)
{
    testing::TempDir dir;
    const auto pdf = dir / "card.pdf";
    CardPrinter printer;
    ASSERT_TRUE(printer.runSetup(nullptr, [](QWidget*, QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A6));
        return true;
    }));
    // Output is redirected to a PDF file after the set-up; prepare then reports Started.
    printer.setOutputFile(QString::fromStdString(pdf.string()));
    {
        CardPrinter::Target target = printer.prepare(QStringLiteral("Card Header"));
        ASSERT_EQ(target.status, CardPrinter::Status::Started);
        // The painter lives inside the block, so its destructor ends the painting and finishes the
        // PDF before the file is examined below.
        QPainter painter;
        ASSERT_TRUE(painter.begin(target.printer));
        QtDrawingSurface surface(painter);
        surface.startDocument("Card Header");
        surface.startPage();
        TextAlign align;
        align.horizontal = HAlign::Left;
        align.vertical = VAlign::Top;
        // Left and top alignment makes the text's box start exactly at the given point, so the
        // word's xMin and yMin in the PDF equal that point.
        surface.setTextAlign(align);
        // Half an inch from the origin on both axes.
        surface.textOut(surface.unitsPerInchX() / 2, surface.unitsPerInchY() / 2, "Coin");
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // pdfinfo prints a line of the form "Page size: W x H pts".
    const std::string info = shellOutput("pdfinfo '" + pdf.string() + "'");
    const auto size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    double width = 0, height = 0;
    // The offset 10 skips the ten characters of "Page size:"; sscanf then skips the blank and
    // reads both numbers.
    ASSERT_EQ(std::sscanf(info.c_str() + size + 10, "%lf x %lf", &width, &height), 2) << info;
    // A6 is 105 x 148 mm, which is about 297.6 x 419.5 points at 72 points per inch.
    EXPECT_NEAR(width, 297.6, 1.0);
    EXPECT_NEAR(height, 419.5, 1.0);
    const std::string words = shellOutput("pdftotext -bbox '" + pdf.string() + "' -");
    // pdftotext -bbox writes each word with its box; the first xMin belongs to "Coin", and the
    // offset 6 skips xMin=".
    const auto at = words.find("xMin=\"");
    ASSERT_NE(at, std::string::npos) << words;
    // Half an inch is 36 points. Finding the word there means drawing starts at the sheet's
    // corner, with no unprintable band shifting it.
    EXPECT_NEAR(std::stod(words.substr(at + 6)), 36.0, 1.0) << words;
    const auto top = words.find("yMin=\"");
    ASSERT_NE(top, std::string::npos) << words;
    EXPECT_NEAR(std::stod(words.substr(top + 6)), 36.0, 2.0) << words;
}

} // namespace
} // namespace quorvel
