// Opening the card window: the data load, the list fill and the first paint
// of both previews (the whole window rendered offscreen with grab()).
#include "CardExport.h"
#include "DemoCongregation.h"
#include "ui/CPublisherCardDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The congregation files in a temporary folder for the life of the run.
class DemoFolder {
public:
    explicit DemoFolder(bool large)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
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
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void openAndPaint(benchmark::State& state, bool large)
{
    const DemoFolder folder(large);
    quorvel::PublisherCardConfig config;
    config.dataDirectory = folder.path();
    config.profilePath = folder.path() / "bench.INI";
    config.year = 2026;
    config.month = 1;
    int listed = 0;
    for (auto _ : state) {
        quorvel::CPublisherCardDlg window(config);
        window.create();
        const QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        listed = window.listCount(quorvel::CPublisherCardDlg::IdList);
    }
    state.counters["listed"] = listed;
}

void BM_OpenWindowDemo(benchmark::State& state) { openAndPaint(state, false); }
void BM_OpenWindowFullTable(benchmark::State& state) { openAndPaint(state, true); }

BENCHMARK(BM_OpenWindowDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindowFullTable)->Unit(benchmark::kMillisecond);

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
    config.listDialogs.confirm = [](QWidget*, const QString&, const QString&) { return true; };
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
    options.totals = false; // unavailable in the window in January
    options.fullName = true; // the window opens with the full name in use
    options.today = std::array<int, 3>{2026, 1, 1};

    double windowSeconds = 0;
    double exporterSeconds = 0;
    for (auto _ : state) {
        // Alternated, so that both meet the same machine load.
        const Clock::time_point a = Clock::now();
        window.runSystemCommand(quorvel::CPublisherCardDlg::savePdfCommand);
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
