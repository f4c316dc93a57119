// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFixture.h"

#include "data/ExtendedFile.h"
#include "data/RemarksFile.h"

#include <cstring>
#include <stdexcept>

using namespace quorvel;
using namespace quorvel::datawriter;
using quorvel::testing::DataDirTest;
using quorvel::testing::publisher;

namespace pl = quorvel::publisher_layout;

namespace {

struct ScrambleRow {
    const char* name;
    std::string text;
    std::size_t field;
    bool fits;
};
void PrintTo(const ScrambleRow& row, std::ostream* out) { *out << row.name; }

class CongregationWriterScrambling : public ::testing::TestWithParam<ScrambleRow> {};

// Each row is checked twice, once through fitsScrambled and once through publisherFileBytes, which
// must agree by throwing invalid_argument on exactly the rows that do not fit.
TEST_P(CongregationWriterScrambling, RefusesTextsTheScramblingCannotCarry)
{
    const ScrambleRow& c = GetParam();
    EXPECT_EQ(fitsScrambled(c.text, c.field), c.fits) << c.text << " at " << c.field;
    Congregation congregation;
    PublisherSpec p = publisher("A", "B", 20);
    // Any field other than first name, last name or address falls to the home phone, so the rows
    // use only those four offsets.
    if (c.field == pl::kFirstName)
        p.firstName = c.text;
    else if (c.field == pl::kLastName)
        p.lastName = c.text;
    else if (c.field == pl::kAddress)
        p.address = c.text;
    else
        p.homePhone = c.text;
    congregation.publishers = {p};
    if (c.fits) {
        EXPECT_NO_THROW(congregation.publisherFileBytes());
    } else {
        EXPECT_THROW(congregation.publisherFileBytes(), std::invalid_argument) << c.text;
        // With scrambling off, a text refused only because of what scrambling makes of it must be
        // accepted. Texts of 21 bytes or more and phone texts are skipped here, because their
        // length is refused either way: the NoRoomForTheTerminator row is 21 bytes, and the
        // PhoneTooLong row is a 20-byte phone.
        congregation.scrambled = false;
        if (c.text.size() < 21 && !(c.field == pl::kHomePhone)) {
            EXPECT_NO_THROW(congregation.publisherFileBytes()) << "plain data has no such limit";
        }
    }
}

// The padding puts the last character at a chosen position, and that position is added in by the
// scrambling. For example, 'o' (111) after 27 pads gives 111 + 27 + 37 = 175 inside the early
// address.
const std::string kPad19(19, 'a');
const std::string kPad27(27, 'a');
const std::string kPad30(30, 'a');

// In the ScrambledToZero row, 0xDB is 219, and at position 0 it becomes 219 + 0 + 37 = 256, which
// wraps to a zero byte. The Plain175 row fits because nothing is added to a byte that is already
// 175.
INSTANTIATE_TEST_SUITE_P(Texts, CongregationWriterScrambling,
                         ::testing::Values(
                             // 'w' + 19 + 37 = 175, kept by the reader
                             ScrambleRow{"ScrambledTo175InAName", kPad19 + "w", pl::kFirstName, false},
                             // too long for a phone
                             ScrambleRow{"PhoneTooLong", kPad19 + "w", pl::kHomePhone, false},
                             // 175 in the first 30 address bytes
                             ScrambleRow{"ScrambledTo175EarlyInTheAddress", kPad27 + "o", pl::kAddress, false},
                             // 175 from position 30 on is shifted back
                             ScrambleRow{"ScrambledTo175LateInTheAddress", kPad30 + "m", pl::kAddress, true},
                             // would be stored as a zero byte
                             ScrambleRow{"ScrambledToZero", "\xDB", pl::kLastName, false},
                             // a plain 175 is stored as is
                             ScrambleRow{"Plain175", "\xAF\xAF", pl::kFirstName, true},
                             // no room for the terminator
                             ScrambleRow{"NoRoomForTheTerminator", std::string(21, 'a'), pl::kFirstName, false},
                             ScrambleRow{"OrdinaryName", "Jean", pl::kFirstName, true}),
                         [](const auto& row) { return std::string(row.param.name); });

class CongregationWriterFiles : public DataDirTest {};

TEST_F(CongregationWriterFiles, StoredByte175RoundTripsInNames)
{
    // Record 1 is the first publisher, since record 0 is the file's header; one publisher gives
    // two records below.
    Congregation c;
    c.publishers
        = {publisher("\xAF"
                     "bc\xAF",
                     "x\xAF", 20)};
    c.writeTo(dir);
    PublisherTable table;
    GroupFile groups;
    loadPublisherData(table, groups, dir);
    EXPECT_EQ(table.record(1).firstName(),
              "\xAF"
              "bc\xAF");
    EXPECT_EQ(table.record(1).lastName(), "x\xAF");
}

TEST_F(CongregationWriterFiles, RefusedTextWritesNoFile)
{
    Congregation c;
    c.publishers = {publisher("Jean", "Martin", 20)};
    // Extended entries are {record number, publisher key, full name, text 2, text 3}. The refusal
    // must come before anything is written, so the directory stays empty and no partial set of
    // files is left behind.
    c.extended = {{1, 20, "\xDB", "", ""}}; // stored as zero
    EXPECT_THROW(c.writeTo(dir), std::invalid_argument);
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    c.extended.clear();
    // A directory at the publisher file's path makes the write itself fail. That must surface as
    // runtime_error, apart from the invalid_argument used for refused text.
    std::filesystem::create_directory(dir / kPublisherFileName); // cannot be written as a file
    EXPECT_THROW(c.writeTo(dir), std::runtime_error);
}

TEST(CongregationWriter, FileImagesHaveTheReadersLayout)
{
    Congregation c;
    c.scrambled = false;
    c.publishers = {publisher("Jean", "Martin", 300)};
    c.groupCount = 2;
    c.groupNames = {"Mild", "Nord"};
    c.remarks = {{"Note", 3, 2021, 300}};
    c.extended = {{2, 300, "Jean Martin", "", ""}};

    const auto publishers = c.publisherFileBytes();
    ASSERT_EQ(publishers.size(), 2 * pl::kRecordSize);
    EXPECT_EQ(publishers[pl::kPlainTextMarker], 'A');
    // Two bytes are compared: the blank password and the zero that ends it.
    EXPECT_EQ(std::memcmp(publishers.data() + pl::kDataPassword, " ", 2), 0);

    const auto group = c.groupFileBytes();
    ASSERT_EQ(group.size(), group_layout::kFileSize);
    EXPECT_EQ(group[0], 2);
    EXPECT_EQ(std::memcmp(group.data() + 1, "Mild", 4), 0); // equal to the key: stored as is
    EXPECT_EQ(group[25], 'N' ^ 'M');

    const auto remarks = c.remarksFileBytes();
    ASSERT_EQ(remarks.size(), 2 * remark_layout::kEntrySize);
    // The first 48-byte entry is left all zero, and the remark proper starts at byte 48. The five
    // bytes compared include the terminator of "Note".
    EXPECT_EQ(remarks[0], 0);
    EXPECT_EQ(std::memcmp(remarks.data() + 48, "Note", 5), 0);
    EXPECT_EQ(remarks[48 + remark_layout::kMonth], 3);
    EXPECT_EQ(remarks[48 + remark_layout::kYear] % 2, 1);
    EXPECT_EQ(readU16LE(remarks.data() + 48 + remark_layout::kPublisherKey), 300);

    const auto extended = c.extendedFileBytes();
    ASSERT_EQ(extended.size(), 3 * extended_layout::kRecordSize);
    // Record number 2 starts at 2 * 192 with its key, little-endian. Its name is scrambled from
    // position 0, so 'J' gains only 37.
    EXPECT_EQ(readU16LE(extended.data() + 2 * 192), 300);
    EXPECT_EQ(extended[2 * 192 + extended_layout::kFullName], 'J' + 37);
    EXPECT_EQ(extended[192 + 2], 0); // unused records stay zero
}

TEST(CongregationWriter, FigureHelpersShareTheStudiesWord)
{
    PublisherSpec p;
    // setHours' fourth argument goes into the high bits of the BibleStudies word: 3 and 5 give
    // 0x3005. A later setBibleStudies changes only the low part and keeps the 3. A value of 16 for
    // that argument no longer fits and is refused, as is month index 12 and figure kind 5.
    p.setBibleStudies(2, 1, 5);
    p.setHours(2, 1, 40, 3);
    EXPECT_EQ(p.figures[Hours][2][1], 40);
    EXPECT_EQ(p.figures[BibleStudies][2][1], 0x3005);
    p.setBibleStudies(2, 1, 7);
    EXPECT_EQ(p.figures[BibleStudies][2][1], 0x3007);
    EXPECT_THROW(p.setFigure(5, 0, 0, 1), std::out_of_range);
    EXPECT_THROW(p.setHours(12, 0, 1, 0), std::out_of_range);
    EXPECT_THROW(p.setHours(0, 0, 1, 16), std::out_of_range);
}

} // namespace
