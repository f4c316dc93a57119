// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardFixture.h"

#include "print/CardBodyRenderer.h"
#include "print/InchConversion.h"
#include "print/RecordingSurface.h"

#include "support/CardKindRows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using test::CardFixture;
using Text = RecordingSurface::TextOp;

// Version 0 defaults at 600: BodyTop 1.32 → 792, BodyHeight 1.99 → 1194,
// row height 99; on the complete card the body starts ry / 50 lower.
constexpr int kLeftMargin = 120;
constexpr int kDataBodyTop = 792;
constexpr int kFullBodyTop = 792 + 12;
constexpr int kRowHeight = 99;

// Rows that got figures: the set of row numbers whose y holds a figure
// (right-aligned text in the figure font).
std::set<int> figureRows(const RecordingSurface& s, int y0)
{
    std::set<int> rows;
    for (const Text& t : s.texts())
        if (t.font.height == 83 && t.align.horizontal == HAlign::Right && (t.given.y - y0) % kRowHeight == 0) {
            const int row = (t.given.y - y0) / kRowHeight;
            if (row < 12)
                rows.insert(row);
        }
    return rows;
}

// Puts 1 placement in every month of both year slots.
void fillEveryMonth(CardFixture& f)
{
    for (int m = 0; m < 12; ++m)
        for (int slot = 0; slot < 2; ++slot)
            f.r.setWord(Placements, m, slot, 1);
    f.put();
}

struct RowsRow {
    const char* name;
    int todayYear, todayMonth;
    bool previous, full;
    std::vector<int> boxesOff;
    std::set<int> rows;
};
void PrintTo(const RowsRow& row, std::ostream* out) { *out << row.name; }

class CardBodyRows : public ::testing::TestWithParam<RowsRow> {};

TEST_P(CardBodyRows, WhichRowsGetData)
{
    const RowsRow& c = GetParam();
    SCOPED_TRACE(::testing::Message() << c.todayYear << "-" << c.todayMonth << (c.previous ? " previous" : "")
                                      << (c.full ? " full" : ""));
    CardFixture f(c.todayYear, c.todayMonth);
    fillEveryMonth(f);
    f.card.previousServiceYear = c.previous;
    f.card.fullCard = c.full;
    for (int i : c.boxesOff)
        f.card.monthOn[static_cast<std::size_t>(i)] = false;
    RecordingSurface s;
    renderCardBody(s, f.card);
    EXPECT_EQ(figureRows(s, c.full ? kFullBodyTop : kDataBodyTop), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CardBodyRows,
    ::testing::Values(
        // Report month November: September to November, each only with its box on.
        RowsRow{"ReportMonthNovember", 2024, 12, false, false, {}, {0, 1, 2}},
        RowsRow{"ReportMonthNovemberBoxesOff", 2024, 12, false, false, {1, 5}, {0, 2}},
        // Previous year, report month March: only April to August; the boxes still count.
        RowsRow{"PreviousYearFromMarch", 2025, 4, true, false, {}, {7, 8, 9, 10, 11}},
        RowsRow{"PreviousYearFromMarchBoxesOff", 2025, 4, true, false, {0, 8}, {7, 9, 10, 11}},
        // Complete card: the boxes do not count; all twelve for the previous year.
        RowsRow{"CompleteCard", 2024, 12, false, true, {0, 1}, {0, 1, 2}},
        RowsRow{"CompleteCardPreviousYear", 2025, 4, true, true, {3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Report month August: the whole current year.
        RowsRow{"ReportMonthAugust", 2024, 9, false, false, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const auto& row) { return std::string(row.param.name); });

// The body drawn with its data only and as the complete card.
using quorvel::testing::CardKindRow;
using quorvel::testing::kCardKindRows;

class CardBodyOfCard : public ::testing::TestWithParam<CardKindRow> {};

TEST_P(CardBodyOfCard, CellsAtTheirColumnsAndSlots)
{
    // Report month November 2024: this service year runs September 2024
    // (slot 0) to August 2025 (slot 1).
    CardFixture f(2024, 12);
    f.r.setWord(Placements, 9, 0, 12); // October 2024
    f.r.setWord(Placements, 9, 1, 99); // October 2023 or 2025: not this row
    f.r.setHours(10, 0, 7, 2);         // November
    f.r.setStudies(10, 0, 3);
    f.r.setWord(ReturnVisits, 8, 0, 4); // September
    f.put();

    const bool full = GetParam().full;
    f.card.fullCard = full;
    f.card.totalsOn = false;
    RecordingSurface s;
    renderCardBody(s, f.card);
    const int y0 = full ? kFullBodyTop : kDataBodyTop;
    // Data only: columnX from the layout (1.25, 1.87, 2.35, 2.85, 3.50);
    // complete card: the right edge of the column less 0.1 inch.
    const auto x = [&](int kind) {
        const int data[] = {750, 1122, 1410, 1710, 2100};
        const int fixed[] = {852, 1194, 1512, 1896, 2220};
        return kLeftMargin + (full ? fixed[kind] - 60 : data[kind]);
    };
    struct Expect {
        const char* text;
        Point at;
    };
    const Expect cells[] = {
        {"12", {x(Placements), y0 + kRowHeight}},
        {"7½", {x(Hours), y0 + 2 * kRowHeight}},
        {"3", {x(BibleStudies), y0 + 2 * kRowHeight}},
        {"4", {x(ReturnVisits), y0}},
    };
    for (const Expect& e : cells) {
        const Text* t = s.findText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->given, e.at) << e.text;
        EXPECT_EQ(t->align, (TextAlign{HAlign::Right, VAlign::Top, false}));
        EXPECT_EQ(t->font, (FontSpec{"Arial", 83, 400, 0, kSwissFamily}));
    }
    EXPECT_FALSE(s.hasText("99"));
    EXPECT_FALSE(s.hasText("0")); // month rows never show a zero of their own
    EXPECT_TRUE(s.objectProblems().empty());
}

TEST_P(CardBodyOfCard, RemarksAndAuxiliaryPioneerMonths)
{
    CardFixture f(2024, 12);
    const char text[] = "Malade";
    std::memcpy(f.remarks.entries[1].data(), text, sizeof text);
    f.remarks.remarkCount = 2;
    f.r.setPioneer(8, 0, 1); // September: auxiliary, no figures, no remark
    f.r.setPioneer(9, 0, 1); // October: auxiliary with a remark
    f.r.setRemark(9, 0, 1);
    f.put();
    const bool full = GetParam().full;
    f.card.fullCard = full;
    RecordingSurface s;
    renderCardBody(s, f.card);
    const int y0 = full ? kFullBodyTop : kDataBodyTop;
    const int x = full ? kLeftMargin + 2220 + 40 : kLeftMargin + inchesToUnits(f.card.layout.value(columnX(6)), 600);
    const Text* september = s.findText("PioAux ");
    const Text* october = s.findText("PioAux Malade");
    ASSERT_TRUE(september && october);
    EXPECT_EQ(september->given, (Point{x, y0}));
    EXPECT_EQ(october->given, (Point{x, y0 + kRowHeight}));
    EXPECT_EQ(october->align.horizontal, HAlign::Left);
    EXPECT_EQ(figureRows(s, y0), std::set<int>{}); // no figures in those months
}

INSTANTIATE_TEST_SUITE_P(CardBody, CardBodyOfCard, ::testing::ValuesIn(kCardKindRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CardBody, TotalsRow)
{
    CardFixture f(2024, 12);
    f.r.setHours(8, 0, 10, 3);
    f.r.setHours(9, 0, 5, 3);
    f.r.setHours(10, 0, 3, 2);
    f.r.setWord(Placements, 9, 0, 5);
    f.card.monthOn[1] = false; // boxes do not limit the totals
    f.put();
    RecordingSurface s;
    renderCardBody(s, f.card);
    std::map<int, std::string> totals; // x → text on the totals line
    for (const Text& t : s.texts())
        if (t.given.y == kDataBodyTop + 12 * kRowHeight)
            totals[t.given.x] = t.text;
    const std::map<int, std::string> want = {{kLeftMargin + 750, "5"},
                                             {kLeftMargin + 1122, "0"},
                                             {kLeftMargin + 1410, "20"},
                                             {kLeftMargin + 1710, "0"},
                                             {kLeftMargin + 2100, "0"}};
    EXPECT_EQ(totals, want);

    f.card.totalsOn = false;
    f.card.fullCard = true;
    RecordingSurface off;
    renderCardBody(off, f.card);
    EXPECT_FALSE(off.hasText("20"));
    EXPECT_TRUE(off.hasText("TOTAL"));

    // The previous service year's totals: September 2023 .. August 2024.
    f.card.totalsOn = true;
    f.card.previousServiceYear = true;
    f.r.setWord(Placements, 7, 0, 30); // August 2024
    f.r.setWord(Placements, 8, 1, 7);  // September 2023
    f.put();
    RecordingSurface previous;
    renderCardBody(previous, f.card);
    const Text* total = nullptr;
    for (const Text& t : previous.texts())
        if (t.given == Point{kLeftMargin + 852 - 60, kFullBodyTop + 12 * kRowHeight})
            total = &t;
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text, "37");
}

TEST(CardGrid, CaptionsMonthNamesAndFormCode)
{
    CardFixture f(2024, 12); // only three months elapsed
    f.card.fullCard = true;
    RecordingSurface s;
    renderCardBody(s, f.card);
    const int y1 = kFullBodyTop + 50 - 2 * kRowHeight;
    const int y2 = kFullBodyTop + 15 + 100 - 2 * kRowHeight;

    ASSERT_TRUE(s.hasText("ANNÉE DE") && s.hasText("SERVICE :") && s.hasText("2025"));
    EXPECT_EQ(s.findText("ANNÉE DE")->given, (Point{kLeftMargin, y1}));
    EXPECT_EQ(s.findText("SERVICE :")->given, (Point{kLeftMargin, y2}));
    EXPECT_EQ(s.findText("2025")->given, (Point{kLeftMargin + 420 / 2 + 60, y2}));
    EXPECT_EQ(s.findText("2025")->align.horizontal, HAlign::Left);
    EXPECT_EQ(s.findText("ANNÉE DE")->font, (FontSpec{"Times New Roman", 54, 400, 0, 0x12}));

    // Column captions: split at the first blank, centred on the column.
    struct Expect {
        const char* text;
        Point at;
    };
    const Expect captions[] = {
        {"PUBLICATIONS", {kLeftMargin + 420 + 216, y1}},
        {"LAISSÉES", {kLeftMargin + 420 + 216, y2}},
        {"VIDÉOS", {kLeftMargin + 852 + 171, y1}},
        {"MONTRÉES", {kLeftMargin + 852 + 171, y2}},
        {"HEURES", {kLeftMargin + 1194 + 159, kFullBodyTop + 75 - 2 * kRowHeight}},
        {"OBSERVATIONS", {kLeftMargin + 2220 + 540, kFullBodyTop + 75 - 2 * kRowHeight}},
    };
    for (const Expect& e : captions) {
        const Text* t = s.findText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->given, e.at) << e.text;
        EXPECT_EQ(t->align.horizontal, HAlign::Center) << e.text;
    }

    // All twelve month names, though only three months have figures.
    const char* months[] = {"SEPTEMBRE", "OCTOBRE", "NOVEMBRE", "DÉCEMBRE", "JANVIER", "FÉVRIER",
                            "MARS",      "AVRIL",   "MAI",      "JUIN",     "JUILLET", "AOÛT"};
    for (int i = 0; i < 12; ++i) {
        const Text* t = s.findText(months[i]);
        ASSERT_NE(t, nullptr) << months[i];
        EXPECT_EQ(t->given, (Point{kLeftMargin, kFullBodyTop + i * kRowHeight + kRowHeight / 7})) << months[i];
    }
    ASSERT_TRUE(s.hasText("TOTAL") && s.hasText("S-21-F   10/15"));
    EXPECT_EQ(s.findText("TOTAL")->given, (Point{kLeftMargin, kFullBodyTop + 12 * kRowHeight + kRowHeight / 7}));
    EXPECT_EQ(s.findText("S-21-F   10/15")->given,
              (Point{kLeftMargin, kFullBodyTop + 13 * kRowHeight + kRowHeight / 7}));
    EXPECT_EQ(s.findText("S-21-F   10/15")->font.height, 58);

    // The previous service year shows its own number.
    f.card.previousServiceYear = true;
    RecordingSurface previous;
    renderCardBody(previous, f.card);
    EXPECT_TRUE(previous.hasText("2024"));
}

TEST(CardGrid, Lines)
{
    CardFixture f(2024, 12);
    f.card.fullCard = true;
    RecordingSurface s;
    renderCardBody(s, f.card);
    const int right = kLeftMargin + 3300;
    const int yTop = kFullBodyTop + 33 - 2 * kRowHeight;
    const int e = 7;
    const int yBottom = kFullBodyTop + 13 * kRowHeight - e;

    const auto thick = s.linesWithPen(8);
    ASSERT_EQ(thick.size(), 2u);
    EXPECT_EQ(thick[0].from, (Point{kLeftMargin, yTop}));
    EXPECT_EQ(thick[0].to, (Point{right, yTop}));
    EXPECT_EQ(thick[1].from, (Point{right, yBottom})); // the bottom again, back to the left
    EXPECT_EQ(thick[1].to, (Point{kLeftMargin, yBottom}));

    std::vector<int> horizontal, vertical;
    for (const auto& l : s.linesWithPen(2)) {
        if (l.from.y == l.to.y) {
            EXPECT_EQ(l.from.x, kLeftMargin);
            EXPECT_EQ(l.to.x, right);
            horizontal.push_back(l.from.y);
        } else {
            EXPECT_EQ(l.from.x, l.to.x);
            EXPECT_EQ(l.from.y, yTop);
            EXPECT_EQ(l.to.y, yBottom);
            vertical.push_back(l.from.x - kLeftMargin);
        }
    }
    std::vector<int> wantHorizontal;
    for (int r = 0; r <= 13; ++r)
        wantHorizontal.push_back(kFullBodyTop + r * kRowHeight - e);
    EXPECT_EQ(horizontal, wantHorizontal);
    EXPECT_EQ(vertical, (std::vector<int>{420, 852, 1194, 1512, 1896, 2220}));
    EXPECT_TRUE(s.objectProblems().empty()) << s.objectProblems().front();

    // No grid on pre-printed stock.
    f.card.fullCard = false;
    RecordingSurface data;
    renderCardBody(data, f.card);
    EXPECT_TRUE(data.lines().empty());
    EXPECT_TRUE(data.objectProblems().empty());
}

} // namespace
} // namespace quorvel
