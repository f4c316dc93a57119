// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/InchConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// One expectation: the inch text, the resolution in units per inch, and the units inchesToUnits
// must return; the name becomes the case's suffix.
struct InchRow {
    const char* name;
    const char* value;
    int resolution;
    int units;
};
// gtest finds this overload by argument lookup and shows only the row name when a parameterized
// case fails.
void PrintTo(const InchRow& row, std::ostream* out) { *out << row.name; }

class InchConversionOf : public ::testing::TestWithParam<InchRow> {};

TEST_P(InchConversionOf, LayoutValuesTruncateAtEachResolution)
{
    const InchRow& c = GetParam();
    EXPECT_EQ(inchesToUnits(c.value, c.resolution), c.units) << '"' << c.value << "\" at " << c.resolution;
}

// The expected values truncate: 0.81 at 630 is 510.3, kept as 510, and 0.33 at 96 is 31.68, kept
// as 31; a single digit after the point counts as hundredths, so "1.2" gives 600 + 12 = 612, and a
// missing whole part gives 0.
INSTANTIATE_TEST_SUITE_P(
    LayoutValues, InchConversionOf,
    ::testing::Values(InchRow{"TwoTenths", "0.20", 600, 120}, InchRow{"OneDigitAfterThePoint", "1.2", 600, 612},
                      InchRow{"EightyOneHundredths", "0.81", 600, 486},
                      InchRow{"EightyOneHundredthsAt630", "0.81", 630, 510}, InchRow{"At300", "2.38", 300, 714},
                      InchRow{"At96", "0.33", 96, 31}, InchRow{"Largest", "9.99", 600, 5994},
                      InchRow{"Empty", "", 600, 0}, InchRow{"WholeInch", "1", 600, 600},
                      InchRow{"WholeInchAndPoint", "1.", 600, 600}, InchRow{"NoWholePart", ".50", 600, 0},
                      InchRow{"LetterBeforeThePoint", "x.50", 600, 300}, InchRow{"SpaceAfterThePoint", "0. 5", 600, 30},
                      InchRow{"LetterAfterADigit", "0.5x", 600, 30},
                      // only two hundredths digits count
                      InchRow{"ThirdDigitIgnored", "0.123", 600, 72}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(InchConversion, TableEntriesOfHundredths)
{
    // Each entry is three digits, a whole inch then hundredths, four characters apart; entry 3,
    // "238", at 600 gives 1428, and index 7 falls past the text.
    const char* columns = "040 060 060 238 462 085 310";
    EXPECT_EQ(tableEntryToUnits(columns, 0, 600), 240);
    EXPECT_EQ(tableEntryToUnits(columns, 3, 600), 1428);
    EXPECT_EQ(tableEntryToUnits(columns, 6, 150), 465);
    EXPECT_EQ(tableEntryToUnits(columns, 7, 600), 0); // past the end of the table
    EXPECT_EQ(tableEntryToUnits("050", 0, 600), 300);
    EXPECT_EQ(tableEntryToUnits("05", 0, 600), 30); // a short table stops at its end
}

// The expectations match tenths × resolution / 720: fontHeightForTenths cuts 105 at 150, which is
// 21.875, to 21, while bodyFigureFontHeight rounds its 20.8 at 150 up to 21.
TEST(InchConversion, FontHeights)
{
    EXPECT_EQ(fontHeightForTenths(100, 600), 83);
    EXPECT_EQ(fontHeightForTenths(65, 600), 54);
    EXPECT_EQ(fontHeightForTenths(105, 150), 21);
    EXPECT_EQ(bodyFigureFontHeight(600), 83); // 83.3
    EXPECT_EQ(bodyFigureFontHeight(96), 13);  // 13.3
    EXPECT_EQ(bodyFigureFontHeight(150), 21); // 20.8 rounds up
}

} // namespace
} // namespace quorvel
