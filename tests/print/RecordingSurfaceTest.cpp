// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Arial at weight 400 with the given height; the font recorded with each text is compared back to
// this value, so FontSpec needs an equality comparison.
FontSpec arial(int height) { return {"Arial", height, 400, 0, kSwissFamily}; }

TEST(RecordingSurface, FollowingTextMovesTheCurrentPosition)
{
    RecordingSurface s;
    const SurfaceObject font = s.createFont(arial(20)); // 10 units per code point
    const SurfaceObject old = s.select(font);
    s.moveTo(1000, 50);
    // Right alignment while following: the text is laid out leftward from the current position
    // (1000, 50) rather than the given (0, 0), and the position then moves to the text's left
    // edge.
    s.setTextAlign({HAlign::Right, VAlign::Top, true});
    s.textOut(0, 0, "Ancien"); // ends at 1000, starts at 940
    EXPECT_EQ(s.currentPosition(), (Point{940, 50}));
    // Left alignment starts at the current position 940; five code points at 10 units each end the
    // text at 990, which becomes the new position.
    s.setTextAlign({HAlign::Left, VAlign::Top, true});
    s.textOut(5, 5, "Nom é"); // five code points
    EXPECT_EQ(s.currentPosition(), (Point{990, 50}));
    // Centred and not following: the given point is the anchor, so "abcd" (40 units) starts at 300
    // - 20 = 280.
    s.setTextAlign({HAlign::Center, VAlign::Bottom, false});
    s.textOut(300, 400, "abcd");
    EXPECT_EQ(s.currentPosition(), (Point{990, 50})); // not following: unchanged

    ASSERT_EQ(s.texts().size(), 3u);
    const auto& right = s.texts()[0];
    EXPECT_EQ(right.given, (Point{0, 0}));
    EXPECT_EQ(right.anchor, (Point{1000, 50}));
    EXPECT_EQ(right.left, 940);
    EXPECT_EQ(s.texts()[1].left, 940);
    EXPECT_EQ(s.texts()[1].right, 990);
    EXPECT_EQ(s.texts()[2].left, 280);
    EXPECT_EQ(s.texts()[2].font, arial(20));

    // The old font goes back in before ours is deleted, so the books hold no complaint.
    s.select(old);
    s.deleteObject(font);
    EXPECT_TRUE(s.objectProblems().empty());
}

TEST(RecordingSurface, LinesCarryThePenAndMoveThePosition)
{
    RecordingSurface s;
    const SurfaceObject pen = s.createPen(8);
    const SurfaceObject old = s.select(pen);
    EXPECT_EQ(old, s.stockObject(StockObject::BlackPen));
    s.moveTo(10, 20);
    s.lineTo(30, 20);
    s.lineTo(30, 40);
    // With the stock null pen the line is still recorded, with pen width -1, so it counts among
    // all lines but not among those drawn with width 8.
    s.select(s.stockObject(StockObject::NullPen));
    s.lineTo(0, 0);
    ASSERT_EQ(s.lines().size(), 3u);
    EXPECT_EQ(s.lines()[1].from, (Point{30, 20}));
    EXPECT_EQ(s.lines()[1].to, (Point{30, 40}));
    EXPECT_EQ(s.linesWithPen(8).size(), 2u);
    EXPECT_EQ(s.lines()[2].penWidth, -1);
    s.select(old);
    s.deleteObject(pen);
    EXPECT_TRUE(s.objectProblems().empty());
}

TEST(RecordingSurface, BooksCatchLeaksAndMisuse)
{
    {
        RecordingSurface s;
        // A created object that is never deleted is the one problem reported.
        s.createFont(arial(10));
        const auto problems = s.objectProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("not deleted"), std::string::npos);
    }
    {
        RecordingSurface s;
        const SurfaceObject font = s.createFont(arial(10));
        s.select(font);
        s.deleteObject(font); // still selected, and never put back
        const auto problems = s.objectProblems();
        EXPECT_EQ(problems.size(), 2u);
    }
    {
        RecordingSurface s;
        const SurfaceObject pen = s.createPen(2);
        s.deleteObject(pen);
        s.deleteObject(pen);
        s.select(pen);
        // Selecting the stock pen means the deleted pen is no longer left selected, so the count
        // stays at two.
        s.select(s.stockObject(StockObject::BlackPen));
        EXPECT_EQ(s.objectProblems().size(), 2u); // twice deleted, selected after deletion
    }
}

} // namespace
} // namespace quorvel
