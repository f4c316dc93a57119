// SPDX-License-Identifier: GPL-3.0-or-later
// What a user of the card window waits for, on the offscreen platform:
// - opening the window (data load, list fill, first paint of both previews);
// - a selection change in the 909-publisher list until both previews are
//   painted, against two plain widgets replaying the same drawing;
// - the window's close (settings and layout written), against an empty
//   dialog of the same size closing after the same bytes are written plainly.
// - the full list saved as one PDF from the window, against the exporter
//   writing the same cards.
// The cold start of the whole program is measured by quorvel_startup_bench.
#include "DemoCongregation.h"
#include "Floor.h"
#include "PaintRecording.h"
#include "cli/CardExport.h"

#include "layout/CardLayout.h"
#include "toolkit/CPreviewPanel.h"
#include "ui/CPublisherCardDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quorvel::CPublisherCardDlg;

// The congregation files in a temporary folder for the life of the run.
class DemoFolder {
public:
    explicit DemoFolder(bool large)
    {
        std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        quorvel::datawriter::DemoOptions options;
        options.year = 2026;
        options.month = 1;
        options.large = large;
        quorvel::datawriter::makeDemoCongregation(options).writeTo(m_path);
    }
    ~DemoFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

quorvel::PublisherCardConfig configFor(const DemoFolder& folder)
{
    quorvel::PublisherCardConfig config;
    config.dataDirectory = folder.path();
    config.profilePath = folder.path() / "bench.INI";
    config.year = 2026;
    config.month = 1;
    return config;
}

void openAndPaint(benchmark::State& state, bool large)
{
    const DemoFolder folder(large);
    const quorvel::PublisherCardConfig config = configFor(folder);
    int listed = 0;
    for (auto _ : state) {
        CPublisherCardDlg window(config);
        window.create();
        const QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        listed = window.listCount(CPublisherCardDlg::IdList);
    }
    state.counters["listed"] = listed;
}

void BM_OpenWindowDemo(benchmark::State& state) { openAndPaint(state, false); }
void BM_OpenWindowFullTable(benchmark::State& state) { openAndPaint(state, true); }

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Two panels at the places of the window's previews that replay what the
// previews drew for a publisher.
class ReplayPanel : public QWidget {
public:
    explicit ReplayPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    const quorvel::bench::PaintRecording* recording = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (recording)
            recording->replay(painter);
    }
};

quorvel::bench::PaintRecording recordPanel(QWidget* panel)
{
    quorvel::bench::RecordingDevice device(panel->size(), panel->logicalDpiX(), panel->logicalDpiY());
    panel->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.take();
}

// (c) The next publisher of the list selected (as by the arrow key) until
// both previews have painted.
void BM_SelectionChange(benchmark::State& state)
{
    const DemoFolder folder(true);
    CPublisherCardDlg window(configFor(folder));
    window.create();
    window.show();
    QApplication::processEvents();
    auto* list = qobject_cast<QListWidget*>(window.control(CPublisherCardDlg::IdList));
    QWidget* header = window.control(CPublisherCardDlg::IdHeaderPreview);
    QWidget* body = window.control(CPublisherCardDlg::IdBodyPreview);
    const int rows = std::min(list->count(), 200);

    // The floor: what the previews drew for each row, replayed.
    std::vector<quorvel::bench::PaintRecording> headers, bodies;
    for (int row = 0; row < rows; ++row) {
        list->setCurrentRow(row);
        headers.push_back(recordPanel(header));
        bodies.push_back(recordPanel(body));
    }
    list->setCurrentRow(0);
    QApplication::processEvents();
    QWidget floorWindow;
    floorWindow.resize(window.size());
    auto* floorHeader = new ReplayPanel(&floorWindow);
    floorHeader->setGeometry(header->geometry());
    auto* floorBody = new ReplayPanel(&floorWindow);
    floorBody->setGeometry(body->geometry());
    floorWindow.show();
    QApplication::processEvents();

    PaintCounter counter;
    header->installEventFilter(&counter);
    body->installEventFilter(&counter);
    int row = 0, floorRow = 0;
    quorvel::bench::measureAgainstFloor(
        state,
        [&] {
            row = (row + 1) % rows;
            list->setCurrentRow(row);
            QApplication::processEvents();
        },
        [&] {
            floorRow = (floorRow + 1) % rows;
            floorHeader->recording = &headers[static_cast<std::size_t>(floorRow)];
            floorBody->recording = &bodies[static_cast<std::size_t>(floorRow)];
            floorHeader->update();
            floorBody->update();
            QApplication::processEvents();
        });
    state.counters["paints_per_change"]
        = static_cast<double>(counter.paints) / static_cast<double>(state.iterations() + 1);
    state.counters["listed"] = list->count();
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// (e) Closing the window after a setting changed: the settings and the
// layout file are written and the window goes away.
void BM_CloseWindow(benchmark::State& state)
{
    const DemoFolder folder(true);
    const quorvel::PublisherCardConfig config = configFor(folder);
    const fs::path layoutFile = folder.path() / quorvel::layoutFileName(0);
    std::string settingsBytes, layoutBytes;
    QSize size;

    const auto subject = [&] {
        CPublisherCardDlg window(config);
        window.create();
        window.show();
        QApplication::processEvents();
        // A setting changed as a user changes one: the name order box.
        qobject_cast<QAbstractButton*>(window.control(CPublisherCardDlg::IdLastNameFirst))->click();
        const double seconds = quorvel::bench::timed([&] {
            static_cast<QDialog&>(window).reject(); // Esc or the close box
            QApplication::processEvents();
        });
        settingsBytes = readFile(config.profilePath);
        layoutBytes = readFile(layoutFile);
        size = window.size();
        return seconds;
    };
    const auto floor = [&] {
        QDialog dialog;
        dialog.setFixedSize(size.isValid() ? size : QSize(700, 400));
        dialog.show();
        QApplication::processEvents();
        return quorvel::bench::timed([&] {
            std::ofstream(folder.path() / "floor.INI", std::ios::binary) << settingsBytes;
            std::ofstream(folder.path() / "floor.dat", std::ios::binary) << layoutBytes;
            dialog.reject();
            QApplication::processEvents();
        });
    };
    subject(); // the bytes and the size for the floor
    quorvel::bench::measureAgainstFloorTimed(state, subject, floor);
    state.counters["settings_bytes"] = static_cast<double>(settingsBytes.size());
    state.counters["layout_bytes"] = static_cast<double>(layoutBytes.size());
}

BENCHMARK(BM_OpenWindowDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindowFullTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionChange)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloseWindow)->Iterations(15)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Records when each card is done, to find the longest stretch in which the
// window could not answer Cancel.
struct TimedProgress : quorvel::CardProgress {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double* longestMs;
    explicit TimedProgress(double* longest) : longestMs(longest) {}
    void setDone(int, int) override
    {
        const Clock::time_point now = Clock::now();
        *longestMs = std::max(*longestMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    bool cancelled() const override { return false; }
};

// The 909-publisher list saved as one PDF from the window ("Enregistrer en
// PDF", the whole list) against quorvel-print writing the same cards, each
// timed in the same iteration. Counters: both times, their ratio, and the
// longest stretch between two event-processing points of the window.
void BM_ListToPdfAgainstExporter(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const bool complete = state.range(0) != 0;
    const DemoFolder folder(true);
    quorvel::PublisherCardConfig config;
    config.dataDirectory = folder.path();
    config.profilePath = folder.path() / "bench.INI";
    config.year = 2026;
    config.month = 1;
    const std::filesystem::path windowPdf = folder.path() / "window.pdf";
    double longestMs = 0;
    int reports = 0;
    config.listDialogs.confirm = [](QWidget*, const QString&, const QString&, bool) { return true; };
    config.listDialogs.inform = [&](QWidget*, const QString&, const QString&) { ++reports; };
    config.listDialogs.choosePdf = [&](QWidget*, const quorvel::PdfRequest&) {
        return std::optional<quorvel::PdfChoice>(quorvel::PdfChoice{QString::fromStdString(windowPdf.string()), true});
    };
    config.listDialogs.progress = [&](QWidget*, const QString&, int) -> std::unique_ptr<quorvel::CardProgress> {
        return std::make_unique<TimedProgress>(&longestMs);
    };
    quorvel::CPublisherCardDlg window(config);
    window.create();
    if (complete)
        qobject_cast<QAbstractButton*>(window.control(quorvel::CPublisherCardDlg::IdFullCard))->click();

    quorvel::exporter::ExportOptions options;
    options.output = (folder.path() / "exported.pdf").string();
    options.selection = quorvel::exporter::ExportOptions::Selection::All;
    options.fullCard = complete;
    options.totals = false;  // unavailable in the window in January
    options.fullName = true; // the window opens with the full name in use
    options.today = QDate(2026, 1, 1);

    double windowSeconds = 0;
    double exporterSeconds = 0;
    for (auto _ : state) {
        // Alternated, so that both meet the same machine load.
        const Clock::time_point a = Clock::now();
        window.runSystemCommand(quorvel::CPublisherCardDlg::kSavePdfCommand);
        const Clock::time_point b = Clock::now();
        const auto result = quorvel::exporter::exportCards(options, folder.path(), config.profilePath, nullptr);
        const Clock::time_point c = Clock::now();
        if (result.exitCode != 0)
            state.SkipWithError(result.message.c_str());
        windowSeconds += std::chrono::duration<double>(b - a).count();
        exporterSeconds += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["windowMs"] = windowSeconds / n * 1000;
    state.counters["exporterMs"] = exporterSeconds / n * 1000;
    state.counters["ratio"] = exporterSeconds > 0 ? windowSeconds / exporterSeconds : 0;
    state.counters["longestPageMs"] = longestMs;
    state.counters["pdfBytes"] = static_cast<double>(std::filesystem::file_size(windowPdf));
    state.counters["exportedBytes"] = static_cast<double>(std::filesystem::file_size(options.output));
    if (reports != static_cast<int>(state.iterations()))
        state.SkipWithError("the window did not finish every save");
}

// 0: data only (the window as it opens), 1: the complete card.
BENCHMARK(BM_ListToPdfAgainstExporter)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
