// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the window loads every file once and names every publisher for
// the list; these measure that work on a table filled to capacity.
#include "DemoCongregation.h"
#include "data/ExtendedFile.h"
#include "data/NameFormat.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A full demo congregation in a temporary folder, made once per run. The
// path is never destroyed, so the exit handler can still use it.
const std::filesystem::path& fullCongregation()
{
    // The lambda runs once, on first use, under the usual rules for initialising function-local
    // statics. mkdtemp replaces the X's in the string's own buffer, so `pattern` then holds the
    // name of the folder it created; if that fails, the run aborts.
    static const std::filesystem::path& dir = *[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        quorvel::datawriter::DemoOptions options;
        options.year = 2026;
        options.month = 12;
        options.day = 13;
        options.large = true;
        quorvel::datawriter::makeDemoCongregation(options).writeTo(pattern);
        // The handler calls fullCongregation again at exit. By then the static is set, and the
        // heap path it refers to was never freed. The error_code overload keeps a failed removal
        // from throwing.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fullCongregation(), ec);
        });
        return new std::filesystem::path(pattern);
    }();
    return dir;
}

void LoadPublisherAndGroupFiles(benchmark::State& state)
{
    auto table = std::make_unique<quorvel::PublisherTable>();
    quorvel::GroupFile groups;
    for (auto _ : state) {
        // Each round loads again into the same table and group file, so it measures reloading over
        // the previous round's contents.
        quorvel::loadPublisherData(*table, groups, fullCongregation());
        // Marks the record count as used, so the load cannot be dropped as having no observable
        // effect.
        benchmark::DoNotOptimize(table->recordCount);
    }
}
BENCHMARK(LoadPublisherAndGroupFiles)->Unit(benchmark::kMillisecond);

void LoadAllCongregationData(benchmark::State& state)
{
    auto table = std::make_unique<quorvel::PublisherTable>();
    quorvel::GroupFile groups;
    quorvel::ExtendedData extended;
    extended.directory = fullCongregation();
    auto remarks = std::make_unique<quorvel::RemarkTable>();
    for (auto _ : state) {
        quorvel::loadPublisherData(*table, groups, fullCongregation());
        // Publisher data is loaded before the remarks because loadRemarks takes the filled table.
        quorvel::loadExtendedCount(extended);
        quorvel::loadRemarks(*remarks, *table, fullCongregation());
        benchmark::DoNotOptimize(remarks->remarkCount);
    }
}
BENCHMARK(LoadAllCongregationData)->Unit(benchmark::kMillisecond);

void ComposeEveryName(benchmark::State& state)
{
    auto table = std::make_unique<quorvel::PublisherTable>();
    quorvel::GroupFile groups;
    quorvel::loadPublisherData(*table, groups, fullCongregation());
    // A fixed language profile keeps the names, and so the timing, independent of the machine's
    // settings.
    const auto language = quorvel::LanguageProfile::fromCode("french");
    for (auto _ : state) {
        // Starts at record 1, so each round composes recordCount − 1 names.
        for (int i = 1; i < table->recordCount; ++i)
            benchmark::DoNotOptimize(quorvel::composeName(*table, i, true, language));
    }
}
BENCHMARK(ComposeEveryName)->Unit(benchmark::kMicrosecond);

void FindEveryFullName(benchmark::State& state)
{
    auto table = std::make_unique<quorvel::PublisherTable>();
    quorvel::GroupFile groups;
    quorvel::ExtendedData extended;
    extended.directory = fullCongregation();
    for (auto _ : state) {
        // The reload and count run outside the timed part, so only the lookups below are measured.
        state.PauseTiming();
        quorvel::loadPublisherData(*table, groups, fullCongregation()); // restores cleared links
        quorvel::loadExtendedCount(extended);
        state.ResumeTiming();
        for (int i = 1; i < table->recordCount; ++i)
            benchmark::DoNotOptimize(quorvel::findExtendedRecord(extended, *table, i));
    }
}
BENCHMARK(FindEveryFullName)->Unit(benchmark::kMillisecond);

} // namespace
