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
    Congregation c;
    c.scrambled = false;
    c.publishers = publishers;
    const auto bytes = c.publisherFileBytes();
    std::memcpy(table.data(), bytes.data(), bytes.size());
    table.recordCount = static_cast<int>(publishers.size()) + 1;
}

PublisherSpec withDates(std::string baptism, std::string birth = {})
{
    PublisherSpec p = publisher("Jean", "Martin", 20);
    p.baptismDate = std::move(baptism);
    p.birthDate = std::move(birth);
    return p;
}

const LanguageProfile french = LanguageProfile::fromCode("french");

TEST(ComposeName, BothOrdersKeepEmptyPartsAndDecodeAccents)
{
    PublisherTable table;
    fill(table, {publisher("Jean", "Martin", 20), publisher("", "Seul", 21), publisher("Fran\xE7oise", "B\xE9rard", 22)});
    EXPECT_EQ(composeName(table, 1, false, french), "Jean Martin");
    EXPECT_EQ(composeName(table, 1, true, french), "Martin, Jean");
    EXPECT_EQ(composeName(table, 2, false, french), " Seul");
    EXPECT_EQ(composeName(table, 2, true, french), "Seul, ");
    EXPECT_EQ(composeName(table, 3, true, french), "Bérard, Françoise");
    // Another profile decodes the same bytes with its own page.
    EXPECT_EQ(composeName(table, 3, false, LanguageProfile::fromCode("rus")), "Franзoise Bйrard");
}

TEST(ComposeName, NoNameOutsideThePublishers)
{
    PublisherTable table;
    fill(table, {publisher("Jean", "Martin", 20)});
    // The header holds the password where a first name would be: never shown.
    std::memcpy(table.record(0).bytes() + pl::kDataPassword, "hidden", 7);
    for (const int index : {0, -1, 2, kRecordCapacity, kRecordCapacity + 5}) {
        EXPECT_EQ(composeName(table, index, false, french), "") << index;
        EXPECT_EQ(formatPublisherDate(table, index, PublisherDate::Birth, 0, french), "") << index;
        EXPECT_FALSE(hasBaptismDate(table, index)) << index;
    }
}

TEST(FormatPublisherDate, FormatsAndLanguageVariants)
{
    struct Case {
        int format;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {0, "french", "01/31/1990"},  {0, "cz", "01/31/1990"},      {0, "hun", "01/31/1990"},
        {1, "french", "31/01/1990"},  {1, "cz", "31/01/1990"},      {1, "hun", "31/01/1990"},
        {2, "french", "Jan 31, 1990"}, {2, "cz", "31/01/1990"},     {2, "hun", "1990. Jan. 31."},
        {3, "french", "31 Jan, 1990"}, {3, "cz", "31 Jan, 1990"},   {3, "hun", "1990-01-31"},
        {7, "french", "31 Jan, 1990"}, {255, "hun", "1990-01-31"},
    };
    PublisherTable table;
    fill(table, {withDates("01311990", "01311990")});
    for (const Case& c : cases) {
        const LanguageProfile profile = LanguageProfile::fromCode(c.language);
        EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, c.format, profile), c.expected)
            << c.format << " " << c.language;
        EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Birth, c.format, profile), c.expected)
            << c.format << " " << c.language;
    }
}

TEST(FormatPublisherDate, MonthNamesComeFromTheStringTable)
{
    PublisherTable table;
    fill(table, {withDates("02141985", "12011960"), withDates("08301977")});
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 2, french), "Fév 14, 1985");
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Birth, 3, french), "01 Déc, 1960");
    EXPECT_EQ(formatPublisherDate(table, 2, PublisherDate::Baptism, 3, french), "30 Aoû, 1977");
}

TEST(FormatPublisherDate, IncompleteAndShiftedDates)
{
    struct Case {
        const char* stored;
        int format;
        const char* expected;
    };
    const Case cases[] = {
        {"        ", 0, ""},           // a slash, two blanks and a slash: too short
        {"        ", 3, ""},
        {"0131    ", 0, ""},           // no year
        {"    1990", 0, "/  /1990"},   // year only
        {"    1990", 1, "/1 / 990"},
        {" 1311990", 0, "1/31/1990"},  // positions counted in the trimmed text
        {" 1311990", 2, "Jan 1/, 990"},
        {"1231 990", 0, "12/31/ 990"},
    };
    PublisherTable table;
    for (const Case& c : cases) {
        fill(table, {withDates(c.stored)});
        EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, c.format, french), c.expected)
            << "'" << c.stored << "' format " << c.format;
    }
}

TEST(FormatPublisherDate, ZeroByteEndsTheDate)
{
    PublisherTable table;
    fill(table, {withDates("01311990")});
    std::uint8_t* field = table.record(1).bytes() + pl::kBaptismDate;
    field[6] = 0; // "013119" then a zero
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 0, french), "01/31/19");
    field[2] = 0;
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 0, french), "");
    // An unterminated field (plain data with the terminator overwritten)
    // reads no further than its eight characters.
    std::memcpy(field, "01311990XYZ", 11);
    EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, 0, french), "01/31/1990");
}

TEST(FormatPublisherDate, MonthWithoutANameShowsAsStored)
{
    struct Case {
        const char* stored;
        int format;
        const char* expected;
    };
    const Case cases[] = {
        {"13011990", 2, "13 01, 1990"}, {"00011990", 3, "01 00, 1990"},
        {"ab011990", 2, "ab 01, 1990"}, {"99311990", 2, "99 31, 1990"},
        {"1x011990", 3, "01 Jan, 1990"}, // leading digits: month 1
        {"\xE9\xE9" "011990", 2, "éé 01, 1990"},
    };
    PublisherTable table;
    for (const Case& c : cases) {
        fill(table, {withDates(c.stored)});
        EXPECT_EQ(formatPublisherDate(table, 1, PublisherDate::Baptism, c.format, french), c.expected) << c.stored;
    }
}

TEST(HasBaptismDate, CountsStoredCharactersAfterTrimming)
{
    struct Case {
        const char* stored;
        bool expected;
    };
    const Case cases[] = {{"01311990", true}, {"    1990", false}, {"        ", false}, {"", false},
                          {"   11990", true}, {"0131    ", false}, {" 1 1 1  ", true}};
    PublisherTable table;
    for (const Case& c : cases) {
        fill(table, {withDates(c.stored)});
        EXPECT_EQ(hasBaptismDate(table, 1), c.expected) << "'" << c.stored << "'";
    }
}

TEST(Trim, RemovesTheSixWhiteSpaceCharactersOnly)
{
    char buffer[32] = " \t\n\v\f\rtext \xA0 \r\n";
    char* result = trimTrailingBlanks(trimLeadingBlanks(buffer));
    EXPECT_EQ(result, buffer);
    EXPECT_STREQ(buffer, "text \xA0"); // 0xA0 (a no-break space in CP1252) is kept

    char blanks[8] = "   \t  ";
    EXPECT_STREQ(trimLeadingBlanks(blanks), "");
    char none[8] = "abc";
    EXPECT_STREQ(trimTrailingBlanks(trimLeadingBlanks(none)), "abc");
    char empty[1] = "";
    EXPECT_STREQ(trimTrailingBlanks(empty), "");
    EXPECT_EQ(trimmed("  \xE9t\xE9 \t"), "\xE9t\xE9");
}

} // namespace
