// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFixture.h"

#include "data/ExtendedFile.h"

#include <cstring>

using namespace quorvel;
using namespace quorvel::datawriter;
using quorvel::testing::DataDirTest;
using quorvel::testing::publisher;

namespace el = quorvel::extended_layout;

namespace {

class ExtendedFileTest : public DataDirTest {
protected:
    // Writes the congregation, loads it and counts the extended records.
    void load(const Congregation& c)
    {
        // The extended directory is set only after the publisher files are loaded, and counting
        // reads the file size from there.
        c.writeTo(dir);
        GroupFile groups;
        loadPublisherData(table, groups, dir);
        data.directory = dir;
        loadExtendedCount(data);
    }

    // Builds publisher "P<id>" linked to extended record `record`. A record of 0 means no link.
    static PublisherSpec linked(std::uint16_t id, std::uint16_t record)
    {
        PublisherSpec p = publisher("P" + std::to_string(id), "Nom", id);
        p.extendedRecordNumber = record;
        return p;
    }

    PublisherTable table;
    ExtendedData data;
};

// A file size and how many extended records it counts as.
struct CountRow {
    const char* name;
    std::size_t size;
    int expected;
};
void PrintTo(const CountRow& row, std::ostream* out) { *out << row.name; }

// The count is the number of whole 192-byte records, capped at 601: 192 * 5 + 100 bytes gives 5,
// and 192 * 700 gives 601.
const CountRow kCountRows[] = {
    {"Empty", 0, 0},
    {"ShortOfOneRecord", 191, 0},
    {"FiveRecords", 192 * 5, 5},
    {"FiveAndAPart", 192 * 5 + 100, 5},
    {"AtTheLimit", 192 * 601, 601},
    {"BeyondTheLimit", 192 * 700, 601},
};

class ExtendedFileCount : public ExtendedFileTest, public ::testing::WithParamInterface<CountRow> {};

TEST_P(ExtendedFileCount, CountsCompleteRecordsUpToTheLimit)
{
    const CountRow& c = GetParam();
    write(kExtendedFileName, std::vector<std::uint8_t>(c.size, 0));
    data.directory = dir;
    // A value that no file size could give shows that counting always overwrites the field, even
    // with 0 for an empty file.
    data.extendedRecordCount = -7;
    loadExtendedCount(data);
    EXPECT_EQ(data.extendedRecordCount, c.expected) << c.size << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExtendedFileCount, ::testing::ValuesIn(kCountRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ExtendedFileTest, RemovedFileCountsNoRecords)
{
    write(kExtendedFileName, std::vector<std::uint8_t>(192 * 5, 0));
    data.directory = dir;
    loadExtendedCount(data);
    std::filesystem::remove(dir / kExtendedFileName);
    // Counting again after the file is gone must give 0, not the 5 found before.
    loadExtendedCount(data);
    EXPECT_EQ(data.extendedRecordCount, 0);
}

TEST_F(ExtendedFileTest, FindsAndDecodesTheLinkedRecord)
{
    Congregation c;
    c.publishers = {linked(101, 2), linked(102, 1)};
    // The highest record number is 3, so the file holds records 0 to 3 and counts 4. Key 999 is
    // linked from no publisher.
    c.extended = {{1, 102, "Jean-Baptiste Martin", "", ""},
                  {2, 101, "\xC9lodie Marie Lef\xE8vre", "Ancienne adresse", "Notes diverses"},
                  {3, 999, "Personne", "", ""}};
    load(c);
    ASSERT_EQ(data.extendedRecordCount, 4);

    // Text 2 sets its flag because it has letters. Text 3 raises no flag, yet it is decoded into
    // the buffer with the rest of the record.
    EXPECT_EQ(findExtendedRecord(data, table, 1), ExtendedHasFullName | ExtendedHasText2);
    EXPECT_EQ(data.fullName(), "\xC9lodie Marie Lef\xE8vre");
    EXPECT_EQ(fieldText(data.buffer.data() + el::kExtraText3, el::kExtraText3Size), "Notes diverses");
    // The buffer starts with the record's publisher key, little-endian.
    EXPECT_EQ(data.buffer[0] | (data.buffer[1] << 8), 101);

    EXPECT_EQ(findExtendedRecord(data, table, 2), ExtendedHasFullName);
    EXPECT_EQ(data.fullName(), "Jean-Baptiste Martin");
    EXPECT_EQ(table.record(2).extendedRecordNumber(), 1); // a good link stays
}

TEST_F(ExtendedFileTest, BadLinksFailAndAreClearedForTheRun)
{
    Congregation c;
    // 1: key mismatch, 2: number equal to the count, 3: number above it,
    // 4: a good link, kept for the buffer checks below.
    c.publishers = {linked(101, 1), linked(102, 3), linked(103, 9), linked(104, 2)};
    // The highest record number is 2, so the count is 3. Each failed lookup also clears that
    // publisher's link in the loaded table.
    c.extended = {{1, 555, "Autre Personne", "", ""}, {2, 104, "Bon Lien", "", ""}};
    load(c);
    ASSERT_EQ(data.extendedRecordCount, 3);

    for (const int index : {1, 2, 3}) {
        EXPECT_EQ(findExtendedRecord(data, table, index), 0) << index;
        EXPECT_EQ(table.record(index).extendedRecordNumber(), 0) << index;
    }

    // The buffer holds the last successful record until a lookup gets past
    // the link test: an unlinked publisher leaves it untouched.
    EXPECT_EQ(findExtendedRecord(data, table, 4), ExtendedHasFullName);
    EXPECT_EQ(findExtendedRecord(data, table, 1), 0);
    EXPECT_EQ(data.fullName(), "Bon Lien");
}

TEST_F(ExtendedFileTest, NumberEqualToTheCountIsNotFound)
{
    Congregation c;
    c.publishers = {linked(101, 4), linked(102, 3)};
    c.extended = {{3, 102, "Trois", "", ""}, {4, 101, "Quatre", "", ""}};
    load(c);
    // Five records fit, the fifth (number 4) only partly.
    std::vector<std::uint8_t> file = c.extendedFileBytes();
    // 4 * 192 + 100 bytes hold four whole records (0 to 3), so the count is 4 and record number 4
    // is refused even though most of it is in the file.
    file.resize(4 * 192 + 100);
    write(kExtendedFileName, file);
    loadExtendedCount(data);
    ASSERT_EQ(data.extendedRecordCount, 4);
    EXPECT_EQ(findExtendedRecord(data, table, 2), ExtendedHasFullName);
    EXPECT_EQ(findExtendedRecord(data, table, 1), 0);
    EXPECT_EQ(table.record(1).extendedRecordNumber(), 0);
}

TEST_F(ExtendedFileTest, HighestFindableRecordOfAnOversizedFile)
{
    Congregation c;
    c.publishers = {linked(101, 600), linked(102, 601)};
    // Record 601 is in the file, which holds records up to 699, but the cap of 601 leaves 600 as
    // the highest that can be found.
    c.extended = {{600, 101, "Six Cents", "", ""}, {601, 102, "Trop Loin", "", ""}, {699, 1, "x", "", ""}};
    load(c);
    ASSERT_EQ(data.extendedRecordCount, 601);
    EXPECT_EQ(findExtendedRecord(data, table, 1), ExtendedHasFullName);
    EXPECT_EQ(data.fullName(), "Six Cents");
    EXPECT_EQ(findExtendedRecord(data, table, 2), 0);
}

// The two texts of a linked record and the flags its lookup returns.
struct LetterRow {
    const char* name;
    const char* fullName;
    const char* text2;
    int expected;
};
void PrintTo(const LetterRow& row, std::ostream* out) { *out << row.name; }

// A flag is set only when its text holds a letter. A record with no flag is still decoded:
// fullName is checked against the text in every row.
const LetterRow kLetterRows[] = {
    {"DigitsOnlyNameStillUsed", "12 34", "Paris", ExtendedHasText2},
    {"NoLetterAnywhere", "12 34", "99", 0},
    {"BothEmpty", "", "", 0},
    {"LetterInName", "x", "", ExtendedHasFullName},
    // Accented bytes are letters only if the C library's locale says
    // so; the default "C" locale does not.
    {"AccentedBytesInCLocale", "\xC9\xC8", "", 0},
};

class ExtendedFileLetters : public ExtendedFileTest, public ::testing::WithParamInterface<LetterRow> {};

TEST_P(ExtendedFileLetters, LetterFlagsDecideWhetherTheRecordIsUsed)
{
    const LetterRow& t = GetParam();
    Congregation c;
    c.publishers = {linked(101, 1)};
    c.extended = {{1, 101, t.fullName, t.text2, ""}, {2, 0, "", "", ""}};
    load(c);
    EXPECT_EQ(findExtendedRecord(data, table, 1), t.expected) << t.fullName << "/" << t.text2;
    EXPECT_EQ(data.fullName(), t.fullName);
    // A found record keeps its link even when it has no letter.
    EXPECT_EQ(table.record(1).extendedRecordNumber(), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExtendedFileLetters, ::testing::ValuesIn(kLetterRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ExtendedFileTest, UnterminatedFieldsStopAtTheirForcedEnds)
{
    Congregation c;
    c.publishers = {linked(101, 1)};
    load(c);
    std::vector<std::uint8_t> file(3 * 192, 0);
    // Record 1 starts at byte 192. Its key 101 is in r[0], and r[1] stays zero from the initial
    // fill.
    std::uint8_t* r = file.data() + 192;
    r[0] = 101;
    for (std::size_t i = 2; i < 190; ++i) // every text byte set, no terminator
        r[i] = static_cast<std::uint8_t>('k' + 37 + ((i - 2) % 256));
    // Restart the per-field positions so that each field decodes to 'k'.
    for (std::size_t i = 0; i < el::kExtraText2Size; ++i)
        r[el::kExtraText2 + i] = static_cast<std::uint8_t>('k' + 37 + i);
    for (std::size_t i = 0; i < el::kExtraText3Size; ++i)
        r[el::kExtraText3 + i] = static_cast<std::uint8_t>('k' + 37 + i);
    write(kExtendedFileName, file);
    loadExtendedCount(data);
    EXPECT_EQ(findExtendedRecord(data, table, 1), ExtendedHasFullName | ExtendedHasText2);
    // Each field ends at its forced end rather than running on into the next one: 64, 50 and 71
    // decoded characters.
    EXPECT_EQ(data.fullName(), std::string(64, 'k'));
    EXPECT_EQ(fieldText(data.buffer.data() + el::kExtraText2, el::kExtraText2Size), std::string(50, 'k'));
    EXPECT_EQ(fieldText(data.buffer.data() + el::kExtraText3, el::kExtraText3Size), std::string(71, 'k'));
}

TEST_F(ExtendedFileTest, FileShrunkAfterCountingFailsCleanly)
{
    Congregation c;
    c.publishers = {linked(101, 2)};
    c.extended = {{2, 101, "Deux", "", ""}};
    load(c);
    ASSERT_EQ(data.extendedRecordCount, 3);
    // The count of 3 is kept while the file shrinks to two whole records plus 10 bytes. Reading
    // record 2 then fails, and the link is cleared.
    write(kExtendedFileName, std::vector<std::uint8_t>(2 * 192 + 10, 0));
    EXPECT_EQ(findExtendedRecord(data, table, 1), 0);
    EXPECT_EQ(table.record(1).extendedRecordNumber(), 0);

    std::filesystem::remove(dir / kExtendedFileName);
    // The link is restored straight in the table's bytes. It passes the link test, since 2 is
    // below 3, then finds no file, and the name comes back empty.
    table.record(1).bytes()[publisher_layout::kExtendedRecordNumber] = 2;
    EXPECT_EQ(findExtendedRecord(data, table, 1), 0);
    EXPECT_EQ(data.fullName(), "");
}

} // namespace
