// SPDX-License-Identifier: GPL-3.0-or-later
// The card window printing through CUPS onto cups-pdf queues of the tests'
// own: what arrives is the PDF the queue writes after the PostScript step,
// compared with the card drawn into a file.
#include "PrintSystem.h"

#include "DialogDriving.h"
#include "WindowFixture.h"
#include "support/ProgramCopy.h"

#include "app/AppSettings.h"
#include "app/ProgramTexts.h"
#include "ui/COptionsDlg.h"
#include "ui/CPublisherCardDlg.h"

#include <QAbstractButton>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using cupstest::PageImage;
using cupstest::Paper;
using cupstest::TestQueue;
using Id = CPublisherCardDlg::ControlId;

constexpr Paper kA4Paper{"A4", 595, 842};
constexpr Paper kLetterPaper{"Letter", 612, 792};
constexpr Paper kA6Paper{"A6", 297, 420};

fs::path builtExporter() { return fs::read_symlink("/proc/self/exe").parent_path() / "quorvel-print"; }

// A congregation whose card has words all over the complete card.
struct PrintingWindow : uitest::WindowFixture {
    PrintingWindow()
    {
        auto jean = uitest::person("Jean", "Dupont", 101);
        jean.address = "12 rue des Lilas";
        jean.baptismDate = "05201995";
        jean.birthDate = "11031960";
        jean.personFlags = 0x20;
        jean.setFigure(0, 9, 0, 14); // October 2024
        jean.setHours(9, 0, 11, 2);
        congregation.publishers = {jean};
        // The exporter runs from the test's folder, so that it reads the
        // window's profile there, the test's own, and both print the same
        // card.
        exporter = quorvel::testing::programIn(builtExporter(), dir.path());
        config.profilePath = profileFileName(exporter.parent_path() / "quorvel");
        config.printerSetup = [this](QWidget* parent, QPrinter& printer) { return setup && setup(parent, printer); };
    }

    fs::path exporter;
    // What the user does in the printer set-up.
    COptionsDlg::PrinterSetup setup;

    // Chooses a printer configuration through the window's own path: the
    // Options dialog's printer set-up, then OK.
    void setUpPrinter(const COptionsDlg::PrinterSetup& chosen)
    {
        setup = chosen;
        ASSERT_TRUE(confirmPrinterSetUp());
    }

    // Presses the print button the way a user does.
    void pressPrint()
    {
        auto* button = qobject_cast<QAbstractButton*>(window->control(Id::IdPrint));
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->text(), QStringLiteral("&Imprimer"));
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// The checks every printing test needs before it can print.
#define REQUIRE_QUEUE(queue)                                                                                           \
    ASSERT_TRUE(cupstest::PrintDaemon::running()) << cupstest::PrintDaemon::problem();                                 \
    ASSERT_TRUE((queue).ready()) << (queue).problem()

struct PdfInfo {
    int pages = -1;
    std::string title;
    double width = 0, height = 0;
};

PdfInfo pdfInfo(const fs::path& pdf)
{
    PdfInfo info;
    std::istringstream lines(cupstest::shell("pdfinfo '" + pdf.string() + "'"));
    for (std::string line; std::getline(lines, line);) {
        const auto value = [&](const char* key) -> std::optional<std::string> {
            if (line.rfind(key, 0) != 0)
                return std::nullopt;
            const auto start = line.find_first_not_of(' ', std::string(key).size());
            return start == std::string::npos ? std::string() : line.substr(start);
        };
        if (auto pages = value("Pages:"))
            info.pages = std::stoi(*pages);
        else if (auto title = value("Title:"))
            info.title = *title;
        else if (auto size = value("Page size:"))
            std::sscanf(size->c_str(), "%lf x %lf", &info.width, &info.height);
    }
    return info;
}

TEST(CupsPrinting, TheCardCountsFromThePrintableCornerOfALaserPrinter)
{
    TestQueue queue("margins", {kA4Paper, kLetterPaper}, 18);
    REQUIRE_QUEUE(queue);
    PrintingWindow f;
    CPublisherCardDlg& w = f.open(2024, 12);
    f.paint();
    const QString name = QString::fromStdString(queue.name());
    f.setUpPrinter([&](QWidget*, QPrinter& p) {
        p.setPrinterName(name);
        return true;
    });
    // The complete card: words from the top left corner to the grid.
    f.click(Id::IdFullCard);
    f.pressPrint();
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(w.focusWidget(), f.list());

    std::string why;
    const fs::path printed = queue.waitForPdf(60s, why);
    ASSERT_FALSE(printed.empty()) << why;
    const PdfInfo info = pdfInfo(printed);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NE(info.title.find("Card Header"), std::string::npos) << info.title;
    EXPECT_NEAR(info.width, kA4Paper.width, 1);
    EXPECT_NEAR(info.height, kA4Paper.height, 1);

    // The same card from the exporter, whose page starts at the sheet's
    // corner: its defaults are the window's card as it was printed.
    const fs::path reference = f.dir / "reference.pdf";
    int status = -1;
    const std::string out = cupstest::shell("cd '" + f.dir.path().string() + "' && '" + f.exporter.string()
                                                + "' --full-card --today 2024-12-10 --output reference.pdf",
                                            &status);
    ASSERT_EQ(status, 0) << out;

    // The queue's PDF went through PostScript, which keeps the drawing
    // but not the text's Unicode: compare the pages as pictures. The card
    // as the queue printed it is the exporter's card moved by the 18-point
    // band on both axes, not scaled.
    const PageImage sheet = cupstest::renderPage(reference, f.dir.path());
    const PageImage paper = cupstest::renderPage(printed, f.dir.path());
    ASSERT_EQ(sheet.width, paper.width);
    ASSERT_EQ(sheet.height, paper.height);
    const cupstest::Shift shift = cupstest::bestShift(sheet, paper, -6, 30);
    EXPECT_NEAR(shift.dx, 18, 1);
    EXPECT_NEAR(shift.dy, 18, 1);
    EXPECT_GT(shift.share, 0.6) << "the two cards do not cover each other";
    EXPECT_LT(cupstest::inkShare(sheet, paper, 0, 0), shift.share / 2); // not at the sheet's corner
}

TEST(CupsPrinting, PaperChosenInTheSetUpArrives)
{
    TestQueue queue("a6", {kLetterPaper, kA6Paper}, 0);
    REQUIRE_QUEUE(queue);
    PrintingWindow f;
    CPublisherCardDlg& w = f.open(2024, 12);
    f.paint();
    const QString name = QString::fromStdString(queue.name());
    f.setUpPrinter([&](QWidget*, QPrinter& p) {
        p.setPrinterName(name);
        p.setPageSize(QPageSize(QPageSize::A6));
        return true;
    });
    ASSERT_NE(w.printer().configured(), nullptr);
    f.pressPrint();
    EXPECT_TRUE(f.messages.empty());

    std::string why;
    const fs::path printed = queue.waitForPdf(60s, why);
    ASSERT_FALSE(printed.empty()) << why;
    const PdfInfo info = pdfInfo(printed);
    EXPECT_EQ(info.pages, 1);
    // A6, not the queue's default Letter.
    EXPECT_NEAR(info.width, kA6Paper.width, 2);
    EXPECT_NEAR(info.height, kA6Paper.height, 2);

    // Without a band the printed card stands exactly where a file of the
    // same paper puts it.
    const fs::path file = f.dir / "file.pdf";
    w.printer().setOutputFile(QString::fromStdString(file.string()));
    f.pressPrint();
    ASSERT_TRUE(fs::exists(file));
    const PageImage sheet = cupstest::renderPage(file, f.dir.path());
    const PageImage paper = cupstest::renderPage(printed, f.dir.path());
    ASSERT_EQ(sheet.width, paper.width);
    ASSERT_EQ(sheet.height, paper.height);
    const cupstest::Shift shift = cupstest::bestShift(sheet, paper, -6, 30);
    EXPECT_NEAR(shift.dx, 0, 1);
    EXPECT_NEAR(shift.dy, 0, 1);
    EXPECT_GT(shift.share, 0.6);
}

// Before the user confirms a set-up, "&Imprimer" prints on the default
// queue with the queue's own default paper, even where the queue also
// offers the toolkit's A4.
struct QueueDefaultRow {
    const char* name;
    std::vector<Paper> papers; // the first is the PPD's default
    const char* queueDefault;  // the queue's default media set on the server; null: none
    Paper expected;
};
void PrintTo(const QueueDefaultRow& row, std::ostream* out) { *out << row.name; }

const QueueDefaultRow kQueueDefaultRows[] = {
    {"LetterByTheDriver", {kLetterPaper, kA4Paper}, nullptr, kLetterPaper},
    {"CardStockSetOnTheQueue", {kA4Paper, kA6Paper}, "A6", kA6Paper},
};

class QueueDefaultPaper : public ::testing::TestWithParam<QueueDefaultRow> {};

TEST_P(QueueDefaultPaper, PrintsOnTheQueuesDefaultPaperUntilASetUpIsConfirmed)
{
    const QueueDefaultRow& row = GetParam();
    TestQueue queue("paper", row.papers, 0);
    REQUIRE_QUEUE(queue);
    if (row.queueDefault)
        cupstest::shell("lpadmin -p '" + queue.name() + "' -o media-default=" + row.queueDefault);
    // This queue is the default of this test program only.
    ::setenv("PRINTER", queue.name().c_str(), 1);
    PrintingWindow f;
    CPublisherCardDlg& w = f.open(2024, 12);
    f.paint();
    ASSERT_EQ(w.printer().configured(), nullptr);
    f.pressPrint();
    ::unsetenv("PRINTER");
    EXPECT_EQ(f.messages, std::vector<QString>{});

    std::string why;
    const fs::path printed = queue.waitForPdf(60s, why);
    ASSERT_FALSE(printed.empty()) << why;
    const PdfInfo info = pdfInfo(printed);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, row.expected.width, 2);
    EXPECT_NEAR(info.height, row.expected.height, 2);
}

INSTANTIATE_TEST_SUITE_P(CupsPrinting, QueueDefaultPaper, ::testing::ValuesIn(kQueueDefaultRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Cancels once a number of cards is done, as a person pressing Cancel.
struct CancelAfter : CardProgress {
    int after;
    int done = 0;
    explicit CancelAfter(int n) : after(n) {}
    void setDone(int d, int) override { done = d; }
    bool cancelled() const override { return after > 0 && done >= after; }
};

// "Imprimer toutes les fiches de la liste…" hands the queue one whole job
// with the set-up's paper, or nothing at all after Cancel.
struct ListJobRow {
    const char* name;
    int cancelAfter;   // 0: never
    int expectedPages; // 0: no job at all
};
void PrintTo(const ListJobRow& row, std::ostream* out) { *out << row.name; }

const ListJobRow kListJobRows[] = {
    {"Complete", 0, 4},
    {"CancelledHalfWay", 2, 0},
};

class ListJob : public ::testing::TestWithParam<ListJobRow> {};

TEST_P(ListJob, TheQueueGetsEveryCardOrNone)
{
    const ListJobRow& row = GetParam();
    TestQueue queue("list", {kLetterPaper, kA6Paper}, 0);
    REQUIRE_QUEUE(queue);
    PrintingWindow f;
    f.congregation.publishers = {uitest::person("Anne", "Dupont", 101), uitest::person("Paul", "Durand", 102),
                                 uitest::person("Luc", "Martin", 103), uitest::person("Zoe", "Bernard", 104)};
    std::vector<QString> reports;
    CardListDialogs& d = f.config.listDialogs;
    d.confirm = [](QWidget*, const QString&, const QString&, bool) { return true; };
    d.inform = [&](QWidget*, const QString&, const QString& report) { reports.push_back(report); };
    d.progress = [&](QWidget*, const QString&, int) -> std::unique_ptr<CardProgress> {
        return std::make_unique<CancelAfter>(row.cancelAfter);
    };
    CPublisherCardDlg& w = f.open(2024, 12);
    const QString name = QString::fromStdString(queue.name());
    f.setUpPrinter([&](QWidget*, QPrinter& p) {
        p.setPrinterName(name);
        p.setPageSize(QPageSize(QPageSize::A6));
        return true;
    });
    w.runSystemCommand(CPublisherCardDlg::kPrintListCommand);
    EXPECT_TRUE(f.messages.empty());
    ASSERT_EQ(reports.size(), 1u);

    std::string why;
    const fs::path printed = queue.waitForPdf(row.expectedPages > 0 ? 60s : 10s, why);
    if (row.expectedPages == 0) {
        EXPECT_TRUE(printed.empty()) << "a job reached the queue after Cancel: " << pdfInfo(printed).pages
                                     << " page(s) titled " << pdfInfo(printed).title;
        EXPECT_EQ(reports[0], QString::fromUtf8(programText(ProgramText::PrintListCancelledNothingSent)));
        return;
    }
    ASSERT_FALSE(printed.empty()) << why;
    const PdfInfo info = pdfInfo(printed);
    EXPECT_EQ(info.pages, row.expectedPages);
    EXPECT_NEAR(info.width, kA6Paper.width, 2);
    EXPECT_NEAR(info.height, kA6Paper.height, 2);
}

INSTANTIATE_TEST_SUITE_P(CupsPrinting, ListJob, ::testing::ValuesIn(kListJobRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CupsPrinting, NoQueueAtAllSaysNoPrinter)
{
    ASSERT_TRUE(cupstest::PrintDaemon::running()) << cupstest::PrintDaemon::problem();
    const std::vector<std::string> queues = cupstest::queueNames();
    testing::TempDir nowhere;
    if (!queues.empty()) {
        // The machine has queues of its own, which stay: ask a print
        // server that does not exist instead, before this program first
        // talks to the printing system.
        ::setenv("CUPS_SERVER", (nowhere / "no-daemon.sock").c_str(), 1);
    }
    PrintingWindow f;
    CPublisherCardDlg& w = f.open(2024, 12);
    f.paint();
    f.pressPrint();
    EXPECT_EQ(f.messages, std::vector<QString>{QStringLiteral("No Printer")});
    EXPECT_FALSE(w.hasEnded());
    ::unsetenv("CUPS_SERVER");
}

} // namespace
} // namespace quorvel
