// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFixture.h"

#include "data/NameFormat.h"

#include <cstring>

using namespace quorvel;
using namespace quorvel::datawriter;
using quorvel::testing::publisher;

namespace pl = quorvel::publisher_layout;

namespace {

// A table holding the given publishers, as a plain-text load leaves it.
void fill(PublisherTable& table, const std::vector<PublisherSpec>& publishers)
{
    // Serializing through Congregation gives the writer's own byte layout. With scrambled off, the
    // copied bytes can be read as they stand, with nothing to undo.
    Congregation c;
    c.scrambled = false;
    c.publishers = publishers;
    const auto bytes = c.publisherFileBytes();
    std::memcpy(table.data(), bytes.data(), bytes.size());
    // Record 0 is the header, so publishers sit at indexes 1 to publishers.size(). For example,
    // one publisher gives a count of 2.
    table.recordCount = static_cast<int>(publishers.size()) + 1;
}

// Dates are stored as eight characters: month, day, then year. The format rows show this, where
// "01311990" is 31 January 1990. Birth defaults to empty, so a single argument sets only the
// baptism date.
PublisherSpec withDates(std::string baptism, std::string birth = {})
{
    PublisherSpec p = publisher("Jean", "Martin", 20);
    p.baptismDate = std::move(baptism);
    p.birthDate = std::move(birth);
    return p;
}

// One French profile is shared by every test that does not itself vary the language.
const LanguageProfile kFrench = LanguageProfile::fromCode("french");

TEST(ComposeName, BothOrdersKeepEmptyPartsAndDecodeAccents)
{
    PublisherTable table;
    fill(table,
         {publisher("Jean", "Martin", 20), publisher("", "Seul", 21), publisher("Fran\xE7oise", "B\xE9rard", 22)});
    // Passing false puts the first name first. Passing true gives the last name, a comma, then the
    // first name.
    EXPECT_EQ(composeName(table, 1, false, kFrench), "Jean Martin");
    EXPECT_EQ(composeName(table, 1, true, kFrench), "Martin, Jean");
    // An empty first name still keeps its separator, so the result starts with a space or ends
    // with ", ".
    EXPECT_EQ(composeName(table, 2, false, kFrench), " Seul");
    EXPECT_EQ(composeName(table, 2, true, kFrench), "Seul, ");
    // The stored names are single bytes. The French profile turns 0xE7 and 0xE9 into ç and é in
    // the returned text.
    EXPECT_EQ(composeName(table, 3, true, kFrench), "Bérard, Françoise");
    // Another profile decodes the same bytes with its own page.
    EXPECT_EQ(composeName(table, 3, false, LanguageProfile::fromCode("rus")), "Franзoise Bйrard");
}

// Indexes that are not a publisher's record of a table holding one.
struct OutsideRow {
    // The name also becomes the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int index;
};
// GoogleTest prints a failing parameter through this overload. Printing just the name keeps the
// message short instead of a byte dump.
void PrintTo(const OutsideRow& row, std::ostream* out) { *out << row.name; }

// With one publisher loaded, index 1 is the only publisher record. These rows cover the header, a
// negative index, one past the last record, and the capacity and beyond.
const OutsideRow kOutsideRows[] = {
    {"Header", 0},
    {"Negative", -1},
    {"PastTheLastPublisher", 2},
    {"TableCapacity", kRecordCapacity},
    {"PastTheTableCapacity", kRecordCapacity + 5},
};

class ComposeNameOutside : public ::testing::TestWithParam<OutsideRow> {};

TEST_P(ComposeNameOutside, NoNameOutsideThePublishers)
{
    PublisherTable table;
    fill(table, {publisher("Jean", "Martin", 20)});
    // The header holds the password where a first name would be: never shown.
    std::memcpy(table.record(0).bytes() + pl::kDataPassword, "hidden", 7);
    // All three functions must reject the index rather than read the header or memory past the
    // table. The expected results are an empty name, an empty date and no baptism.
    const int index = GetParam().index;
    EXPECT_EQ(composeName(table, index, false, kFrench), "") << index;
    EXPECT_EQ(formatPublisherDate(table, index, PublisherDate::Birth, 0, kFrench), "") << index;
    EXPECT_FALSE(hasBaptismDate(table, index)) << index;
}

// The lambda takes each row's name as the instance suffix, so a failure names the case, such as
// Header or Negative.
INSTANTIATE_TEST_SUITE_P(ComposeName, ComposeNameOutside, ::testing::ValuesIn(kOutsideRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A date format in a language and how 31 January 1990 shows in it.
struct FormatRow {
    const char* name;
    int format;
    const char* language;
    const char* expected;
};
void PrintTo(const FormatRow& row, std::ostream* out) { *out << row.name; }

// Formats 0 and 1 are numeric in every language listed. Formats 2 and 3 differ by language: Czech
// keeps format 2 numeric, and Hungarian puts the year first. Rows for 7 and 255 show the same text
// as format 3 in their language.
const FormatRow kFormatRows[] = {
    {"Format0French", 0, "french", "01/31/1990"},     {"Format0Czech", 0, "cz", "01/31/1990"},
    {"Format0Hungarian", 0, "hun", "01/31/1990"},     {"Format1French", 1, "french", "31/01/1990"},
    {"Format1Czech", 1, "cz", "31/01/1990"},          {"Format1Hungarian", 1, "hun", "31/01/1990"},
    {"Format2French", 2, "french", "Jan 31, 1990"},   {"Format2Czech", 2, "cz", "31/01/1990"},
    {"Format2Hungarian", 2, "hun", "1990. Jan. 31."}, {"Format3French", 3, "french", "31 Jan, 1990"},
    {"Format3Czech", 3, "cz", "31 Jan, 1990"},        {"Format3Hungarian", 3, "hun", "1990-01-31"},
    {"Format7French", 7, "french", "31 Jan, 1990"},   {"Format255Hungarian", 255, "hun", "1990-01-31"},
};

class FormatPublisherDateVariants : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FormatPublisherDateVariants, FormatsAndLanguageVariants)
{
    const FormatRow& c = GetParam();
    PublisherTable table;
    // Both dates get the same value, so each row also checks that baptism and birth go through the
    // same formatting.
    fill(table, {withDates("01311990", "01311990")});
    const LanguageProfile profile = LanguageProfile::fromCode(c.language);
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, c.format, profile), c.expected)
        << c.format << " " << c.language;
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Birth, c.format, profile), c.expected)
        << c.format << " " << c.language;
}

INSTANTIATE_TEST_SUITE_P(Variants, FormatPublisherDateVariants, ::testing::ValuesIn(kFormatRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormatPublisherDate, MonthNamesComeFromTheStringTable)
{
    PublisherTable table;
    fill(table, {withDates("02141985", "12011960"), withDates("08301977")});
    // Month abbreviations come from the profile's table with their accents: February shows as Fév,
    // December as Déc and August as Aoû.
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 2, kFrench), "Fév 14, 1985");
    // Format 3 keeps the stored two-digit day, zero included, as in "01 Déc".
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Birth, 3, kFrench), "01 Déc, 1960");
    EXPECT_EQ(formatPublisherDate(table, 2, PublisherDate::Baptism, 3, kFrench), "30 Aoû, 1977");
}

// A stored baptism date, the format asked for and what shows.
struct StoredDateRow {
    const char* name;
    const char* stored;
    int format;
    const char* expected;
};
void PrintTo(const StoredDateRow& row, std::ostream* out) { *out << row.name; }

// These rows pin exactly how blank-padded or incomplete stored text is cut and put back together.
// Only text with nothing usable, such as all blanks or a missing year, comes out empty.
const StoredDateRow kShiftedRows[] = {
    {"BlanksFormat0", "        ", 0, ""}, // a slash, two blanks and a slash: too short
    {"BlanksFormat3", "        ", 3, ""},
    {"NoYear", "0131    ", 0, ""},
    {"YearOnlyFormat0", "    1990", 0, "/  /1990"},
    {"YearOnlyFormat1", "    1990", 1, "/1 / 990"},
    {"LeadingBlankFormat0", " 1311990", 0, "1/31/1990"}, // positions counted in the trimmed text
    {"LeadingBlankFormat2", " 1311990", 2, "Jan 1/, 990"},
    {"BlankInYear", "1231 990", 0, "12/31/ 990"},
};

class FormatPublisherDateShifted : public ::testing::TestWithParam<StoredDateRow> {};

TEST_P(FormatPublisherDateShifted, IncompleteAndShiftedDates)
{
    const StoredDateRow& c = GetParam();
    PublisherTable table;
    // Only the baptism date is set. The birth date stays empty, since only the baptism date is
    // asked for here.
    fill(table, {withDates(c.stored)});
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, c.format, kFrench), c.expected)
        << "'" << c.stored << "' format " << c.format;
}

INSTANTIATE_TEST_SUITE_P(Dates, FormatPublisherDateShifted, ::testing::ValuesIn(kShiftedRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormatPublisherDate, ZeroByteEndsTheDate)
{
    PublisherTable table;
    fill(table, {withDates("01311990")});
    // The pointer goes into the loaded record's raw bytes, so each write below changes what the
    // next formatPublisherDate call reads, with no reload.
    std::uint8_t* field = table.record(1).bytes() + pl::kBaptismDate;
    field[6] = 0; // "013119" then a zero
    // Six characters still give month and day plus a two-digit year.
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 0, kFrench), "01/31/19");
    // Only "01" is left, which is too short to show anything.
    field[2] = 0;
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 0, kFrench), "");
    // An unterminated field (plain data with the terminator overwritten)
    // reads no further than its eight characters.
    std::memcpy(field, "01311990XYZ", 11);
    // Exactly eight characters are read and the trailing "XYZ" is ignored, so the full date shows
    // as if it were terminated.
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 0, kFrench), "01/31/1990");
}

// A month outside 1 to 12, or one not read as a number, has no name. Formats 2 and 3 then show its
// two stored characters in its place. Leading digits are enough to pick a name, so "1x" gives
// January. Stored bytes still go through the profile's decoding, so 0xE9 shows as é.
const StoredDateRow kUnnamedMonthRows[] = {
    {"MonthThirteen", "13011990", 2, "13 01, 1990"},
    {"MonthZero", "00011990", 3, "01 00, 1990"},
    {"LettersForMonth", "ab011990", 2, "ab 01, 1990"},
    {"MonthNinetyNine", "99311990", 2, "99 31, 1990"},
    {"LeadingDigitIsMonth", "1x011990", 3, "01 Jan, 1990"}, // leading digits: month 1
    {"AccentedMonth",
     "\xE9\xE9"
     "011990",
     2, "éé 01, 1990"},
};

class FormatPublisherDateUnnamedMonth : public ::testing::TestWithParam<StoredDateRow> {};

TEST_P(FormatPublisherDateUnnamedMonth, MonthWithoutANameShowsAsStored)
{
    const StoredDateRow& c = GetParam();
    PublisherTable table;
    fill(table, {withDates(c.stored)});
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, c.format, kFrench), c.expected) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Dates, FormatPublisherDateUnnamedMonth, ::testing::ValuesIn(kUnnamedMonthRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A stored baptism date and whether it counts as one.
struct BaptismRow {
    const char* name;
    const char* stored;
    bool expected;
};
void PrintTo(const BaptismRow& row, std::ostream* out) { *out << row.name; }

// A date counts when at least five characters remain after trimming. "   11990" counts, while "
// 1990" and "0131    " leave four and do not. Inner blanks survive trimming, so " 1 1 1  " trims
// to "1 1 1", five characters.
const BaptismRow kBaptismRows[] = {
    {"FullDate", "01311990", true},         {"YearOnly", "    1990", false},
    {"Blanks", "        ", false},          {"Empty", "", false},
    {"FiveCharacters", "   11990", true},   {"NoYear", "0131    ", false},
    {"SpreadCharacters", " 1 1 1  ", true},
};

class HasBaptismDate : public ::testing::TestWithParam<BaptismRow> {};

TEST_P(HasBaptismDate, CountsStoredCharactersAfterTrimming)
{
    const BaptismRow& c = GetParam();
    PublisherTable table;
    fill(table, {withDates(c.stored)});
    EXPECT_EQ(hasBaptismDate(table, 1), c.expected) << "'" << c.stored << "'";
}

INSTANTIATE_TEST_SUITE_P(Dates, HasBaptismDate, ::testing::ValuesIn(kBaptismRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Trim, RemovesTheSixWhiteSpaceCharactersOnly)
{
    // The leading trim moves the text to the start of the buffer, which is why the returned
    // pointer equals the buffer. The trailing trim cuts in place.
    char buffer[32] = " \t\n\v\f\rtext \xA0 \r\n";
    char* result = trimTrailingBlanks(trimLeadingBlanks(buffer));
    EXPECT_EQ(result, buffer);
    EXPECT_STREQ(buffer, "text \xA0"); // 0xA0 (a no-break space in CP1252) is kept

    // A string of blanks only trims to an empty string.
    char blanks[8] = "   \t  ";
    EXPECT_STREQ(trimLeadingBlanks(blanks), "");
    char none[8] = "abc";
    EXPECT_STREQ(trimTrailingBlanks(trimLeadingBlanks(none)), "abc");
    // Trimming the trailing blanks of an already empty string leaves it empty.
    char empty[1] = "";
    EXPECT_STREQ(trimTrailingBlanks(empty), "");
    // trimmed applies the same six-character rule to a copy. Bytes such as 0xE9 are kept as
    // stored, not decoded.
    EXPECT_EQ(trimmed("  \xE9t\xE9 \t"), "\xE9t\xE9");
}

} // namespace
