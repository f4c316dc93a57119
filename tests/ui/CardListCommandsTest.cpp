// SPDX-License-Identifier: GPL-3.0-or-later
// The window's list commands: the preview of the card, every card of the
// list in one print job, and the card or the list saved as a PDF file.
#include "WindowFixture.h"

#include "app/ProgramTexts.h"
#include "support/ProgramCopy.h"
#include "ui/TrueSize.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Id = CPublisherCardDlg::ControlId;
using quorvel::testing::readBytes;
using uitest::person;
using uitest::WindowFixture;

// Looks up a program text by its id and reads it as UTF-8, so tests build expected strings with
// arg() from the same texts the window uses.
QString text(ProgramText id) { return QString::fromUtf8(programText(id)); }

// Runs a shell command and returns all it wrote on standard output. When status is given, it
// receives the exit code, or -1 if the command did not exit normally (as when killed by a signal).
// If popen fails, the result is empty and status is left as it was.
std::string run(const std::string& command, int* status = nullptr)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        // Reads 4096-byte chunks until fread returns zero, so output of any length is kept whole.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // pclose waits for the command and returns its wait status, which WIFEXITED and
        // WEXITSTATUS then decode.
        const int rc = ::pclose(pipe);
        if (status)
            *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
}

// The text of each page of a PDF, in page order.
std::vector<std::string> pageTexts(const fs::path& pdf)
{
    // With -layout, pdftotext keeps each page's columns and ends every page with a form feed,
    // which is what splits the pages below; stderr is discarded, so a missing file just gives no
    // pages.
    const std::string all = run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::vector<std::string> pages;
    std::size_t start = 0;
    // Each form feed closes one page: "A\fB\f" yields {"A", "B"}. Text after the last form feed is
    // not kept, and output with no form feed gives an empty vector.
    for (std::size_t at = all.find('\f'); at != std::string::npos; at = all.find('\f', start)) {
        pages.push_back(all.substr(start, at - start));
        // start moves past the form feed, so the next search and the next page begin after it.
        start = at + 1;
    }
    return pages;
}

// Every word of a PDF with its page and box, and every page's size, as
// pdftotext measures them: two PDFs with the same list hold the same words
// at the same places on the same paper.
std::vector<std::string> wordsAndPlaces(const fs::path& pdf)
{
    // With -bbox, pdftotext writes an HTML document holding one page element per page and one word
    // element per word, with its box in points.
    const std::string html = run("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
    // Matches either a page tag (groups 1 and 2: width and height) or a word tag (groups 3 to 6:
    // the box, group 7: the word). It is static, so it is compiled once for all calls.
    static const std::regex item(
        R"re(<page width="([^"]+)" height="([^"]+)">|<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re");
    std::vector<std::string> out;
    int page = 0;
    // Matches come in document order, so each word follows its page's tag and takes the current
    // page number: one page with the word Anne gives "page 1 WxH" and then "1 Anne
    // @xMin,yMin,xMax,yMax".
    for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // Group 1 matches only in the page alternative; a word seen before any page tag would be
        // numbered 0.
        if (m[1].matched)
            out.push_back("page " + std::to_string(++page) + " " + m[1].str() + "x" + m[2].str());
        else
            out.push_back(std::to_string(page) + " " + m[7].str() + " @" + m[3].str() + "," + m[4].str() + ","
                          + m[5].str() + "," + m[6].str());
    }
    return out;
}

// The page count that pdfinfo reports, or -1 when its output has no "Pages:" line, as for a
// missing or unreadable file.
int pdfPages(const fs::path& pdf)
{
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    // Skips the six characters of "Pages:"; stoi skips the spaces before the number and stops at
    // the end of the line.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The names of the entries directly in dir, sorted so that tests can compare them with a fixed
// list whatever order the directory gives them.
std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Cancels once a number of cards is done, as a person pressing Cancel.
struct CancelAfter : CardProgress {
    // The done count at which cancelled() starts to answer true.
    int after;
    // Points to a counter the fixture owns, so the last done count can still be read after the
    // progress object is gone.
    int* lastSeen;
    explicit CancelAfter(int n, int* seen) : after(n), lastSeen(seen) {}
    // Only the done count is kept; the total is ignored.
    void setDone(int done, int) override { *lastSeen = done; }
    // With after 3, setDone(3, …) makes every later cancelled() true, so the command stops before
    // its fourth card.
    bool cancelled() const override { return *lastSeen >= after; }
};

// Six publishers in two groups, one pioneer, one without a name, and the
// list commands' dialogs replaced by recorders.
struct ListWindow : WindowFixture {
    // The text of every confirm call, in call order.
    std::vector<QString> questions;
    std::vector<bool> destructiveQuestions; // one per question: Non is its default answer
    // The texts passed to inform: the reports a command gives when it ends.
    std::vector<QString> reports;
    // Every request passed to choosePdf, so tests can check the proposed file names, folder and
    // counts.
    std::vector<PdfRequest> pdfRequests;
    // What every confirm call answers; true is yes.
    bool answer = true;
    // What choosePdf returns; when it is empty, the save is given no file.
    std::optional<PdfChoice> pdfChoice;
    int cancelAfter = 0; // 0: never
    // Written by CancelAfter::setDone: the done count the command last reported.
    int progressSeen = 0;
    // Called with the real preview dialog instead of running it; when unset, the preview is never
    // shown.
    std::function<void(QPrintPreviewDialog&)> onPreview;

    ListWindow()
    {
        // Two groups, so that the filter's clicks reach group 1, as the Group1 print row uses.
        congregation.groupCount = 2;
        // Group 2 like Paul Durand, so the Group1 row lists Anne, Luc and Zoe and skips only the
        // blank name.
        auto pioneer = person("Marc", "Pionnier", 104, 2);
        pioneer.pioneerStatus[10][0] = 2; // regular pioneer in November 2024, the report month
        // The fifth person has an empty first name and a blank last name: the print commands skip
        // it, so the whole list prints five cards and reports one skipped.
        congregation.publishers = {person("Anne", "Dupont", 101, 1), person("Paul", "Durand", 102, 2),
                                   person("Luc", "Martin", 103, 1),  pioneer,
                                   person("", " ", 105, 1),          person("Zoe", "Bernard", 106, 1)};
        CardListDialogs& d = config.listDialogs;
        // Records each question and whether it was asked as destructive, then answers with answer,
        // so no real box opens.
        d.confirm = [this](QWidget*, const QString&, const QString& question, bool destructive) {
            questions.push_back(question);
            destructiveQuestions.push_back(destructive);
            return answer;
        };
        d.inform = [this](QWidget*, const QString&, const QString& report) { reports.push_back(report); };
        // Each run gets a fresh CancelAfter. With cancelAfter at 0, the limit is 1 << 30, which no
        // list reaches.
        d.progress = [this](QWidget*, const QString&, int) -> std::unique_ptr<CardProgress> {
            return std::make_unique<CancelAfter>(cancelAfter > 0 ? cancelAfter : 1 << 30, &progressSeen);
        };
        // Records the request and returns whatever pdfChoice holds at that moment.
        d.choosePdf = [this](QWidget*, const PdfRequest& request) {
            pdfRequests.push_back(request);
            return pdfChoice;
        };
        // Hands the dialog to onPreview instead of executing it, so a test never waits in the
        // dialog's modal loop.
        d.runPreview = [this](QPrintPreviewDialog& dialog) {
            if (onPreview)
                onPreview(dialog);
        };
    }
    // Sends the window's printing to a PDF file at this path; the print question then names the
    // printer by the file name, as « card.pdf » in ShortcutsOpenTheirDialogs.
    void printTo(const fs::path& pdf) { config.printToPdf = QString::fromStdString(pdf.string()); }
};

// True when both pdftotext and pdfinfo are on the PATH; tests that read PDFs skip without them.
bool havePoppler()
{
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

TEST(CardListMenu, EntriesBesideTheAboutEntryWithTheirShortcuts)
{
    ListWindow f;
    CPublisherCardDlg& w = f.open();
    const auto& entries = w.systemMenuEntries();
    // Seven entries: the about entry at index 1 and the five list commands at 2 to 6. Entry 0 is
    // not checked here.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[1].command, CPublisherCardDlg::kAboutCommand);
    struct Expected {
        int command;
        const char* text;
        QKeySequence key;
    };
    const Expected expected[] = {
        {CPublisherCardDlg::kPreviewCommand, "Aperçu avant impression…", QKeySequence(QStringLiteral("Ctrl+Shift+P"))},
        {CPublisherCardDlg::kPrintListCommand, "Imprimer toutes les fiches de la liste…",
         QKeySequence(QStringLiteral("Ctrl+P"))},
        {CPublisherCardDlg::kSavePdfCommand, "Enregistrer en PDF…", QKeySequence(QStringLiteral("Ctrl+S"))},
        {CPublisherCardDlg::kCalibrateCommand, "Étalonner les fiches…", QKeySequence(QStringLiteral("Ctrl+E"))},
        {CPublisherCardDlg::kLayoutViewCommand, "Disposition visuelle…", QKeySequence(QStringLiteral("Ctrl+D"))},
    };
    // Expected row i is menu entry i + 2, just after the about entry.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(entries[i + 2].command, expected[i].command);
        EXPECT_EQ(entries[i + 2].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(entries[i + 2].shortcut, expected[i].key);
    }

    // The menu a right click opens shows each entry with its shortcut.
    f.paint();
    // The text and shortcut of each entry the popup shows, joined by a tab.
    QStringList shown;
    // Queued before the event is sent, so it runs from the event loop once the menu is up. It
    // reads the active popup and then closes it, which lets the event handling return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isShortcutVisibleInContextMenu())
                    shown << action->text() + QLatin1Char('\t') + action->shortcut().toString();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &event);
    // Six lines: the about entry with F1, then the five list commands in menu order.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&A propos de quorvel\tF1"),
                                  QStringLiteral("Aperçu avant impression…\tCtrl+Shift+P"),
                                  QStringLiteral("Imprimer toutes les fiches de la liste…\tCtrl+P"),
                                  QStringLiteral("Enregistrer en PDF…\tCtrl+S"),
                                  QStringLiteral("Étalonner les fiches…\tCtrl+E"),
                                  QStringLiteral("Disposition visuelle…\tCtrl+D")}));
}

TEST(CardListMenu, ShortcutsOpenTheirDialogs)
{
    ListWindow f;
    // Every question is answered no, so print and save only ask.
    f.answer = false;
    int previews = 0;
    f.onPreview = [&](QPrintPreviewDialog&) { ++previews; };
    f.printTo(f.dir / "card.pdf");
    CPublisherCardDlg& w = f.open();
    f.paint();
    w.activateWindow();
    // Shortcuts reach the window only while it is active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Keys go to the list, the widget that has focus, so the shortcuts are shown to work from
    // there.
    QTest::keyClick(f.list(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(previews, 1);
    QTest::keyClick(f.list(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P asks once; the five cards are the six people less the blank name.
    ASSERT_EQ(f.questions.size(), 1u);
    EXPECT_EQ(f.questions[0],
              QStringLiteral("Imprimer 5 fiche(s), une page par fiche, sur l'imprimante « card.pdf » ?"));
    QTest::keyClick(f.list(), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S asks for a file once; pdfChoice is empty, so nothing is saved.
    ASSERT_EQ(f.pdfRequests.size(), 1u);
    const PdfRequest& r = f.pdfRequests[0];
    EXPECT_EQ(r.listFileName, QStringLiteral("Fiches S-21-F 2025.pdf")); // the service year that ends in August 2025
    EXPECT_EQ(r.cardFileName, QStringLiteral("Fiche S-21-F 2025 Anne Dupont.pdf"));
    EXPECT_EQ(r.cardName, QStringLiteral("Anne Dupont"));
    // listCount is six: the blank name is counted here, unlike in the print question.
    EXPECT_EQ(r.listCount, 6);
    // Both sides are canonical, so a symlinked or relative form of the data folder compares equal.
    EXPECT_EQ(fs::canonical(r.folder.toStdString()), fs::canonical(f.dir.path()));
    // Nothing was printed or written on "no".
    EXPECT_FALSE(fs::exists(f.dir / "card.pdf"));
    // After all three commands, focus is back on the list.
    EXPECT_EQ(w.focusWidget(), f.list());
}

struct ListPrintRow {
    // Shown by PrintTo and used as the instance name.
    const char* name;
    int filterClicks; // 0 all, 1 pioneers, 2 group 1
    // The expected name on each page, in page order.
    std::vector<const char*> pages;
    // The number of blank names the report must give as skipped.
    int skipped;
};
// Lets gtest show a row by its name in failure messages.
void PrintTo(const ListPrintRow& row, std::ostream* out) { *out << row.name; }

// Pioneers skips none, because the blank name is not a pioneer and the filter has already left it
// out; the blank name is in group 1, so Group1 skips it.
const ListPrintRow kListPrintRows[] = {
    {"All", 0, {"Anne Dupont", "Paul Durand", "Luc Martin", "Marc Pionnier", "Zoe Bernard"}, 1},
    {"Pioneers", 1, {"Marc Pionnier"}, 0},
    {"Group1", 2, {"Anne Dupont", "Luc Martin", "Zoe Bernard"}, 1},
};

class CardListPrintingUnderFilter : public ::testing::TestWithParam<ListPrintRow> {};

TEST_P(CardListPrintingUnderFilter, EveryListedCardInListOrderUnderTheFilter)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    const ListPrintRow& c = GetParam();
    ListWindow f;
    const fs::path pdf = f.dir / "job.pdf";
    f.printTo(pdf);
    CPublisherCardDlg& w = f.open();
    // Each click moves the filter one step, as filterClicks counts.
    for (int i = 0; i < c.filterClicks; ++i)
        f.click(Id::IdFilter);
    w.runSystemCommand(CPublisherCardDlg::kPrintListCommand);
    ASSERT_EQ(f.questions.size(), 1u);
    // The question must hold the card count, as "Imprimer 5 fiche(s)" for the All row.
    EXPECT_NE(f.questions[0].indexOf(QStringLiteral("Imprimer %1 fiche(s)").arg(c.pages.size())), -1)
        << f.questions[0].toStdString();
    // One job: one document whose pages follow the list.
    const std::vector<std::string> pages = pageTexts(pdf);
    // One page per card, so the page count equals the card count and page i must hold name i.
    ASSERT_EQ(pages.size(), c.pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_NE(pages[i].find(c.pages[i]), std::string::npos) << i << "\n" << pages[i];
    ASSERT_EQ(f.reports.size(), 1u);
    // The report is the done text with the card count, plus a second line for skipped blank names
    // when there are any.
    QString expected = text(ProgramText::PrintListDone).arg(c.pages.size());
    if (c.skipped)
        expected += QLatin1Char('\n') + text(ProgramText::BlankNamesSkipped).arg(c.skipped);
    EXPECT_EQ(f.reports[0], expected);
    EXPECT_EQ(w.focusWidget(), f.list());
}

// Names each instance by its row, such as CardListPrinting/CardListPrintingUnderFilter.All.
INSTANTIATE_TEST_SUITE_P(CardListPrinting, CardListPrintingUnderFilter, ::testing::ValuesIn(kListPrintRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CardListPrinting, NoAnswerNoNamesNoPrinter)
{
    {
        ListWindow f; // "Non" to the question: no job at all
        f.answer = false;
        f.printTo(f.dir / "job.pdf");
        f.open().runSystemCommand(CPublisherCardDlg::kPrintListCommand);
        EXPECT_FALSE(fs::exists(f.dir / "job.pdf"));
        EXPECT_TRUE(f.reports.empty());
    }
    {
        ListWindow f; // only a blank name: nothing to ask about
        f.congregation.publishers = {person("", " ", 31)};
        f.printTo(f.dir / "job.pdf");
        f.open().runSystemCommand(CPublisherCardDlg::kPrintListCommand);
        // With no printable card, no question is asked: the command reports NothingToPrint and
        // writes no file.
        EXPECT_TRUE(f.questions.empty());
        EXPECT_EQ(f.reports, std::vector<QString>{text(ProgramText::NothingToPrint)});
        EXPECT_FALSE(fs::exists(f.dir / "job.pdf"));
    }
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return; // the rest needs a machine without printers
    // No printTo here, so the window looks for a real printer.
    ListWindow f;
    f.open().runSystemCommand(CPublisherCardDlg::kPrintListCommand);
    // The only message is "No Printer", and no question is asked.
    EXPECT_EQ(f.messages, std::vector<QString>{QStringLiteral("No Printer")});
    EXPECT_TRUE(f.questions.empty());
}

TEST(CardListPrinting, CancelStopsBetweenTwoPagesAndSendsNothingMore)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    ListWindow f;
    const fs::path pdf = f.dir / "job.pdf";
    f.printTo(pdf);
    f.config.listDialogs.progress = nullptr; // the real progress dialog, Cancel pressed by mouse
    CPublisherCardDlg& w = f.open();
    f.paint();
    // The window repaints while the cards are made: a repaint asked for
    // during the run is done during the run.
    struct PaintCounter : QObject {
        // Counts the Paint events that reach the list's viewport; returning false lets painting go
        // on.
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    f.list()->viewport()->installEventFilter(&counter);
    // Stays -1 until the progress dialog shows card 1, then holds the paint count at that moment.
    int paintsDuringRun = -1;
    // The progress value at which Cancel was clicked, or -1 before that.
    int cancelledAt = -1;
    QTimer presser;
    // With interval 0, the timer fires whenever the event loop is idle, which during the run
    // happens while the progress dialog processes events.
    presser.setInterval(0);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* progress = w.findChild<QProgressDialog*>();
        // There is nothing to do before the progress dialog exists, or once Cancel has been
        // clicked.
        if (!progress || cancelledAt >= 0)
            return;
        // At card 1, the paint count is noted and a repaint is asked for; by card 2 the count must
        // have grown, which shows the run lets the window repaint.
        if (progress->value() == 1 && paintsDuringRun < 0) {
            paintsDuringRun = counter.paints;
            f.list()->viewport()->update();
        }
        // Waits for the second card before pressing.
        if (progress->value() < 2)
            return;
        EXPECT_GT(counter.paints, paintsDuringRun);
        EXPECT_TRUE(progress->isVisible());
        // The label counts from 1 and shows the total: value 2 reads "Fiche 2 sur 5".
        EXPECT_EQ(progress->labelText(), QStringLiteral("Fiche 2 sur 5"));
        cancelledAt = progress->value();
        // Clicks the first push button found in the dialog, its Cancel button, with the mouse.
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    presser.start();
    // Returns only when the command ends; the presser fires inside it.
    w.runSystemCommand(CPublisherCardDlg::kPrintListCommand);
    presser.stop();
    ASSERT_EQ(cancelledAt, 2);
    EXPECT_EQ(pdfPages(pdf), 2); // the two cards done before Cancel, nothing after
    EXPECT_EQ(f.reports, std::vector<QString>{text(ProgramText::PrintListCancelled).arg(2)});
    EXPECT_EQ(w.findChild<QProgressDialog*>(), nullptr); // the progress dialog is gone
}

// ---- PDF files ----

struct PdfCase {
    const char* name;
    // The controls clicked in the window, in order.
    std::vector<int> clicks; // controls clicked in the window, in order
    // Exporter options that ask for the same cards that the clicks set up in the window.
    const char* exporterOptions;
    int pages; // a blank name under "last name first" is "," and prints
    // The blank names the report must give as skipped.
    int skipped;
    const char* shown; // a word the cards must hold
};
void PrintTo(const PdfCase& row, std::ostream* out) { *out << row.name; }

class PdfLikeTheExporter : public ::testing::TestWithParam<PdfCase> {};

TEST_P(PdfLikeTheExporter, SameWordsAtTheSamePlaces)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The exporter program is looked for beside the test binary, whose path /proc/self/exe gives.
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "quorvel-print";
    ASSERT_TRUE(fs::exists(built)) << "build the quorvel-print target first";

    ListWindow f;
    // Window and exporter read the test's own profile, never the one a
    // developer's use of the build tree left beside the programs.
    const fs::path exporter = quorvel::testing::programIn(built, f.dir.path());
    // An empty path means no exporter was made ready, and the case stops here.
    ASSERT_FALSE(exporter.empty());
    // Margins in the test's profile: both programs must read and apply them for the word boxes to
    // agree.
    quorvel::testing::writeBytes(f.dir / "quorvel.INI", "[Margins]\nTop=0.30\nLeft=0.50\n");
    auto anne = person("Anne", "Dupont", 101, 1);
    // Anne gets figures, hours and an extended record with a fuller name, so the cards hold data
    // and --full-name shows "Anne-Marie".
    anne.extendedRecordNumber = 1;
    anne.personFlags = 0x40;
    anne.setFigure(0, 9, 0, 14);
    anne.setHours(9, 0, 11, 2);
    f.congregation.publishers[0] = anne;
    f.congregation.extended.push_back({1, 101, "Anne-Marie Dupont", "", ""});
    const fs::path mine = f.dir / "window.pdf";
    // The second member true saves the whole list, while the false in
    // TheCardShownAloneAndTheReplacementQuestion saves only the card shown.
    f.pdfChoice = PdfChoice{QString::fromStdString(mine.string()), true};
    CPublisherCardDlg& w = f.open();
    for (int id : GetParam().clicks)
        f.click(id);
    w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    ASSERT_TRUE(fs::exists(mine));
    ASSERT_EQ(f.reports.size(), 1u);
    // The report gives the page count and only the file name, not the full path.
    QString report = text(ProgramText::SavePdfDone).arg(GetParam().pages).arg(QStringLiteral("window.pdf"));
    if (GetParam().skipped)
        report += QLatin1Char('\n') + text(ProgramText::BlankNamesSkipped).arg(GetParam().skipped);
    EXPECT_EQ(f.reports[0], report);
    EXPECT_EQ(pdfPages(mine), GetParam().pages);

    // The exporter on the same data, for the same paper as the window's PDF.
    const std::vector<std::string> ours = wordsAndPlaces(mine);
    ASSERT_FALSE(ours.empty());
    // The paper is read from the first page entry: a 612-point width is Letter and anything else
    // is taken as A4, and the exporter is given the same.
    const std::string page = ours.front().find("612") != std::string::npos ? "Letter" : "A4";
    int status = -1;
    // The exporter runs in the data folder, so it reads the same data and quorvel.INI, and --today
    // fixes the day the cards are made for.
    const std::string out = run("cd '" + f.dir.path().string() + "' && '" + exporter.string()
                                    + "' --output exported.pdf --all --today 2024-12-05 --page " + page + " "
                                    + GetParam().exporterOptions + " 2>&1",
                                &status);
    // 2>&1 puts the exporter's messages in out, which is shown when it fails.
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> theirs = wordsAndPlaces(f.dir / "exported.pdf");
    // Every page size, word and box must agree between the two files.
    EXPECT_EQ(ours, theirs);
    // The word is framed by " " and " @", so only a whole word matches, as in "1 Anne-Marie @…".
    const std::string shown = std::string(" ") + GetParam().shown + " @";
    EXPECT_NE(std::find_if(ours.begin(), ours.end(),
                           [&](const std::string& s) { return s.find(shown) != std::string::npos; }),
              ours.end());
}

// The last case prints six pages and skips none, and it checks for the word 14 instead of the full
// name.
INSTANTIATE_TEST_SUITE_P(
    CardListPdf, PdfLikeTheExporter,
    ::testing::Values(
        PdfCase{"CompleteCard", {Id::IdFullCard}, "--full-card --no-totals --full-name", 5, 1, "Anne-Marie"},
        PdfCase{"CompleteCardPreviousYearWithTotals",
                {Id::IdFullCard, Id::IdPreviousYear, Id::IdTotals},
                "--full-card --previous-year --full-name",
                5,
                1,
                "Anne-Marie"},
        PdfCase{"DataOnlyThreeMonthsAndHeader",
                {Id::IdFirstMonth, Id::IdFirstMonth + 1, Id::IdFirstMonth + 2, Id::IdPrintHeader},
                "--months 9,10,11 --no-totals --full-name",
                5,
                1,
                "Anne-Marie"},
        PdfCase{"LastNameFirstWithoutHeader",
                {Id::IdLastNameFirst, Id::IdPrintHeader, Id::IdFirstMonth + 1},
                "--months 10 --no-header --no-totals --last-name-first --full-name",
                6,
                0,
                "14"}),
    [](const ::testing::TestParamInfo<PdfCase>& row) { return std::string(row.param.name); });

TEST(CardListPdf, TheCardShownAloneAndTheReplacementQuestion)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    ListWindow f;
    const fs::path target = f.dir / "fiche.pdf";
    // A file is already there, so saving must first ask whether to replace it.
    quorvel::testing::writeBytes(target, "old contents");
    // false saves only the card shown.
    f.pdfChoice = PdfChoice{QString::fromStdString(target.string()), false};
    CPublisherCardDlg& w = f.open();
    f.clickRow(2); // Luc Martin

    f.answer = false; // keep the file
    w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    ASSERT_EQ(f.questions.size(), 1u);
    // The question names the file only, not its folder.
    EXPECT_EQ(f.questions[0], text(ProgramText::SavePdfReplace).arg(QStringLiteral("fiche.pdf")));
    EXPECT_EQ(f.destructiveQuestions, std::vector<bool>{true}); // a hasty Enter keeps the file
    EXPECT_EQ(readBytes(target), "old contents");

    f.answer = true;
    // Answered yes: the question is asked again, and the file now holds one page for Luc Martin.
    w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    EXPECT_EQ(f.questions.size(), 2u);
    EXPECT_EQ(pdfPages(target), 1);
    const std::vector<std::string> pages = pageTexts(target);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Luc Martin"), std::string::npos) << pages[0];
    // Only the three data files and the new PDF remain; no temporary file is left.
    EXPECT_EQ(filesIn(f.dir.path()),
              (std::vector<std::string>{"bkstudy.dat", "fiche.pdf", "remark9.dat", "tdat9.bin"}));

    // A folder of that name is never replaced.
    fs::create_directory(f.dir / "dossier.pdf");
    // true here means the whole list, but the folder stops the save before any cards are made.
    f.pdfChoice = PdfChoice{QString::fromStdString((f.dir / "dossier.pdf").string()), true};
    w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    // Reported as SavePdfNotAFile with the bare name, and the folder is left standing.
    EXPECT_EQ(f.messages, std::vector<QString>{text(ProgramText::SavePdfNotAFile).arg(QStringLiteral("dossier.pdf"))});
    EXPECT_TRUE(fs::is_directory(f.dir / "dossier.pdf"));
}

struct PdfCancelRow {
    const char* name;
    bool existing; // a file of that name is there before
};
void PrintTo(const PdfCancelRow& row, std::ostream* out) { *out << row.name; }

const PdfCancelRow kPdfCancelRows[] = {
    {"NewFile", false},
    {"OverAnExistingFile", true},
};

class CardListPdfCancelled : public ::testing::TestWithParam<PdfCancelRow> {};

TEST_P(CardListPdfCancelled, CancelLeavesNoFileAndTheOldOneUntouched)
{
    const bool existing = GetParam().existing;
    ListWindow f;
    const fs::path target = f.dir / "liste.pdf";
    if (existing)
        quorvel::testing::writeBytes(target, "old contents");
    f.pdfChoice = PdfChoice{QString::fromStdString(target.string()), true};
    // The progress recorder cancels once three cards are done.
    f.cancelAfter = 3;
    CPublisherCardDlg& w = f.open();
    w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    EXPECT_EQ(f.progressSeen, 3); // no page begun after Cancel
    // A cancelled save reports SavePdfCancelled and nothing more.
    EXPECT_EQ(f.reports, std::vector<QString>{text(ProgramText::SavePdfCancelled)});
    std::vector<std::string> expected{"bkstudy.dat", "remark9.dat", "tdat9.bin"};
    if (existing) {
        // The old file sorts between bkstudy.dat and remark9.dat, so it goes at index 1.
        expected.insert(expected.begin() + 1, "liste.pdf");
        EXPECT_EQ(readBytes(target), "old contents");
    }
    EXPECT_EQ(filesIn(f.dir.path()), expected); // no temporary file left either
}

INSTANTIATE_TEST_SUITE_P(CardListPdf, CardListPdfCancelled, ::testing::ValuesIn(kPdfCancelRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CardListPdf, UnwritableFolderIsReported)
{
    ListWindow f;
    // The path lies under folders that do not exist, so the file cannot be created.
    f.pdfChoice = PdfChoice{QString::fromStdString((f.dir / "no" / "such" / "x.pdf").string()), true};
    f.open().runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    ASSERT_EQ(f.messages.size(), 1u);
    // The message must start with the cannot-write text and the file name; the system's reason
    // after it is not checked.
    EXPECT_TRUE(f.messages[0].startsWith(QStringLiteral("Impossible d'écrire « x.pdf »")))
        << f.messages[0].toStdString();
    // A failed save gives no report.
    EXPECT_TRUE(f.reports.empty());
}

// Where "Enregistrer en PDF…" cannot write the whole file. Each case runs
// in a child process, so that the file-size limit and the mount stay there.
struct CutShortRow {
    const char* name;
    bool smallDisk; // a full small disk; else a file-size limit
    bool existing;  // a file of that name is there before
};
void PrintTo(const CutShortRow& row, std::ostream* out) { *out << row.name; }

const CutShortRow kCutShortRows[] = {
    {"FileSizeLimit", false, false},
    {"FileSizeLimitOverAnExistingFile", false, true},
    {"FullSmallDisk", true, false},
};

class CardListPdfCutShort : public ::testing::TestWithParam<CutShortRow> {};

TEST_P(CardListPdfCutShort, SaysSoAndLeavesNoFileNorTemporaryFile)
{
    const CutShortRow& row = GetParam();
    ListWindow f;
    const fs::path out = f.dir / "out";
    // out is the folder that is mounted over or size-limited, kept apart from the data files.
    fs::create_directory(out);
    bool mounted = false;
    if (row.smallDisk) {
        // A 64 KiB tmpfs; mounting needs privileges, and where it fails the case is skipped.
        mounted = ::mount("tmpfs", out.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        if (!mounted)
            GTEST_SKIP() << "this machine does not allow a tmpfs mount";
        // Almost full: a few kilobytes are left, less than the document needs.
        quorvel::testing::writeBytes(out / "filler", std::string(60 * 1024, 'x'));
    }
    const fs::path target = out / "liste.pdf";
    if (row.existing)
        quorvel::testing::writeBytes(target, "old contents");
    f.pdfChoice = PdfChoice{QString::fromStdString(target.string()), true};
    CPublisherCardDlg& w = f.open();

    // Flushes the stdio buffers before fork, so the child does not write the parent's buffered
    // output a second time.
    std::fflush(nullptr);
    // The child runs the command and tells the verdict by its exit code; the parent only checks
    // the folder afterwards.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        if (!row.smallDisk) {
            // As the programs do at start-up: the write fails instead.
            std::signal(SIGXFSZ, SIG_IGN);
            // A 4 KiB soft and hard limit on any file the child writes. With SIGXFSZ ignored, a
            // write past it fails with an error and the process is not killed.
            const rlimit limit{4 * 1024, 4 * 1024};
            // Exit code 90 marks a limit that could not be set; the parent sees it as a wrong
            // status.
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(90);
        }
        w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
        // The expected message is SavePdfFailed, with the file name and the cut-short reason.
        const QString expected
            = text(ProgramText::SavePdfFailed).arg(QStringLiteral("liste.pdf"), text(ProgramText::SavePdfCutShort));
        const bool said = f.messages == std::vector<QString>{expected};
        const bool quiet = f.reports.empty(); // no "page(s) enregistrée(s)"
        // Messages and reports go to stderr, so a failing case shows what the window said.
        for (const QString& message : f.messages)
            std::fprintf(stderr, "message: %s\n", qPrintable(message));
        for (const QString& report : f.reports)
            std::fprintf(stderr, "report: %s\n", qPrintable(report));
        ::_exit(said && quiet ? 0 : 1);
    }
    int status = 0;
    // Failed expectations inside the child would not reach the parent's test, so the exit code
    // carries the result.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The filler is removed before the checks, so only what the command left is looked at.
    if (mounted) {
        fs::remove(out / "filler");
    }
    // A child killed by a signal, such as SIGALRM after 60 seconds, fails here and shows the
    // signal's number.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the window did not report the failure as expected";
    if (row.existing) {
        EXPECT_EQ(readBytes(target), "old contents");
        // The old file is untouched, and it is the only entry, so no temporary file is left beside
        // it.
        EXPECT_EQ(filesIn(out), std::vector<std::string>{"liste.pdf"});
    } else {
        EXPECT_EQ(filesIn(out), std::vector<std::string>{}); // neither the file nor a temporary one
    }
    // MNT_DETACH unmounts at once, even if something still holds the mount.
    if (mounted)
        ::umount2(out.c_str(), MNT_DETACH);
}

INSTANTIATE_TEST_SUITE_P(CardListPdf, CardListPdfCutShort, ::testing::ValuesIn(kCutShortRows),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- preview ----

TEST(CardListPreview, ThePageThatImprimerPrints)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    ListWindow f;
    const fs::path printed = f.dir / "printed.pdf";
    const fs::path fromPreview = f.dir / "preview.pdf";
    f.printTo(printed);
    // Stays -1 if the preview callback never runs.
    int pagesShown = -1;
    qreal zoom = 0;
    QSizeF paper;
    f.onPreview = [&](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        // Lays out the preview's pages now, so pageCount is known before the dialog would show.
        preview->updatePreview();
        pagesShown = preview->pageCount();
        zoom = preview->zoomFactor();
        // The paper's full size in points, later matched against the page width that pdftotext
        // reports.
        paper = dialog.printer()->pageLayout().fullRect(QPageLayout::Point).size();
        // Printing from the preview prints on the preview's printer.
        dialog.printer()->setOutputFileName(QString::fromStdString(fromPreview.string()));
        // Prints the preview's pages through the dialog's printer, that is to fromPreview.
        preview->print();
    };
    CPublisherCardDlg& w = f.open();
    f.click(Id::IdFullCard);
    f.clickRow(1); // Paul Durand
    w.runSystemCommand(CPublisherCardDlg::kPreviewCommand);
    EXPECT_EQ(pagesShown, 1);
    EXPECT_DOUBLE_EQ(zoom, trueSizeZoomFor(w)); // true size on this screen
    // Prints the same card with the window's own print command, to printed.
    w.PrintCard();
    const std::vector<std::string> byButton = wordsAndPlaces(printed);
    ASSERT_FALSE(byButton.empty());
    // Printing from the preview and printing from the window must put the same words at the same
    // places on the same paper.
    EXPECT_EQ(wordsAndPlaces(fromPreview), byButton);
    // The first entry is the page line, so it must hold the preview printer's paper width, cut to
    // whole points.
    EXPECT_NE(byButton.front().find(std::to_string(static_cast<int>(paper.width()))), std::string::npos)
        << byButton.front();
    EXPECT_NE(pageTexts(fromPreview).at(0).find("Paul Durand"), std::string::npos);
    EXPECT_EQ(w.focusWidget(), f.list());
}

TEST(CardListPreview, NothingToPreviewForABlankName)
{
    ListWindow f;
    f.congregation.publishers = {person("", " ", 31)};
    int previews = 0;
    f.onPreview = [&](QPrintPreviewDialog&) { ++previews; };
    f.open().runSystemCommand(CPublisherCardDlg::kPreviewCommand);
    // A list holding only a blank name opens no preview and reports NothingToPrint instead.
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(f.reports, std::vector<QString>{text(ProgramText::NothingToPrint)});
}

// ---- the real boxes of the list commands ----

// Looks at the first modal box that opens while it lives and answers it
// with a key, as a user would; gives up after a few seconds so that a
// box that never opens fails the test instead of hanging it.
struct BoxWatcher {
    // What the box showed, filled in when the watcher answers it.
    QString title, text, defaultButton;
    // The key sent to the box; Return chooses its default button.
    int key = Qt::Key_Return;
    QTimer timer;
    int ticks = 0;

    BoxWatcher()
    {
        // Polls every 5 ms, and after 1000 empty polls, about five seconds, it stops.
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // While confirm runs its box modally, activeModalWidget is that box; any other widget,
            // or a box not yet shown, counts as not yet open.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (++ticks > 1000)
                    timer.stop();
                return;
            }
            // Stops first, so only the first box is answered and the key is sent once.
            timer.stop();
            title = box->windowTitle();
            text = box->text();
            // Empty when the box has no default button.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        });
        timer.start();
    }
};

struct QuestionRow {
    const char* name;
    bool destructive;
    // The text of the default button, with its & mnemonic marker.
    const char* defaultButton;
    bool enterAnswers; // what Enter answers
};
void PrintTo(const QuestionRow& row, std::ostream* out) { *out << row.name; }

class ListCommandQuestion : public ::testing::TestWithParam<QuestionRow> {};

TEST_P(ListCommandQuestion, EnterGivesTheDefaultAnswer)
{
    const QuestionRow& c = GetParam();
    CardListDialogs dialogs;
    // dialogs is given the standard boxes instead of recorders.
    completeWithStandardDialogs(dialogs);
    BoxWatcher box;
    const QString title = text(ProgramText::SavePdfTitle);
    // confirm does not return while the box is open; the watcher's timer answers it with Return
    // from inside the box's loop.
    const bool answer = dialogs.confirm(nullptr, title, QStringLiteral("?"), c.destructive);
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.defaultButton, QString::fromUtf8(c.defaultButton));
    EXPECT_EQ(answer, c.enterAnswers);
}

// A destructive question defaults to Non, so Enter answers false; the print question defaults to
// Oui, so Enter answers true.
INSTANTIATE_TEST_SUITE_P(CardListCommands, ListCommandQuestion,
                         ::testing::Values(QuestionRow{"ReplaceAFileDefaultsToNon", true, "&Non", false},
                                           QuestionRow{"PrintTheListDefaultsToOui", false, "&Oui", true}),
                         [](const ::testing::TestParamInfo<QuestionRow>& row) { return std::string(row.param.name); });

struct PdfFailureRow {
    const char* name;
    const char* target; // in the data folder
    bool makeFolder;    // a folder stands at the target
    // The program text that the box's text must start with.
    ProgramText message;
};
void PrintTo(const PdfFailureRow& row, std::ostream* out) { *out << row.name; }

class PdfFailureBox : public ::testing::TestWithParam<PdfFailureRow> {};

TEST_P(PdfFailureBox, IsTitledByTheCommand)
{
    const PdfFailureRow& c = GetParam();
    ListWindow f;
    const fs::path target = f.dir / c.target;
    if (c.makeFolder)
        fs::create_directory(target);
    f.pdfChoice = PdfChoice{QString::fromStdString(target.string()), true};
    CPublisherCardDlg& w = f.open();
    // The real box, not the fixture's recorder.
    const CDialog::MessageHandler recorder = CDialog::setMessageHandler(nullptr);
    BoxWatcher box;
    w.runSystemCommand(CPublisherCardDlg::kSavePdfCommand);
    CDialog::setMessageHandler(recorder);
    EXPECT_EQ(box.title, text(ProgramText::SavePdfTitle));
    // The reason the system gives (the second argument, if any) follows the text.
    const QString name = QString::fromStdString(target.filename().string());
    // SavePdfFailed takes the name and a reason, and an empty reason leaves just its start; the
    // other text takes only the name.
    const QString expected
        = c.message == ProgramText::SavePdfFailed ? text(c.message).arg(name, QString()) : text(c.message).arg(name);
    EXPECT_TRUE(box.text.startsWith(expected)) << box.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CardListPdf, PdfFailureBox,
    ::testing::Values(PdfFailureRow{"AFolderStandsThere", "dossier.pdf", true, ProgramText::SavePdfNotAFile},
                      PdfFailureRow{"NoSuchFolder", "absent/fiches.pdf", false, ProgramText::SavePdfFailed}),
    [](const ::testing::TestParamInfo<PdfFailureRow>& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
