#include "cli/CardExport.h"
#include "DemoCongregation.h"

#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "print/CardText.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"
#include "print/qt/QtDrawingSurface.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

// The demo congregation written once into a temporary folder and loaded
// the way the exporter loads it.
struct Demo {
    fs::path dir;
    PublisherTable table;
    GroupFile groups;
    RemarkTable remarks;
    ExtendedData extended;
    CardData card;

    Demo()
    {
        dir = fs::temp_directory_path() / ("quorvel-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        datawriter::DemoOptions options;
        options.year = 2026;
        options.month = 3;
        datawriter::makeDemoCongregation(options).writeTo(dir);
        loadPublisherData(table, groups, dir);
        extended.directory = dir;
        loadExtendedCount(extended);
        loadRemarks(remarks, table, dir);
        card.table = &table;
        card.remarks = &remarks;
        card.selectedRecord = 1;
        card.language = LanguageProfile::current();
        loadLayoutDefaults(card.layout, 0);
        card.dates = CardDates::fromToday(2026, 3);
        card.previousServiceYear = true;
        card.monthOn.fill(true);
        card.totalsOn = true;
        settleCardTexts(card, table, extended, true);
    }
    ~Demo() { fs::remove_all(dir); }
};

Demo& demo()
{
    static Demo d;
    return d;
}

void renderOnRecording(benchmark::State& state, bool full)
{
    CardData card = demo().card;
    card.fullCard = full;
    for (auto _ : state) {
        RecordingSurface surface;
        printCard(surface, card);
        benchmark::DoNotOptimize(surface.texts().data());
    }
}

void BM_CardOnRecordingSurface_DataOnly(benchmark::State& state) { renderOnRecording(state, false); }
void BM_CardOnRecordingSurface_Complete(benchmark::State& state) { renderOnRecording(state, true); }

void BM_OneCompleteCardToPdf(benchmark::State& state)
{
    CardData card = demo().card;
    card.fullCard = true;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(600);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            QtDrawingSurface surface(painter);
            printCard(surface, card);
        }
        benchmark::DoNotOptimize(buffer.size());
    }
}

void BM_ExportDemoCongregationToPdf(benchmark::State& state)
{
    const fs::path dir = demo().dir;
    exporter::ExportOptions options;
    options.selection = exporter::ExportOptions::Selection::All;
    options.fullCard = state.range(0) != 0;
    options.monthOn.fill(true);
    options.today = std::array<int, 3>{2026, 3, 15};
    options.output = (dir / "all.pdf").string();
    int pages = 0;
    for (auto _ : state) {
        const exporter::ExportResult result = exporter::exportCards(options, dir, dir / "none.INI", nullptr);
        if (result.exitCode != exporter::ExitOk)
            state.SkipWithError(result.message.c_str());
        pages = result.pages;
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_CardOnRecordingSurface_DataOnly);
BENCHMARK(BM_CardOnRecordingSurface_Complete);
BENCHMARK(BM_OneCompleteCardToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDemoCongregationToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
