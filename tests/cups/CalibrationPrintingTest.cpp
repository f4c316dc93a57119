// SPDX-License-Identifier: GPL-3.0-or-later
// Card stock aligned in two prints, end to end: a printer whose printable
// area lies off by an amount this reading code never uses, a card stock fed
// at a place of its own, the calibration sheet printed through the window's
// assistant, the numbers read where the card's own rules cross the scales,
// typed in, and a data-only card that lands on the card.
#include "PrintSystem.h"

#include "DialogDriving.h"
#include "WindowFixture.h"

#include "print/CalibrationSheet.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"
#include "print/qt/QtDrawingSurface.h"
#include "ui/CCalibrationDlg.h"
#include "ui/COptionsDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Id = CPublisherCardDlg::ControlId;

constexpr cupstest::Paper kA4{"A4", 595, 842};
constexpr double kPointsPerMm = 72 / 25.4;

// Where the card stock lies on the sheet as the printer takes it in, in
// millimetres from the sheet's corner: the card's own rules are there.
constexpr double kCardLeftMm = 11.0;
constexpr double kCardTopMm = 9.5;

// One word of a page as pdftotext -bbox gives it, in points from the top
// left corner.
struct Word {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double midX() const { return (xMin + xMax) / 2; }
    double midY() const { return (yMin + yMax) / 2; }
};

std::string attribute(const std::string& tag, const std::string& name)
{
    const auto at = tag.find(name + "=\"");
    if (at == std::string::npos)
        return {};
    const auto begin = at + name.size() + 2;
    return tag.substr(begin, tag.find('"', begin) - begin);
}

std::string unescape(std::string text)
{
    const std::pair<const char*, const char*> entities[]
        = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [from, to] : entities)
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::string(from).size(), to);
    return text;
}

std::vector<Word> wordsOf(const fs::path& pdf, const fs::path& work)
{
    const fs::path html = work / (pdf.filename().string() + ".html");
    cupstest::shell("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' '" + html.string() + "'");
    std::ifstream in(html);
    std::vector<Word> words;
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find("<word ");
        if (open == std::string::npos)
            continue;
        const auto close = line.find('>', open);
        const auto end = line.find("</word>", close);
        if (close == std::string::npos || end == std::string::npos)
            continue;
        const std::string tag = line.substr(open, close - open);
        Word w;
        w.text = unescape(line.substr(close + 1, end - close - 1));
        w.xMin = std::stod(attribute(tag, "xMin"));
        w.yMin = std::stod(attribute(tag, "yMin"));
        w.xMax = std::stod(attribute(tag, "xMax"));
        w.yMax = std::stod(attribute(tag, "yMax"));
        words.push_back(w);
    }
    return words;
}

// The words of a job's document; the daemon may still be busy with the
// file for a moment after the job is listed as finished.
std::vector<Word> jobWords(const fs::path& document, const fs::path& work)
{
    std::vector<Word> words;
    for (int attempt = 0; attempt < 50 && words.empty(); ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(100ms);
        words = wordsOf(document, work);
    }
    return words;
}

// Waits for a job after `previous` to have finished and returns the
// document the window sent.
fs::path waitForJob(const cupstest::TestQueue& queue, const fs::path& previous)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (cupstest::shell("lpstat -o " + queue.name()).empty()) {
            const fs::path document = queue.lastJobDocument();
            // The daemon may still be writing it: a whole PDF ends the wait.
            int status = -1;
            if (!document.empty() && document != previous) {
                cupstest::shell("pdfinfo '" + document.string() + "'", &status);
                if (status == 0)
                    return document;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// The scales and the card's rules where a card lying at the corner of the
// sheet has them: the sheet drawn with no margins, in points.
struct CardRule {
    char letter;
    ScaleAxis axis;
    double rule;     // the card's rule, along the scale
    double position; // the scale's row or column, roughly
};

std::vector<CardRule> cardRules(const CardData& card)
{
    CardData atCorner = card;
    atCorner.topMargin = "0.00";
    atCorner.leftMargin = "0.00";
    constexpr int kFine = 7200; // 100 units per point
    RecordingSurface surface(kFine, kFine);
    std::vector<CardRule> rules;
    for (const CalibrationScale& s : calibrationScales(surface, atCorner)) {
        const bool across = s.axis == ScaleAxis::Across;
        rules.push_back({s.letter, s.axis, s.reference / 100.0 + (across ? kCardLeftMm : kCardTopMm) * kPointsPerMm,
                         s.position / 100.0 + (across ? kCardTopMm : kCardLeftMm) * kPointsPerMm});
    }
    return rules;
}

bool isNumber(const std::string& text, int& value)
{
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos || text == "-")
        return false;
    value = std::stoi(text);
    return value >= -kScaleReach && value <= kScaleReach;
}

// Reads a scale as a person does: finds its numbers around where the card
// says the scale is, and takes the half millimetre where the card's rule
// crosses it. Returns tenths of a millimetre.
std::optional<int> readScale(const std::vector<Word>& words, const CardRule& card)
{
    const bool across = card.axis == ScaleAxis::Across;
    // The numbers stand within the card's misplacement (up to the scale's
    // reach) of where the card has the scale's row or column, and within
    // the scale's reach of the rule.
    std::map<int, const Word*> numbers;
    std::map<int, double> distance;
    for (const Word& w : words) {
        int n = 0;
        if (!isNumber(w.text, n))
            continue;
        const double off = std::abs((across ? w.midY() : w.midX()) - card.position);
        const double along = (across ? w.midX() : w.midY()) - card.rule;
        if (off > (kScaleReach + 5) * kPointsPerMm || std::abs(along) > (kScaleReach + 8) * kPointsPerMm)
            continue;
        if (!numbers.count(n) || off < distance[n])
            numbers[n] = &w, distance[n] = off;
    }
    if (numbers.size() < 2 * kScaleReach + 1)
        return std::nullopt;
    // The 0 of the scale, from all its numbers (each n mm from it).
    double zero = 0;
    for (const auto& [n, w] : numbers)
        zero += (across ? w->midX() : w->midY()) - n * kPointsPerMm;
    zero /= static_cast<double>(numbers.size());
    return static_cast<int>(std::lround((card.rule - zero) / kPointsPerMm * 2)) * 5;
}

struct CalibratingWindow : uitest::WindowFixture {
    CalibratingWindow()
    {
        auto jean = uitest::person("Jean", "Dupont", 101);
        jean.address = "12 rue des Lilas";
        jean.baptismDate = "05201995";
        jean.birthDate = "11031960";
        jean.personFlags = 0x22;     // elder, male
        jean.setFigure(0, 9, 0, 14); // October 2024
        jean.setHours(9, 0, 11, 2);
        congregation.publishers = {jean};
        std::ofstream(dir / "quorvel.INI") << "[Margins]\nTop=0.00\nLeft=0.00\n";
        config.printerSetup = [this](QWidget*, QPrinter& printer) {
            printer.setPrinterName(queueName);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        };
    }
    QString queueName;

    void setUpPrinter() { ASSERT_TRUE(confirmPrinterSetUp()); }

    // Opens the assistant from the window's menu and runs `drive` in it.
    bool inAssistant(const std::function<void(CCalibrationDlg&)>& drive)
    {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<CCalibrationDlg*>(QApplication::activeModalWidget())) {
                reached = true;
                drive(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        window->runSystemCommand(CPublisherCardDlg::kCalibrateCommand);
        return reached;
    }
};

// Prints the sheet through the assistant and reads every scale off the
// document that went to the printer.
std::map<char, int> printAndRead(CalibratingWindow& f, const cupstest::TestQueue& queue, fs::path& lastJob,
                                 const std::vector<CardRule>& rules)
{
    std::map<char, int> readings;
    const bool reached = f.inAssistant([&](CCalibrationDlg& d) {
        QTest::mouseClick(d.printButton(), Qt::LeftButton);
        QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_TRUE(reached);
    lastJob = waitForJob(queue, lastJob);
    EXPECT_FALSE(lastJob.empty()) << "the daemon kept no job file";
    if (lastJob.empty())
        return readings;
    const std::vector<Word> words = jobWords(lastJob, f.dir.path());
    for (const CardRule& rule : rules) {
        const std::optional<int> read = readScale(words, rule);
        EXPECT_TRUE(read.has_value()) << "scale " << rule.letter << " not found in " << lastJob << " (" << words.size()
                                      << " words)";
        if (read)
            readings[rule.letter] = *read;
    }
    return readings;
}

TEST(CalibrationPrinting, TwoPrintsAlignTheCardStock)
{
    // A printer whose printable area starts 4.3 mm from the left edge and
    // 2.8 mm from the top; nothing below this queue's set-up knows it.
    cupstest::TestQueue queue("calib", {kA4}, cupstest::Band{4.3 * kPointsPerMm, 2.8 * kPointsPerMm, 18, 18});
    ASSERT_TRUE(cupstest::PrintDaemon::running()) << cupstest::PrintDaemon::problem();
    ASSERT_TRUE(queue.ready()) << queue.problem();

    CalibratingWindow f;
    f.queueName = QString::fromStdString(queue.name());
    CPublisherCardDlg& w = f.open(2024, 12);
    f.paint();
    f.setUpPrinter();
    const std::vector<CardRule> rules = cardRules(w.cardSnapshot());

    // First sheet: the numbers where the card's rules cross the scales.
    fs::path lastJob;
    const std::map<char, int> first = printAndRead(f, queue, lastJob, rules);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_TRUE(f.inAssistant([&](CCalibrationDlg& d) {
        for (const auto& [letter, tenths] : first)
            d.readingBox(letter)->setValue(tenths / 10.0);
        QTest::mouseClick(d.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }));
    EXPECT_TRUE(f.messages.empty());
    std::cout << "readings A " << first.at('A') / 10.0 << " B " << first.at('B') / 10.0 << " C " << first.at('C') / 10.0
              << " D " << first.at('D') / 10.0 << " mm; margins now top " << w.session().topMargin() << " left "
              << w.session().leftMargin() << '\n';

    // Second sheet: 0 on every scale, to the small tick.
    const std::map<char, int> second = printAndRead(f, queue, lastJob, rules);
    ASSERT_EQ(second.size(), 4u);
    std::cout << "second sheet reads";
    for (const auto& [letter, tenths] : second)
        std::cout << ' ' << letter << ' ' << tenths / 10.0;
    std::cout << " mm\n";
    for (const auto& [letter, tenths] : second) {
        SCOPED_TRACE(std::string("scale ") + letter);
        EXPECT_LE(std::abs(tenths), 5);
    }

    // A data-only card on the printer, and the same card drawn with no
    // margins into a file: moved onto the card stock, every word of the
    // latter is where the printer put it.
    QTest::mouseClick(w.control(Id::IdPrint), Qt::LeftButton);
    lastJob = waitForJob(queue, lastJob);
    ASSERT_FALSE(lastJob.empty());
    const std::vector<Word> printed = jobWords(lastJob, f.dir.path());

    CardData card = w.printedCard();
    ASSERT_FALSE(card.fullCard);
    card.topMargin = "0.00";
    card.leftMargin = "0.00";
    const fs::path reference = f.dir / "at-corner.pdf";
    {
        QPdfWriter writer(QString::fromStdString(reference.string()));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        QtDrawingSurface surface(painter, 600, 600);
        printCard(surface, card);
    }
    const std::vector<Word> expected = wordsOf(reference, f.dir.path());
    ASSERT_GE(expected.size(), 8u);
    double worst = 0;
    for (const Word& e : expected) {
        const double x = e.xMin + kCardLeftMm * kPointsPerMm;
        const double y = e.yMin + kCardTopMm * kPointsPerMm;
        double nearest = 1e9;
        for (const Word& p : printed)
            if (p.text == e.text)
                nearest = std::min(nearest, std::hypot(p.xMin - x, p.yMin - y));
        EXPECT_LE(nearest / kPointsPerMm, 0.5)
            << '"' << e.text << "\" in " << lastJob << ", " << printed.size() << " words there";
        worst = std::max(worst, nearest / kPointsPerMm);
    }
    std::cout << "residual error of the data items: at most " << worst << " mm over " << expected.size() << " words\n";
}

} // namespace
} // namespace quorvel
