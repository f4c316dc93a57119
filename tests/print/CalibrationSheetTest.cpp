// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration sheet: every numbered tick stands its number of
// millimetres from the card rule it is read against, at the resolutions
// printers use; and the readings taken off it move the margins so that a
// second sheet reads 0.
#include "CardFixture.h"

#include "print/CalibrationSheet.h"
#include "print/InchConversion.h"
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace quorvel {
namespace {

using test::CardFixture;

constexpr Color kBlack = Color::black();

bool isLight(const RecordingSurface::LineOp& line) { return line.color != kBlack; }
bool vertical(const RecordingSurface::LineOp& line) { return line.from.x == line.to.x && line.from.y != line.to.y; }
bool horizontal(const RecordingSurface::LineOp& line) { return line.from.y == line.to.y && line.from.x != line.to.x; }
bool spans(int a, int b, int v) { return std::min(a, b) <= v && v <= std::max(a, b); }

// A light rule of the card drawn through the scale's reference, across the
// scale's row (or column) of ticks.
bool referenceRuleDrawn(const RecordingSurface& surface, const CalibrationScale& scale)
{
    for (const auto& line : surface.lines()) {
        if (!isLight(line))
            continue;
        if (scale.axis == ScaleAxis::Across && vertical(line) && line.from.x == scale.reference
            && spans(line.from.y, line.to.y, scale.position))
            return true;
        if (scale.axis == ScaleAxis::Down && horizontal(line) && line.from.y == scale.reference
            && spans(line.from.x, line.to.x, scale.position))
            return true;
    }
    return false;
}

// The black tick of the scale that stands nearest to `at` along the scale,
// as a distance in units (a large number when there is none).
int tickNear(const RecordingSurface& surface, const CalibrationScale& scale, double at)
{
    double best = 1e9;
    for (const auto& line : surface.lines()) {
        if (isLight(line))
            continue;
        if (scale.axis == ScaleAxis::Across && vertical(line) && spans(line.from.y, line.to.y, scale.position))
            best = std::min(best, std::abs(line.from.x - at));
        if (scale.axis == ScaleAxis::Down && horizontal(line) && spans(line.from.x, line.to.x, scale.position))
            best = std::min(best, std::abs(line.from.y - at));
    }
    return static_cast<int>(std::lround(best * 1000));
}

// The number's label of the scale: among the texts reading `number`, the
// one nearest to where its tick crosses the scale.
const RecordingSurface::TextOp* label(const RecordingSurface& surface, const CalibrationScale& scale, int number,
                                      double along)
{
    const RecordingSurface::TextOp* best = nullptr;
    double bestDistance = 0;
    for (const auto* text : surface.findTexts(std::to_string(number))) {
        const bool across = scale.axis == ScaleAxis::Across;
        const double distance = std::abs((across ? text->anchor.y : text->anchor.x) - scale.position)
                                + std::abs((across ? text->anchor.x : text->anchor.y) - along);
        if (!best || distance < bestDistance)
            best = text, bestDistance = distance;
    }
    return best;
}

struct Resolution {
    const char* name;
    int dpi;
};

class CalibrationSheetAt : public ::testing::TestWithParam<Resolution> {};

TEST_P(CalibrationSheetAt, numberedTicksStandTheirMillimetresFromTheRule)
{
    const int dpi = GetParam().dpi;
    CardFixture f;
    f.card.topMargin = "0.31";
    f.card.leftMargin = "0.27";
    RecordingSurface surface(dpi, dpi);
    const std::vector<CalibrationScale> scales = renderCalibrationSheet(surface, f.card);
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_TRUE(surface.objectProblems().empty());

    for (const CalibrationScale& scale : scales) {
        SCOPED_TRACE(std::string("scale ") + scale.letter);
        EXPECT_TRUE(referenceRuleDrawn(surface, scale)) << "no card rule where the 0 is";
        for (int n = -kScaleReach; n <= kScaleReach; ++n) {
            SCOPED_TRACE("number " + std::to_string(n));
            const double exact = scale.reference + n * dpi / 25.4;
            // Within half a device unit: the tick is the nearest unit to n mm.
            EXPECT_LE(tickNear(surface, scale, exact), 500);
            if (n < kScaleReach) {
                EXPECT_LE(tickNear(surface, scale, exact + 0.5 * dpi / 25.4), 500) << "half-millimetre tick";
            }
            const RecordingSurface::TextOp* text = label(surface, scale, n, exact);
            ASSERT_NE(text, nullptr);
            // The number stands on its own tick: centred on it across, its
            // digits' middle on it down.
            if (scale.axis == ScaleAxis::Across) {
                EXPECT_EQ(text->align.horizontal, HAlign::Center);
                EXPECT_NEAR(text->anchor.x, exact, 0.5);
            } else {
                const int middle = text->anchor.y + fontHeightForTenths(45, dpi) * 55 / 100;
                EXPECT_NEAR(middle, exact, 1.0 + dpi / 300.0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Printers, CalibrationSheetAt,
                         ::testing::Values(Resolution{"dpi150", 150}, Resolution{"dpi300", 300},
                                           Resolution{"dpi600", 600}),
                         [](const auto& row) { return std::string(row.param.name); });

// The rules the scales are read against are the card's own, where the
// complete card draws them: the month names' right rule (0.70 inch from the
// left margin), the remarks' left rule (3.70 inches), the thick rule over
// the captions and the name line.
TEST(CalibrationSheet, scalesCrossTheCardsOwnRules)
{
    CardFixture f;
    f.card.topMargin = "0.50";
    f.card.leftMargin = "0.40";
    RecordingSurface surface(600, 600);
    const auto scales = renderCalibrationSheet(surface, f.card);
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_EQ(scales[0].reference, 240 + 420);
    EXPECT_EQ(scales[3].reference, 240 + 2220);
    // The thick rule is the grid's only 8-unit rule above the rows.
    bool thick = false;
    for (const auto& line : surface.lines())
        thick = thick || (horizontal(line) && line.from.y == scales[1].reference);
    EXPECT_TRUE(thick);
    // "Nom :" starts the line the C scale is read against, just above it.
    const auto* name = surface.findText("Nom :");
    ASSERT_NE(name, nullptr);
    EXPECT_GT(scales[2].reference, name->anchor.y);
    EXPECT_LT(scales[2].reference, name->anchor.y + 600 / 8);
    // The frame is light and thin; no publisher's data is printed.
    for (const auto& line : surface.lines()) {
        if (isLight(line)) {
            EXPECT_EQ(line.penWidth, 2);
        }
    }
    EXPECT_FALSE(surface.hasText("Dupont, Jean"));
    EXPECT_FALSE(surface.hasText("12 rue des Lilas"));
    EXPECT_TRUE(surface.hasText("ÉTALONNAGE DES FICHES"));
}

struct Correction {
    const char* name;
    const char* margin;
    int readingTenths;
    const char* expected; // empty: outside 0.00 .. 9.99
};

class CorrectedMargin : public ::testing::TestWithParam<Correction> {};

TEST_P(CorrectedMargin, movesByTheReadingToTheNearestHundredth)
{
    const Correction& c = GetParam();
    const auto result = correctedMargin(c.margin, c.readingTenths);
    if (*c.expected == '\0') {
        EXPECT_FALSE(result.has_value()) << *result;
    } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, CorrectedMargin,
    ::testing::Values(Correction{"zero", "0.20", 0, "0.20"},
                      // 5 mm = 0.197 inch: 0.20 more.
                      Correction{"fiveRight", "0.20", 50, "0.40"}, Correction{"fiveLeft", "0.40", -50, "0.20"},
                      // 2.5 mm = 0.098 inch: 0.10.
                      Correction{"halfMillimetre", "1.00", 25, "1.10"},
                      // 0.5 mm = 0.0197 inch: 0.02.
                      Correction{"smallest", "0.00", 5, "0.02"}, Correction{"downToZero", "0.20", -51, "0.00"},
                      Correction{"belowZero", "0.10", -30, ""}, Correction{"aboveMaximum", "9.90", 30, ""},
                      Correction{"upToMaximum", "9.80", 48, "9.99"}),
    [](const auto& row) { return std::string(row.param.name); });

// A sheet printed on a card lying off by a known amount: the numbers read
// where the card's own rules cross the scales, turned into margins, give a
// second sheet whose rules lie on the card's within the scale's half
// millimetre and the margin's hundredth.
struct Offset {
    const char* name;
    double rightMm;
    double downMm;
};

class SecondSheet : public ::testing::TestWithParam<Offset> {};

TEST_P(SecondSheet, readsZeroOnEveryScale)
{
    const Offset& o = GetParam();
    constexpr int kDpi = 600;
    CardFixture f;
    f.card.topMargin = "0.30";
    f.card.leftMargin = "0.30";
    RecordingSurface first(kDpi, kDpi);
    const auto scales = renderCalibrationSheet(first, f.card);

    // The card's rules: those of the sheet, moved by the card's offset.
    const auto cardRule = [&](const CalibrationScale& s) {
        return s.reference + (s.axis == ScaleAxis::Across ? o.rightMm : o.downMm) * kDpi / 25.4;
    };
    // Read as a person does: the nearest half millimetre.
    const auto read = [&](const CalibrationScale& s, double rule) {
        return static_cast<int>(std::lround((rule - s.reference) * 25.4 / kDpi * 2)) * 5;
    };
    int across = 0, down = 0;
    for (const auto& s : scales)
        (s.axis == ScaleAxis::Across ? across : down) += read(s, cardRule(s));
    const auto left = correctedMargin(f.card.leftMargin, across / 2);
    const auto top = correctedMargin(f.card.topMargin, down / 2);
    ASSERT_TRUE(left && top);

    CardFixture g;
    g.card.topMargin = *top;
    g.card.leftMargin = *left;
    RecordingSurface second(kDpi, kDpi);
    const auto again = renderCalibrationSheet(second, g.card);
    for (std::size_t i = 0; i < scales.size(); ++i) {
        SCOPED_TRACE(std::string("scale ") + again[i].letter);
        // The nearest number is 0, and the line stays within the small
        // ticks either side of it: half a tick of reading plus half a
        // hundredth of an inch of margin.
        const double residual = (cardRule(scales[i]) - again[i].reference) * 25.4 / kDpi;
        EXPECT_EQ(std::lround(residual), 0);
        EXPECT_LE(std::abs(residual), 0.25 + 0.127 + 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, SecondSheet,
                         ::testing::Values(Offset{"rightAndDown", 4.3, 2.8}, Offset{"leftAndUp", -3.7, -5.2},
                                           Offset{"onlyAcross", 7.9, 0.0}, Offset{"aligned", 0.0, 0.0}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
