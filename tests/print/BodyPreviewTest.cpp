// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardFixture.h"

#include "print/BodyPreview.h"
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quorvel {
namespace {

using test::CardFixture;

// The body preview of record 1 of a CardFixture in a 700 x 140 box:
// colW 77, rowH 10, borders 1.
struct BodyPreviewFixture : CardFixture {
    BodyPreviewInput input;
    RecordingSurface surface;

    explicit BodyPreviewFixture(int year = 2024, int month = 12) : CardFixture(year, month)
    {
        input.table = &table;
        input.remarks = &remarks;
        input.selection = 1;
        input.dates = card.dates;
        input.language = LanguageProfile::fromCode("french");
    }
    void paint()
    {
        put();
        paintBodyPreview(surface, {0, 0, 700, 140}, input);
    }
    void previousYear(bool on)
    {
        input.previousYearBox = on;
        input.previousServiceYear = on;
    }
    static int rowTop(int row) { return (row + 1) * 10 + 1; }
    static int figureRight(int column) { return (column + 2) * 77 - 10; }
    const RecordingSurface::TextOp* textAt(int x, int y) const
    {
        for (const auto& op : surface.texts())
            if (op.anchor == Point{x, y})
                return &op;
        return nullptr;
    }
    // The figure texts of a row, columns 0 to 4 ("" for an empty cell).
    std::vector<std::string> row(int index) const
    {
        std::vector<std::string> cells;
        for (int k = 0; k < 5; ++k) {
            const auto* op = textAt(figureRight(k), index < 12 ? rowTop(index) : 131);
            cells.push_back(op ? op->text : "");
        }
        return cells;
    }
};

TEST(BodyPreview, GridOfASevenHundredByHundredFortyBox)
{
    BodyPreviewFixture f;
    f.paint();
    EXPECT_TRUE(f.surface.objectProblems().empty());
    std::vector<int> verticals, horizontals;
    for (const auto& line : f.surface.lines()) {
        if (line.from.x == line.to.x) {
            EXPECT_EQ(line.from.y, 0);
            EXPECT_EQ(line.to.y, 140);
            verticals.push_back(line.from.x);
        } else {
            EXPECT_EQ(line.from.x, 0);
            EXPECT_EQ(line.to.x, 700);
            horizontals.push_back(line.from.y);
        }
    }
    EXPECT_EQ(verticals, (std::vector<int>{77, 154, 231, 308, 385, 462}));
    EXPECT_EQ(horizontals, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130}));
    ASSERT_EQ(f.surface.rectangles().size(), 1u);
    EXPECT_EQ(f.surface.rectangles()[0].rect, (Rect{0, 0, 700, 140}));

    // Month labels right-aligned at W/10 - 8, the first row's top at 11.
    const auto* september = f.surface.findText("Sep");
    ASSERT_NE(september, nullptr);
    EXPECT_EQ(september->anchor, (Point{62, 11}));
    EXPECT_EQ(september->align, (TextAlign{HAlign::Right, VAlign::Top, false}));
    // Titles of eight characters or more sit closer to their column's end.
    EXPECT_EQ(f.surface.findText("Publ.")->anchor, (Point{2 * 77 - 8, 1}));
    EXPECT_EQ(f.surface.findText("Observations")->anchor, (Point{700 - 700 / 8, 1}));
    EXPECT_EQ(f.surface.findText("Total")->anchor, (Point{62, 131}));
}

TEST(BodyPreview, WithoutSelectionOnlyTheFrameOfTheGrid)
{
    BodyPreviewFixture f;
    f.r.setWord(0, 8, 0, 7);
    f.input.selection = -1;
    f.paint();
    for (const char* label :
         {"Publ.", "Vidéos", "Heures", "N.Vis", "Études", "Observations", "2025", "Sep", "Aoû", "Total"})
        EXPECT_TRUE(f.surface.hasText(label)) << label;
    // Titles, year, twelve months and "Total": nothing else.
    EXPECT_EQ(f.surface.texts().size(), 6u + 1u + 12u + 1u);
}

TEST(BodyPreview, CurrentYearShowsMonthsUpToTheReportMonth)
{
    // Today in December 2024: report month November, three months so far
    // in the service year that ends in August 2025; September to December
    // of that year are 2024 (slot 0).
    BodyPreviewFixture f(2024, 12);
    for (int month : {8, 9, 10, 11})
        f.r.setWord(0, month, 0, static_cast<std::uint16_t>(month));
    f.r.setHours(9, 0, 3, 2);
    f.r.setHours(10, 0, 0, 1);
    f.paint();
    EXPECT_EQ(f.row(0), (std::vector<std::string>{"8", "", "", "", ""}));
    EXPECT_EQ(f.row(1), (std::vector<std::string>{"9", "", "3½", "", ""}));
    EXPECT_EQ(f.row(2), (std::vector<std::string>{"10", "", "¼", "", ""}));
    EXPECT_EQ(f.row(3), (std::vector<std::string>(5, ""))); // December: not reported yet
    EXPECT_EQ(f.row(12), (std::vector<std::string>{"27", "0", "3¾", "0", "0"}));
    EXPECT_TRUE(f.surface.hasText("2025"));
}

TEST(BodyPreview, PreviousYearShowsAllTwelveMonths)
{
    BodyPreviewFixture f(2024, 12);
    // The previous service year runs September 2023 (slot 1) to August 2024 (slot 0).
    f.r.setWord(3, 8, 1, 4);
    f.r.setWord(3, 7, 0, 6);
    f.r.setWord(3, 8, 0, 50); // September 2024 belongs to the current year
    f.previousYear(true);
    f.paint();
    EXPECT_EQ(f.row(0)[3], "4");
    EXPECT_EQ(f.row(11)[3], "6");
    EXPECT_EQ(f.row(12)[3], "10");
    EXPECT_TRUE(f.surface.hasText("2024"));
    EXPECT_FALSE(f.surface.hasText("2025"));
}

TEST(BodyPreview, ColoursFollowTheCheckBoxes)
{
    BodyPreviewFixture f(2024, 12);
    f.r.setWord(0, 8, 0, 5); // September
    f.r.setWord(0, 9, 0, 6); // October
    f.input.monthOn[0] = true;
    f.input.monthOn[1] = false;
    f.input.totalsOn = false;
    f.paint();
    EXPECT_EQ(f.textAt(f.figureRight(0), f.rowTop(0))->color, Color::black());
    EXPECT_EQ(f.textAt(f.figureRight(0), f.rowTop(1))->color, Color::grey());
    EXPECT_EQ(f.textAt(f.figureRight(0), 131)->color, Color::grey());
    EXPECT_EQ(f.surface.findText("Sep")->color, Color::grey());

    BodyPreviewFixture complete(2024, 12);
    complete.r.setWord(0, 9, 0, 6);
    complete.input.fullCard = true;
    complete.input.totalsOn = true;
    complete.paint();
    EXPECT_EQ(complete.surface.findText("Sep")->color, Color::black());
    EXPECT_EQ(complete.surface.findText("Publ.")->color, Color::black());
    EXPECT_EQ(complete.textAt(complete.figureRight(0), 131)->color, Color::black());
}

TEST(BodyPreview, RemarksAreClippedToTheirCell)
{
    BodyPreviewFixture f(2024, 12);
    const char* remark = "Malade trois semaines";
    std::memcpy(f.remarks.entries[1].data(), remark, std::strlen(remark));
    f.remarks.remarkCount = 2;
    f.r.setRemark(9, 0, 1);  // October 2024
    f.r.setPioneer(9, 0, 1); // auxiliary pioneer that month
    f.r.setPioneer(8, 0, 1); // and in September, without a remark
    f.paint();
    const int xR = 7 * 70 + 2;
    const auto* october = f.surface.findText("PioAux Malade trois semaines");
    ASSERT_NE(october, nullptr);
    EXPECT_EQ(october->anchor, (Point{xR, f.rowTop(1)}));
    EXPECT_EQ(october->align.horizontal, HAlign::Left);
    EXPECT_TRUE(october->clipped);
    EXPECT_EQ(october->clip, (Rect{xR, f.rowTop(1), 700, f.rowTop(2)}));
    EXPECT_TRUE(f.surface.hasText("PioAux "));
    // The alignment goes back to the right for the next texts.
    EXPECT_EQ(f.surface.findText("Nov")->align.horizontal, HAlign::Right);
}

} // namespace
} // namespace quorvel
