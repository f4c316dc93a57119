// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordFixture.h"

#include "print/MonthlyFigures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quorvel {
namespace {

using test::RecordBytes;

CardDates datesFor(int year, int month) { return CardDates::fromToday(year, month); }

struct CardDatesRow {
    const char* name;
    int year, month; // today, month 1 = January
    int reportMonth, reportYear, monthsElapsed, serviceYearNumber;
};
void PrintTo(const CardDatesRow& row, std::ostream* out) { *out << row.name; }

const CardDatesRow kCardDatesRows[] = {
    {"January", 2025, 1, 11, 24, 4, 2025},        // January: December of last year; the service year ends this year
    {"October", 2024, 10, 8, 24, 1, 2025},        // October: September opens the next service year
    {"September", 2024, 9, 7, 24, 12, 2024},      // September: August closes this one
    {"December", 2024, 12, 10, 24, 3, 2025},      // December: November
    {"March", 2025, 3, 1, 25, 6, 2025},           // March: February
    {"JanuaryOf2000", 2000, 1, 11, 255, 4, 2000}, // the year before 2000 is held as a byte, odd like 1999
    {"FebruaryOf2256", 2256, 2, 0, 0, 5, 2256},   // the two-digit year wraps at 256
};

class CardDatesFromTodayOf : public ::testing::TestWithParam<CardDatesRow> {};

TEST_P(CardDatesFromTodayOf, ReportMonthYearAndServiceYear)
{
    const CardDatesRow& c = GetParam();
    const CardDates d = datesFor(c.year, c.month);
    EXPECT_EQ(d.reportMonth, c.reportMonth);
    EXPECT_EQ(d.reportYear, c.reportYear);
    EXPECT_EQ(d.currentYear, c.year);
    EXPECT_EQ(d.monthsElapsed, c.monthsElapsed);
    EXPECT_EQ(d.serviceYearNumber, c.serviceYearNumber);
}

INSTANTIATE_TEST_SUITE_P(CardDatesFromToday, CardDatesFromTodayOf, ::testing::ValuesIn(kCardDatesRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct ServiceYearRow {
    const char* name;
    int year, month; // today
    bool previous;
    int end;
    int slotSeptember; // row 0
    int slotJanuary;   // row 4
};
void PrintTo(const ServiceYearRow& row, std::ostream* out) { *out << row.name; }

const ServiceYearRow kServiceYearRows[] = {
    {"ReportOctober", 2024, 11, false, 2025, 0, 1}, // report month October: the year ending next August
    {"ReportOctoberPrevious", 2024, 11, true, 2024, 1, 0},
    {"ReportFebruary", 2024, 3, false, 2024, 1, 0}, // report month February
    {"ReportDecember", 2025, 1, false, 2025, 0, 1}, // report December, today January: ends in the current year
    {"ReportDecemberPrevious", 2025, 1, true, 2024, 1, 0},
    {"ReportAugust", 2024, 9, false, 2024, 1, 0},     // report August: the last month of the year
    {"ReportSeptember", 2024, 10, false, 2025, 0, 1}, // report September: the first month of the next year
};

class ServiceYearOf : public ::testing::TestWithParam<ServiceYearRow> {};

TEST_P(ServiceYearOf, EndAndRowSlotsFollowTheReportMonth)
{
    const ServiceYearRow& c = GetParam();
    const CardDates d = datesFor(c.year, c.month);
    EXPECT_EQ(serviceYearEnd(d, c.previous), c.end);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(rowYearSlot(d, c.previous, row), c.slotSeptember) << "row " << row;
    for (int row = 4; row < 12; ++row)
        EXPECT_EQ(rowYearSlot(d, c.previous, row), c.slotJanuary) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(ServiceYear, ServiceYearOf, ::testing::ValuesIn(kServiceYearRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ServiceYear, SlotsStayZeroOrOneForYearsBeforeZero)
{
    CardDates d;
    d.serviceYearNumber = 0; // row 0 lies in year -1
    EXPECT_EQ(rowYearSlot(d, false, 0), 1);
    EXPECT_EQ(rowYearSlot(d, true, 0), 0);
    EXPECT_EQ(rowYearSlot(d, true, 5), 1);
}

TEST(FigureValues, StudiesAndQuartersShareOneWord)
{
    RecordBytes r;
    r.setStudies(3, 1, 4095);
    r.setHours(3, 1, 12, 3);
    EXPECT_EQ(figureValue(r.record(), BibleStudies, 3, 1), 4095);
    EXPECT_EQ(quarterHours(r.record(), 3, 1), 3);
    EXPECT_EQ(figureValue(r.record(), Hours, 3, 1), 12);
    // The other slot of the same month is untouched.
    EXPECT_EQ(figureValue(r.record(), BibleStudies, 3, 0), 0);
    r.setWord(Placements, 5, 0, 65535);
    EXPECT_EQ(figureValue(r.record(), Placements, 5, 0), 65535);
}

struct FigureCellRow {
    const char* name;
    int kind, value, quarters;
    const char* text; // null: not drawn
};
void PrintTo(const FigureCellRow& row, std::ostream* out) { *out << row.name; }

const FigureCellRow kFigureCellRows[] = {
    {"HoursAndAHalf", Hours, 7, 2, "7½"},
    {"HoursAndAQuarter", Hours, 12, 1, "12¼"},
    {"QuartersOnly", Hours, 0, 3, "¾"}, // the leading-zero switch of this build is off
    {"NoHours", Hours, 0, 0, nullptr},
    {"WholeHours", Hours, 9, 0, "9"},
    {"NoPlacements", Placements, 0, 0, nullptr},
    {"Placements", Placements, 23, 0, "23"},
    {"NoStudiesWithQuarters", BibleStudies, 0, 2, nullptr}, // quarters belong to the hours, not to the studies
    {"StudiesWithQuarters", BibleStudies, 5, 2, "5"},
    // Odd quarter counts carry into whole hours.
    {"FiveQuartersCarry", Hours, 3, 5, "4¼"},
    {"FourQuartersMakeAnHour", Hours, 0, 4, "1"},
    {"FifteenQuarters", Hours, 0, 15, "3¾"},
};

class FigureCellOf : public ::testing::TestWithParam<FigureCellRow> {};

TEST_P(FigureCellOf, TextAndWhetherTheCellIsDrawn)
{
    const FigureCellRow& c = GetParam();
    RecordBytes r;
    if (c.kind == BibleStudies)
        r.setStudies(10, 0, c.value);
    else if (c.kind != Hours)
        r.setWord(c.kind, 10, 0, static_cast<std::uint16_t>(c.value));
    if (c.kind == Hours)
        r.setHours(10, 0, c.value, c.quarters);
    else
        r.setHours(10, 0, 0, c.quarters);
    const auto text = figureCellText(r.record(), c.kind, 10, 0);
    if (c.text) {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    } else {
        EXPECT_FALSE(text.has_value()) << *text;
    }
}

INSTANTIATE_TEST_SUITE_P(FigureCells, FigureCellOf, ::testing::ValuesIn(kFigureCellRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FigureCells, FractionSigns)
{
    EXPECT_EQ(fractionText(0, true), "");
    EXPECT_EQ(fractionText(1, false), "¼");
    EXPECT_EQ(fractionText(2, true), "½");
    EXPECT_EQ(fractionText(3, false), "¾");
    EXPECT_EQ(fractionText(-1, true), "");
}

TEST(RemarksCells, PioneerPrefixAndRemark)
{
    RecordBytes r;
    const LanguageProfile french = LanguageProfile::fromCode("french");
    r.setPioneer(2, 1, 1);
    EXPECT_EQ(remarksCellText(r.record(), nullptr, 2, 1, french), "PioAux ");
    r.setPioneer(2, 1, 2); // a regular pioneer month adds nothing
    EXPECT_EQ(remarksCellText(r.record(), nullptr, 2, 1, french), "");
    r.setPioneer(2, 1, 0x06); // only the low two bits count
    EXPECT_EQ(pioneerMonthStatus(r.record(), 2, 1), 2);
}

TEST(RemarksCells, RemarkNumbersInsideTheTableOnly)
{
    RemarkTable remarks;
    const char text[] = "Malade tout le mois";
    std::memcpy(remarks.entries[1].data(), text, sizeof text);
    const char accented[] = "R\xE9union"; // "Réunion" in the data's code page
    std::memcpy(remarks.entries[2].data(), accented, sizeof accented);
    remarks.remarkCount = 3;
    const LanguageProfile french = LanguageProfile::fromCode("french");

    RecordBytes r;
    r.setRemark(4, 0, 1);
    r.setRemark(5, 0, 2);
    r.setRemark(6, 0, 3); // equal to remarkCount: none
    r.setRemark(7, 0, 0);
    EXPECT_EQ(monthRemark(r.record(), &remarks, 4, 0, french), "Malade tout le mois");
    EXPECT_EQ(monthRemark(r.record(), &remarks, 5, 0, french), "Réunion");
    EXPECT_EQ(monthRemark(r.record(), &remarks, 6, 0, french), "");
    EXPECT_EQ(monthRemark(r.record(), &remarks, 7, 0, french), "");
    EXPECT_EQ(monthRemark(r.record(), nullptr, 4, 0, french), "");
    r.setPioneer(4, 0, 1);
    EXPECT_EQ(remarksCellText(r.record(), &remarks, 4, 0, french), "PioAux Malade tout le mois");
}

TEST(Totals, HoursCarryQuartersIntoWholeHours)
{
    // Today 2024-12-15: report month November (10), reportYear 24, slot 0.
    const CardDates d = datesFor(2024, 12);
    RecordBytes r;
    r.setHours(8, 0, 10, 3);  // September
    r.setHours(9, 0, 5, 3);   // October
    r.setHours(10, 0, 3, 2);  // November
    r.setHours(10, 1, 50, 0); // the other slot: not counted
    EXPECT_EQ(serviceYearTotal(r.record(), d, Hours, d.monthsElapsed), "20");
    r.setHours(10, 0, 3, 3);
    EXPECT_EQ(serviceYearTotal(r.record(), d, Hours, d.monthsElapsed), "20¼");
    // Fewer months: November alone.
    EXPECT_EQ(serviceYearTotal(r.record(), d, Hours, 1), "3¾");
}

TEST(Totals, SubHourTotalAndZeroShowTheirDigits)
{
    const CardDates d = datesFor(2024, 12);
    RecordBytes r;
    EXPECT_EQ(serviceYearTotal(r.record(), d, Placements, 3), "0");
    EXPECT_EQ(serviceYearTotal(r.record(), d, Hours, 3), "0");
    r.setHours(9, 0, 0, 2);
    EXPECT_EQ(serviceYearTotal(r.record(), d, Hours, 3), "0½");
}

TEST(Totals, WalkFlipsTheSlotAtTheTurnOfTheYear)
{
    // Today 2025-03-10: report month February (1), reportYear 25, slot 1.
    const CardDates d = datesFor(2025, 3);
    ASSERT_EQ(d.monthsElapsed, 6);
    RecordBytes r;
    for (int m : {0, 1})
        r.setWord(Placements, m, 1, 1); // January, February 2025
    for (int m : {8, 9, 10, 11})
        r.setWord(Placements, m, 0, 10); // September .. December 2024
    r.setWord(Placements, 7, 0, 1000);   // August 2024: outside the walk
    r.setWord(Placements, 2, 1, 1000);   // March 2025: after the report month
    EXPECT_EQ(serviceYearTotal(r.record(), d, Placements, d.monthsElapsed), "42");
    // The studies total ignores the quarter bits of the same word.
    r.setHours(1, 1, 0, 3);
    r.setStudies(1, 1, 2);
    EXPECT_EQ(serviceYearTotal(r.record(), d, BibleStudies, d.monthsElapsed), "2");
}

struct PreviousYearRow {
    const char* name;
    int year, month; // today
};
void PrintTo(const PreviousYearRow& row, std::ostream* out) { *out << row.name; }

// Report month February 2025 (before September) and October 2024 (after):
// both show the service year September 2023 .. August 2024.
const PreviousYearRow kPreviousYearRows[] = {
    {"ReportFebruary", 2025, 3},
    {"ReportOctober", 2024, 11},
};

class PreviousYearTotalOf : public ::testing::TestWithParam<PreviousYearRow> {};

TEST_P(PreviousYearTotalOf, PreviousServiceYearCoversSeptemberToAugust)
{
    const PreviousYearRow& c = GetParam();
    const CardDates d = datesFor(c.year, c.month);
    RecordBytes r;
    for (int m = 8; m < 12; ++m)
        r.setWord(VideoShowings, m, 1, 1); // Sep .. Dec 2023, odd year
    for (int m = 0; m < 8; ++m)
        r.setWord(VideoShowings, m, 0, 10); // Jan .. Aug 2024, even year
    r.setWord(VideoShowings, 8, 0, 1000);   // September 2024: the current year
    EXPECT_EQ(previousYearTotal(r.record(), d, VideoShowings), "84");
}

INSTANTIATE_TEST_SUITE_P(Totals, PreviousYearTotalOf, ::testing::ValuesIn(kPreviousYearRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
