// Opening the card window: the data load, the list fill and the first paint
// of both previews (the whole window rendered offscreen with grab()).
#include "DemoCongregation.h"
#include "ui/CPublisherCardDlg.h"

#include <QApplication>
#include <QPixmap>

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
