#include "print/InchConversion.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(InchConversion, LayoutValuesTruncateAtEachResolution)
{
    struct Case {
        const char* value;
        int resolution;
        int units;
    };
    const Case cases[] = {
        {"0.20", 600, 120}, {"1.2", 600, 612},  {"0.81", 600, 486}, {"0.81", 630, 510},
        {"2.38", 300, 714}, {"0.33", 96, 31},   {"9.99", 600, 5994}, {"", 600, 0},
        {"1", 600, 600},    {"1.", 600, 600},   {".50", 600, 0},      {"x.50", 600, 300},
        {"0. 5", 600, 30},  {"0.5x", 600, 30},  {"0.123", 600, 72}, // only two hundredths digits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(inchesToUnits(c.value, c.resolution), c.units) << '"' << c.value << "\" at " << c.resolution;
}

TEST(InchConversion, TableEntriesOfHundredths)
{
    const char* columns = "040 060 060 238 462 085 310";
    EXPECT_EQ(tableEntryToUnits(columns, 0, 600), 240);
    EXPECT_EQ(tableEntryToUnits(columns, 3, 600), 1428);
    EXPECT_EQ(tableEntryToUnits(columns, 6, 150), 465);
    EXPECT_EQ(tableEntryToUnits(columns, 7, 600), 0); // past the end of the table
    EXPECT_EQ(tableEntryToUnits("050", 0, 600), 300);
    EXPECT_EQ(tableEntryToUnits("05", 0, 600), 30); // a short table stops at its end
}

TEST(InchConversion, FontHeights)
{
    EXPECT_EQ(fontHeightForTenths(100, 600), 83);
    EXPECT_EQ(fontHeightForTenths(65, 600), 54);
    EXPECT_EQ(fontHeightForTenths(105, 150), 21);
    EXPECT_EQ(bodyFigureFontHeight(600), 83);  // 83.3
    EXPECT_EQ(bodyFigureFontHeight(96), 13);   // 13.3
    EXPECT_EQ(bodyFigureFontHeight(150), 21);  // 20.8 rounds up
}

} // namespace
} // namespace quorvel
