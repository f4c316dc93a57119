// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the printed card, each measured against a floor in the same run:
// - the all-cards export of the 909-publisher congregation (data only and
//   complete cards) against a replay of the very same drawing straight on
//   QPdfWriter;
// - one complete card to PNG against the same replay on a grey picture, and
//   against the colour picture the exporter drew before;
// - and, for the renderers alone, one card on the recording surface.
#include "DemoCongregation.h"
#include "Floor.h"
#include "PaintRecording.h"
#include "cli/CardExport.h"

#include "app/AppSettings.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "print/CardText.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"
#include "print/qt/QtDrawingSurface.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

constexpr int kDpi = 600;

// A congregation written once into a temporary folder and loaded the way
// the exporter loads it.
struct Congregation {
    fs::path dir;
    PublisherTable table;
    GroupFile groups;
    RemarkTable remarks;
    ExtendedData extended;

    explicit Congregation(bool large)
    {
        dir = fs::temp_directory_path() / ("quorvel-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        datawriter::DemoOptions options;
        options.year = 2026;
        options.month = 3;
        options.large = large;
        datawriter::makeDemoCongregation(options).writeTo(dir);
        loadPublisherData(table, groups, dir);
        extended.directory = dir;
        loadExtendedCount(extended);
        loadRemarks(remarks, table, dir);
    }
    ~Congregation() { fs::remove_all(dir); }

    // The card of one record as the exporter sets it up for the options
    // below (no profile: the default settings).
    CardData card(int record, bool full)
    {
        const LanguageProfile language = LanguageProfile::current();
        const AppSettings settings = readSettings(dir / "none.INI", language);
        CardData c;
        c.table = &table;
        c.remarks = &remarks;
        c.language = language;
        c.dateFormat = settings.dateFormat;
        c.lastNameFirst = settings.lastNameFirst != 0;
        c.topMargin = settings.topMargin;
        c.leftMargin = settings.leftMargin;
        c.cardVersion = full ? 0 : settings.cardVersion;
        loadLayout(c.layout, c.cardVersion, dir);
        c.dates = CardDates::fromToday(2026, 3);
        c.fullCard = full;
        c.printHeader = c.cardVersion == 0;
        c.monthOn.fill(true);
        c.totalsOn = true;
        c.selectedRecord = record;
        settleCardTexts(c, table, extended, false);
        return c;
    }

    exporter::ExportOptions exportOptions(bool full) const
    {
        exporter::ExportOptions options;
        options.selection = exporter::ExportOptions::Selection::All;
        options.fullCard = full;
        options.monthOn.fill(true);
        options.today = QDate(2026, 3, 15);
        options.resolution = kDpi;
        return options;
    }
};

Congregation& large()
{
    static Congregation c(true);
    return c;
}

Congregation& small()
{
    static Congregation c(false);
    return c;
}

// The drawing of one card as it reaches the painter.
bench::PaintRecording record(const CardData& card)
{
    bench::RecordingDevice device(QPageSize(QPageSize::A4).sizePixels(kDpi), kDpi, kDpi);
    {
        QPainter painter(&device);
        QtDrawingSurface surface(painter, kDpi, kDpi);
        printCard(surface, card);
    }
    return device.take();
}

void checkExport(benchmark::State& state, const exporter::ExportResult& result)
{
    if (result.exitCode != exporter::ExitOk)
        state.SkipWithError(result.message.c_str());
}

// (a) Every listed publisher to one PDF, against the same pages replayed.
void BM_ExportAllCardsToPdf(benchmark::State& state)
{
    Congregation& c = large();
    const bool full = state.range(0) != 0;
    exporter::ExportOptions options = c.exportOptions(full);
    options.output = (c.dir / "all.pdf").string();
    const fs::path floorFile = c.dir / "floor.pdf";

    // The floor replays the very cards the exporter draws, in its order:
    // the same publishers, months and totals.
    std::vector<bench::PaintRecording> pages;
    {
        const exporter::PreparedCards prepared = exporter::prepareCards(options, c.dir, c.dir / "none.INI", nullptr);
        if (prepared.status.exitCode != exporter::ExitOk) {
            state.SkipWithError(prepared.status.message.c_str());
            return;
        }
        for (const CardData& card : prepared.cards) {
            bench::PaintRecording page = record(card);
            if (!page.ops().empty())
                pages.push_back(std::move(page));
        }
    }

    int exported = 0;
    const auto subject = [&] {
        const exporter::ExportResult result = exporter::exportCards(options, c.dir, c.dir / "none.INI", nullptr);
        checkExport(state, result);
        exported = result.pages;
    };
    const auto floor = [&] {
        QSaveFile file(QString::fromStdString(floorFile.string()));
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(kDpi);
            writer.setCreator(QStringLiteral("quorvel-print"));
            writer.setTitle(QStringLiteral("Card Header"));
            QPainter painter(&writer);
            bool first = true;
            for (const bench::PaintRecording& page : pages) {
                if (!first)
                    writer.newPage();
                first = false;
                page.replay(painter);
            }
        }
        file.commit();
    };
    bench::measureAgainstFloor(state, subject, floor);
    // The same drawing should make files of about the same size.
    state.counters["pdf_MB"] = static_cast<double>(fs::file_size(options.output)) / 1e6;
    state.counters["floor_pdf_MB"] = static_cast<double>(fs::file_size(floorFile)) / 1e6;
    state.counters["pages"] = exported;
    state.counters["floor_pages"] = static_cast<double>(pages.size());
    state.counters["pens_per_page"]
        = pages.empty() ? 0 : static_cast<double>(pages.front().count(bench::PaintRecording::Op::Pen));
}

// (d) One complete card to a PNG file at 600 dpi: the exporter against the
// replay on a grey picture of the sheet, saved the same way.
void savePng(const QImage& image, const fs::path& path)
{
    QSaveFile file(QString::fromStdString(path.string()));
    file.open(QIODevice::WriteOnly);
    image.save(&file, "PNG");
    file.commit();
}

QImage blankSheet(QImage::Format format)
{
    QImage image(QPageSize(QPageSize::A4).sizePixels(kDpi), format);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(kDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

exporter::ExportOptions oneCompleteCardAsPng(Congregation& c)
{
    exporter::ExportOptions options = c.exportOptions(true);
    options.selection = exporter::ExportOptions::Selection::Index;
    options.publisherIndex = 1;
    options.output = (c.dir / "card.png").string();
    return options;
}

void BM_CompleteCardToPng(benchmark::State& state)
{
    Congregation& c = small();
    const exporter::ExportOptions options = oneCompleteCardAsPng(c);
    const bench::PaintRecording page = record(c.card(1, true));
    const auto subject
        = [&] { checkExport(state, exporter::exportCards(options, c.dir, c.dir / "none.INI", nullptr)); };
    const auto floor = [&] {
        QImage image = blankSheet(QImage::Format_Grayscale8);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            page.replay(painter);
        }
        savePng(image, c.dir / "floor.png");
    };
    bench::measureAgainstFloor(state, subject, floor);
    state.counters["sheet_MB"] = blankSheet(QImage::Format_Grayscale8).sizeInBytes() / 1e6;
}

// The same card drawn the way the exporter drew it before, in colour: the
// "floor" here is the old way, so x_floor is the new time over the old.
void BM_CompleteCardToPngVersusColour(benchmark::State& state)
{
    Congregation& c = small();
    const exporter::ExportOptions options = oneCompleteCardAsPng(c);
    const CardData card = c.card(1, true);
    const auto subject
        = [&] { checkExport(state, exporter::exportCards(options, c.dir, c.dir / "none.INI", nullptr)); };
    const auto colour = [&] {
        QImage image = blankSheet(QImage::Format_RGB32);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            QtDrawingSurface surface(painter, kDpi, kDpi);
            printCard(surface, card);
        }
        savePng(image, c.dir / "colour.png");
    };
    bench::measureAgainstFloor(state, subject, colour);
    state.counters["colour_sheet_MB"] = blankSheet(QImage::Format_RGB32).sizeInBytes() / 1e6;
}

// The renderers alone, without Qt.
void renderOnRecording(benchmark::State& state, bool full)
{
    const CardData card = small().card(1, full);
    for (auto _ : state) {
        RecordingSurface surface;
        printCard(surface, card);
        benchmark::DoNotOptimize(surface.texts().data());
    }
}

void BM_CardOnRecordingSurface_DataOnly(benchmark::State& state) { renderOnRecording(state, false); }
void BM_CardOnRecordingSurface_Complete(benchmark::State& state) { renderOnRecording(state, true); }

BENCHMARK(BM_ExportAllCardsToPdf)
    ->ArgName("complete")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteCardToPng)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteCardToPngVersusColour)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardOnRecordingSurface_DataOnly);
BENCHMARK(BM_CardOnRecordingSurface_Complete);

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
