// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFixture.h"

#include "data/PublisherFile.h"

#include <cstring>

using namespace quorvel;
using namespace quorvel::datawriter;
using quorvel::testing::DataDirTest;
using quorvel::testing::publisher;

namespace pl = quorvel::publisher_layout;

namespace {

// load reads the publisher file and the group file from dir into these two members. Tests
// therefore write their files first and then call load.
class PublisherFileTest : public DataDirTest {
protected:
    void load() { loadPublisherData(table, groups, dir); }
    PublisherTable table;
    GroupFile groups;
};

// Stored byte of plain byte b at position i of a scrambled field.
std::uint8_t scrambledByte(std::uint8_t b, int i) { return static_cast<std::uint8_t>(b + i + 37); }

TEST_F(PublisherFileTest, RoundTripsEveryTextFieldThroughTheScrambling)
{
    Congregation c;
    c.password = "Secret";
    PublisherSpec p = publisher("\xC9lodie", "Lef\xE8vre", 120); // CP1252 accents
    p.address = "8, avenue Jean Jaur\xE8s, b\xE2timent C, escalier 4, 69007 Lyon";
    p.homePhone = "04 78 12 34 56";
    p.mobilePhone = "06 12 34 56 78";
    p.baptismDate = "03151998";
    p.birthDate = "11021975";
    p.groupNumber = 3;
    p.extendedRecordNumber = 7;
    p.personFlags = 0x42;
    p.setHours(8, 1, 12, 3);
    p.setBibleStudies(8, 1, 2);
    c.publishers = {p, publisher("Jean", "Martin", 121)};
    // writeTo scrambles the text fields, so every field compared below must have been restored by
    // the load.
    c.writeTo(dir);

    load();
    // The count is one header plus the two publishers.
    ASSERT_EQ(table.recordCount, 3);
    // The congregation's password comes back from the header record, not from a publisher record.
    EXPECT_EQ(table.header().dataPassword(), "Secret");
    const PublisherRecord r = table.record(1);
    EXPECT_EQ(r.firstName(), "\xC9lodie");
    EXPECT_EQ(r.lastName(), "Lef\xE8vre");
    EXPECT_EQ(r.address(), p.address);
    EXPECT_EQ(r.homePhone(), "04 78 12 34 56");
    EXPECT_EQ(r.mobilePhone(), "06 12 34 56 78");
    // Date fields are read as zero-terminated text straight from the record bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.baptismDateField())), "03151998");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.birthDateField())), "11021975");
    EXPECT_EQ(r.groupNumber(), 3);
    EXPECT_EQ(r.publisherId(), 120);
    EXPECT_EQ(r.extendedRecordNumber(), 7);
    EXPECT_EQ(r.appointment(), 2);
    EXPECT_TRUE(r.isFemale());
    EXPECT_EQ(r.figureWord(Hours, 8, 1), 12);
    EXPECT_EQ(r.figureWord(BibleStudies, 8, 1), 0x3002);
    EXPECT_EQ(table.record(2).lastName(), "Martin");
}

TEST_F(PublisherFileTest, RestoresNamesAndAddressByteExactly)
{
    // Hand-built scrambled record: the writer refuses to produce a stored
    // 175, so the exception rule is checked on bytes made here.
    std::vector<std::uint8_t> file(2 * pl::kRecordSize, 0);
    // Record 0, the header, stays all zero. Its plain-text marker is therefore not 'A', and the
    // load unscrambles.
    std::uint8_t* r = file.data() + pl::kRecordSize;
    // Restoring subtracts the position plus 37, the inverse of scrambledByte. For example, 'A' at
    // position 0 is stored as 65 + 0 + 37 = 102.
    r[pl::kFirstName + 0] = scrambledByte('A', 0);
    r[pl::kFirstName + 1] = 175; // kept
    r[pl::kFirstName + 2] = scrambledByte('b', 2);
    r[pl::kLastName + 0] = 175; // kept at position 0 too
    r[pl::kLastName + 1] = scrambledByte('z', 1);
    for (int i = 0; i < 40; ++i)
        r[pl::kAddress + i] = scrambledByte('a', i);
    r[pl::kAddress + 29] = 175;  // kept: position 29
    r[pl::kAddress + 30] = 175;  // shifted: position 30
    r[pl::kHomePhone + 0] = 175; // phones have no exception
    write(kPublisherFileName, file);

    load();
    ASSERT_EQ(table.recordCount, 2);
    const std::uint8_t* b = table.record(1).bytes();
    EXPECT_EQ(b[pl::kFirstName + 0], 'A');
    EXPECT_EQ(b[pl::kFirstName + 1], 175);
    EXPECT_EQ(b[pl::kFirstName + 2], 'b');
    EXPECT_EQ(b[pl::kLastName + 0], 175);
    EXPECT_EQ(b[pl::kLastName + 1], 'z');
    // Byte 28 is restored normally, whatever exceptions apply to its neighbours.
    EXPECT_EQ(b[pl::kAddress + 28], 'a');
    EXPECT_EQ(b[pl::kAddress + 29], 175);
    // At position 30 a stored 175 is no longer exempt, so it is shifted back by 30 + 37 = 67.
    EXPECT_EQ(b[pl::kAddress + 30], static_cast<std::uint8_t>(175 - 67));
    EXPECT_EQ(b[pl::kAddress + 31], 'a');
    // At position 0 of a phone field the shift is 37, giving 138.
    EXPECT_EQ(b[pl::kHomePhone], static_cast<std::uint8_t>(175 - 37));
}

struct MarkerRow {
    const char* name;
    bool plain;
};
void PrintTo(const MarkerRow& row, std::ostream* out) { *out << row.name; }

const MarkerRow kMarkerRows[] = {
    {"Scrambled", false},
    {"Plain", true},
};

class PublisherFileOfMarker : public PublisherFileTest, public ::testing::WithParamInterface<MarkerRow> {};

TEST_P(PublisherFileOfMarker, ForcesFieldEndsOnlyWhenScrambled)
{
    // These are the offsets where each record gets a forced zero when the file is scrambled. All
    // three records are checked, the header included.
    const std::size_t ends[] = {22, 43, 106, 121, 160, 169};
    const bool plain = GetParam().plain;
    // Filling every byte with 'Q' leaves no zero anywhere, so any zero found after loading must
    // have been forced.
    std::vector<std::uint8_t> file(3 * pl::kRecordSize, 'Q');
    // 'A' at the marker offset marks the file as plain. Any other byte, here 'Q', means it is
    // scrambled.
    file[pl::kPlainTextMarker] = plain ? 'A' : 'Q';
    write(kPublisherFileName, file);
    load();
    ASSERT_EQ(table.recordCount, 3);
    for (int rec = 0; rec < 3; ++rec) {
        for (std::size_t at : ends)
            EXPECT_EQ(table.record(rec).bytes()[at], plain ? 'Q' : 0) << "record " << rec << " byte " << at;
    }
    if (plain) {
        // A plain file is copied byte for byte, with no forced ends and nothing restored.
        EXPECT_EQ(std::memcmp(table.data(), file.data(), file.size()), 0) << "plain data must stay as stored";
    }
}

INSTANTIATE_TEST_SUITE_P(PublisherFileTest, PublisherFileOfMarker, ::testing::ValuesIn(kMarkerRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PublisherFileTest, FullMobilePhoneRunsOnIntoTheNextField)
{
    // Field 122 has no forced end: a full one is restored on up to the next
    // zero byte, here the one forced at 160, taking field 137 along.
    std::vector<std::uint8_t> file(2 * pl::kRecordSize, 0);
    std::uint8_t* r = file.data() + pl::kRecordSize;
    // Bytes 122 to 159 all hold a scrambled '5', leaving no zero that could end the field before
    // offset 160.
    for (int i = 0; i < 38; ++i)
        r[pl::kMobilePhone + i] = scrambledByte('5', i);
    r[pl::kMobilePhone + 38] = 'X'; // the forced end at 160 must stop it
    write(kPublisherFileName, file);
    load();
    const std::uint8_t* b = table.record(1).bytes();
    // Restoring ran on through all 38 bytes, but the accessor returns only 15 characters of the
    // field.
    EXPECT_EQ(table.record(1).mobilePhone(), std::string(15, '5'));
    // The 'X' stored at offset 160 was replaced by the forced zero.
    EXPECT_EQ(b[160], 0);
}

struct FileSizeRow {
    const char* name;
    std::size_t size;
    int expected;
};
void PrintTo(const FileSizeRow& row, std::ostream* out) { *out << row.name; }

class PublisherFileOfSize : public PublisherFileTest, public ::testing::WithParamInterface<FileSizeRow> {};

TEST_P(PublisherFileOfSize, CountsOnlyCompleteRecords)
{
    const FileSizeRow& c = GetParam();
    std::vector<std::uint8_t> file(c.size, 0);
    // An empty file has no byte to mark. Otherwise the marker goes at its offset, or on the last
    // byte of a file too short to reach it.
    if (!file.empty())
        file[std::min<std::size_t>(pl::kPlainTextMarker, file.size() - 1)] = 'A';
    write(kPublisherFileName, file);
    load();
    // A trailing partial record is dropped. A file of one record or less, empty included, still
    // counts 1: the header.
    EXPECT_EQ(table.recordCount, c.expected) << "file of " << c.size << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PublisherFileOfSize,
                         ::testing::Values(FileSizeRow{"FiveRecords", pl::kRecordSize * 5, 5},
                                           FileSizeRow{"FiveRecordsAndAPart", pl::kRecordSize * 5 + 100, 5},
                                           FileSizeRow{"HeaderOnly", pl::kRecordSize, 1},
                                           FileSizeRow{"ShortHeader", pl::kRecordSize - 1, 1},
                                           FileSizeRow{"Empty", 0, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

struct AbsentRow {
    const char* name;
    bool present; // an empty file rather than none
};
void PrintTo(const AbsentRow& row, std::ostream* out) { *out << row.name; }

const AbsentRow kAbsentRows[] = {
    {"Missing", false},
    {"Empty", true},
};

class PublisherFileAbsent : public PublisherFileTest, public ::testing::WithParamInterface<AbsentRow> {};

TEST_P(PublisherFileAbsent, MissingOrEmptyFileGivesPlainHeaderWithoutPasswordAndNoGroups)
{
    Congregation c;
    // A valid four-group file is written, so the zero count expected below shows it is not read
    // when the publisher file is missing or empty.
    c.groupCount = 4;
    write(kGroupFileName, c.groupFileBytes());
    const bool present = GetParam().present;
    if (present)
        write(kPublisherFileName, {});
    // Stale content in the table must not survive a load.
    std::memset(table.data(), 'Z', 3 * pl::kRecordSize);
    load();
    EXPECT_EQ(table.recordCount, 1);
    // The default header holds a single blank as password and 'A' as the marker, so it reads as
    // plain.
    EXPECT_EQ(table.header().dataPassword(), " ");
    EXPECT_EQ(table.header().plainTextMarker(), 'A');
    // These bytes were filled with 'Z' before the load and must come back zero, in the header and
    // in record 1.
    EXPECT_EQ(table.header().bytes()[24], 0);
    EXPECT_EQ(groups.groupCount(), 0);
    EXPECT_EQ(table.record(1).bytes()[5], 0);
}

INSTANTIATE_TEST_SUITE_P(PublisherFileTest, PublisherFileAbsent, ::testing::ValuesIn(kAbsentRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PublisherFileTest, LoadsAtMostTheTableCapacity)
{
    // 1000 records: the first 910 are held, the rest ignored, nothing written
    // past the table (the sanitizer build would catch that).
    std::vector<std::uint8_t> file(1000 * pl::kRecordSize, 0);
    file[pl::kPlainTextMarker] = 'A';
    // Each record's id is its own index, so the last record held shows the cut falls exactly at
    // the capacity.
    for (int i = 0; i < 1000; ++i)
        writeU16LE(file.data() + i * pl::kRecordSize + pl::kPublisherId, static_cast<std::uint16_t>(i));
    write(kPublisherFileName, file);
    load();
    EXPECT_EQ(table.recordCount, kRecordCapacity);
    EXPECT_EQ(table.record(kRecordCapacity - 1).publisherId(), kRecordCapacity - 1);
    // An index outside the table maps to the header instead of reading past it.
    EXPECT_EQ(table.record(kRecordCapacity).bytes(), table.record(0).bytes());
    EXPECT_EQ(table.record(-3).bytes(), table.record(0).bytes());
}

TEST_F(PublisherFileTest, ExactlyFullTableIsLoadedWhole)
{
    // The extra ten bytes form no full record, so exactly the capacity is loaded.
    std::vector<std::uint8_t> file(kRecordCapacity * pl::kRecordSize + 10, 0);
    file[pl::kPlainTextMarker] = 'A';
    write(kPublisherFileName, file);
    load();
    EXPECT_EQ(table.recordCount, kRecordCapacity);
}

TEST_F(PublisherFileTest, SwapsWholeRecords)
{
    Congregation c;
    c.publishers = {publisher("Anne", "Abel", 11), publisher("Bruno", "Blanc", 12)};
    c.writeTo(dir);
    load();
    table.swapRecords(1, 2);
    EXPECT_EQ(table.record(1).firstName(), "Bruno");
    EXPECT_EQ(table.record(2).publisherId(), 11);
    table.swapRecords(1, kRecordCapacity); // ignored, not a crash
    EXPECT_EQ(table.record(1).firstName(), "Bruno");
}

// ---- group file ----------------------------------------------------------

TEST(GroupText, XorWithKeyLeavesEqualBytesAndStopsAtFieldEnd)
{
    // Key "Mild Ocean": 'M' at 0, 'i' at 1, ... restarting after 10 bytes.
    std::uint8_t field[12] = {'M', 'a' ^ 'i', 'l', 'x' ^ 'd', 'q' ^ ' ', 'O', 0, 0, 0, 0, 0, 0};
    // Bytes equal to their key byte, 'M' at 0 and 'O' at 5, are kept rather than turned into zero.
    // The others XOR back, so 'a' ^ 'i' gives 'a' again.
    unscrambleGroupText(field, sizeof field);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field)), "MalxqO");

    // No zero byte in the field: stops at its end; byte 10 uses key 'M' again.
    std::uint8_t full[12];
    for (int i = 0; i < 12; ++i)
        full[i] = static_cast<std::uint8_t>('z' ^ "Mild OceanMi"[i]);
    std::uint8_t guarded[14];
    std::memcpy(guarded, full, 12);
    guarded[12] = 'G';
    guarded[13] = 'G';
    // With no zero byte in the field, only the 12 bytes named are changed. The guard bytes after
    // them stay 'G'.
    unscrambleGroupText(guarded, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(guarded[i], 'z') << i;
    EXPECT_EQ(guarded[12], 'G');
}

TEST_F(PublisherFileTest, RestoresGroupTextsOfCountedGroupsOnly)
{
    Congregation c;
    c.publishers = {publisher("Anne", "Abel", 11)};
    // The counts cover a normal value, one above the 20 names written, and a negative one.
    for (const int count : {3, 25, -2}) {
        c.groupCount = static_cast<std::int8_t>(count);
        c.groupNames.clear();
        for (int i = 0; i < 20; ++i)
            c.groupNames.push_back("Groupe " + std::to_string(i + 1));
        c.writeTo(dir);
        load();
        // The stored count is returned as written, even when it is negative or above 20.
        EXPECT_EQ(groups.groupCount(), count);
        // Only the first min(count, 20) names are restored, and none for a negative count. The
        // rest do not read back as their plain text.
        const int restored = count < 0 ? 0 : std::min(count, 20);
        for (int i = 0; i < 20; ++i) {
            if (i < restored)
                EXPECT_EQ(groups.groupName(i), "Groupe " + std::to_string(i + 1)) << count << " " << i;
            else
                EXPECT_NE(groups.groupName(i), "Groupe " + std::to_string(i + 1)) << count << " " << i;
        }
    }
}

TEST_F(PublisherFileTest, ShortGroupFileLeavesTheRestZero)
{
    Congregation c;
    c.publishers = {publisher("Anne", "Abel", 11)};
    c.writeTo(dir);
    groups.bytes.fill(0xEE); // a previous run's image must not leak through
    // The group file is two bytes: a count of 2, then the first name's single byte scrambled with
    // key 'M'.
    write(kGroupFileName, {2, 'A' ^ 'M'});
    load();
    EXPECT_EQ(groups.groupCount(), 2);
    EXPECT_EQ(groups.groupName(0), "A");
    EXPECT_EQ(groups.groupName(1), "");
    // Offset 1880 lies past what the file supplied, so it reads zero rather than the 0xEE fill.
    EXPECT_EQ(groups.bytes[1880], 0);
}

} // namespace
