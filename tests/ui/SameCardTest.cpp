// SPDX-License-Identifier: GPL-3.0-or-later
// The card of a publisher is made in two places, the window's print command
// and quorvel-print. Both must draw the very same card for the same choices,
// and the cards of the demo congregation must stay what they were when this
// reference was recorded: a change of either set-up shows here first.
#include "WindowFixture.h"

#include "DemoCongregation.h"
#include "cli/CardExport.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef QUORVEL_TESTS_DIR
#error "QUORVEL_TESTS_DIR must name the tests folder"
#endif

namespace quorvel {
namespace {

using Id = CPublisherCardDlg::ControlId;

// One set-up of the window (the boxes clicked after opening) and the
// exporter options that ask for the same card.
struct WindowSetup {
    const char* name;
    std::vector<int> clicks;
    const char* exporterArguments;
};
void PrintTo(const WindowSetup& row, std::ostream* out) { *out << row.name; }

const WindowSetup kSetups[] = {
    {"FullCard", {Id::IdFullCard}, "--full-card --no-totals --full-name"},
    {"FullCardPreviousYearWithTotals",
     {Id::IdFullCard, Id::IdPreviousYear, Id::IdTotals},
     "--full-card --previous-year --no-header --full-name"},
    {"PrePrintedTwoMonths",
     {Id::IdFirstMonth, Id::IdFirstMonth + 1},
     "--months 9,10 --no-header --no-totals --full-name"},
    {"LastNameFirst", {Id::IdLastNameFirst, Id::IdFullCard}, "--full-card --no-totals --full-name --last-name-first"},
};

std::string recording(const CardData& card)
{
    RecordingSurface surface;
    const bool printed = printCard(surface, card);
    std::string text = printed ? "printed\n" : "not printed\n";
    for (const std::string& line : surface.log())
        text += line + '\n';
    return text;
}

// A short fingerprint of a recording for the reference file (FNV-1a).
std::string fingerprint(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

std::vector<std::string> splitArguments(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

class SameCard : public ::testing::TestWithParam<WindowSetup> {};

TEST_P(SameCard, WindowAndExporterDrawTheDemoCardsAsRecorded)
{
    const WindowSetup& setup = GetParam();
    uitest::WindowFixture f;
    datawriter::DemoOptions demo;
    demo.year = 2026;
    demo.month = 3;
    demo.day = 15;
    f.congregation = datawriter::makeDemoCongregation(demo);
    CPublisherCardDlg& w = f.open(2026, 3);
    for (int id : setup.clicks)
        f.click(id);

    std::string error;
    auto options = exporter::parseOptions(
        splitArguments(std::string("--output cards.pdf --all --today 2026-03-15 ") + setup.exporterArguments), error);
    ASSERT_TRUE(options) << error;
    const exporter::PreparedCards prepared
        = exporter::prepareCards(*options, f.dir.path(), f.dir / "quorvel.INI", nullptr);
    ASSERT_EQ(prepared.status.exitCode, exporter::ExitOk) << prepared.status.message;

    const int listed = f.list()->count();
    ASSERT_GT(listed, 50);
    ASSERT_EQ(static_cast<int>(prepared.cards.size()), listed);

    std::string fingerprints;
    for (int row = 0; row < listed; ++row) {
        w.listSetSelectedIndex(Id::IdList, row);
        w.refreshSelection();
        const CardData fromWindow = w.printedCard();
        const CardData& fromExporter = prepared.cards[static_cast<std::size_t>(row)];
        ASSERT_EQ(fromWindow.selectedRecord, fromExporter.selectedRecord) << "row " << row;
        const std::string drawn = recording(fromWindow);
        EXPECT_EQ(drawn, recording(fromExporter)) << "record " << fromWindow.selectedRecord;
        fingerprints += std::to_string(fromWindow.selectedRecord) + ' ' + fingerprint(drawn) + '\n';
    }

    const std::string reference = std::string(QUORVEL_TESTS_DIR) + "/ui/reference/demo-cards-" + setup.name + ".txt";
    if (std::getenv("QUORVEL_RECORD_REFERENCE")) {
        std::ofstream(reference, std::ios::binary) << fingerprints;
        return;
    }
    EXPECT_EQ(fingerprints, quorvel::testing::readBytes(reference)) << reference;
}

INSTANTIATE_TEST_SUITE_P(DemoCongregation, SameCard, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<WindowSetup>& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
