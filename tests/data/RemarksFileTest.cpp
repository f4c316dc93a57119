// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFixture.h"

#include "data/RemarksFile.h"

#include <cstring>

using namespace quorvel;
using namespace quorvel::datawriter;
using quorvel::testing::DataDirTest;
using quorvel::testing::publisher;

namespace rl = quorvel::remark_layout;

namespace {

class RemarksFileTest : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // Ids 10, 11 and 500 place these publishers at records 1, 2 and 3. Remark keys name a
        // publisher by this id.
        congregation.publishers
            = {publisher("Anne", "Abel", 10), publisher("Bruno", "Blanc", 11), publisher("Chlo\xE9", "Caron", 500)};
    }

    void load()
    {
        // The whole congregation is written on each call, so tests set congregation.remarks before
        // calling load. loadRemarks then links remarks into the records just loaded.
        congregation.writeTo(dir);
        GroupFile groups;
        loadPublisherData(table, groups, dir);
        loadRemarks(remarks, table, dir);
    }

    // The remark text shown for a record's month and year slot.
    std::string_view shown(int index, int month, int slot) const
    {
        // Slot value 0 maps to the empty text, so an unset slot shows as an empty string.
        return remarks.text(table.record(index).remarkSlot(month, slot));
    }

    Congregation congregation;
    PublisherTable table;
    RemarkTable remarks;
};

TEST_F(RemarksFileTest, LinksRemarksAndSkipsUnusableEntriesWithoutUsingNumbers)
{
    congregation.remarks = {
        {"Malade", 3, 2021, 500},                 // number 1
        {"   \t ", 4, 2021, 500},                 // blank: skipped
        {"Cl\xE9 dix", 4, 2021, 10},              // key below 11: skipped though a publisher has it
        {"Inconnu", 4, 2021, 77},                 // no such publisher: skipped
        {"Mois z\xE9ro", 0, 2021, 500},           // empty entry
        {"Mois treize", 13, 2021, 500},           // no such month: skipped
        {"  Pionnier auxiliaire  ", 9, 2020, 11}, // number 2, trimmed
    };
    load();
    // The count includes the empty entry 0, so two linked remarks give 3.
    EXPECT_EQ(remarks.remarkCount, 3);
    // Month 3 maps to index 2 and the odd year 2021 to slot 1. The first usable entry gets number
    // 1.
    EXPECT_EQ(table.record(3).remarkSlot(2, 1), 1);
    EXPECT_EQ(shown(3, 2, 1), "Malade");
    // 2020 is even, so slot 0; month 9 maps to index 8. The stored text is trimmed before it is
    // shown.
    EXPECT_EQ(shown(2, 8, 0), "Pionnier auxiliaire");
    // The remark keyed 10 is skipped, so publisher 10 is left with every slot at 0.
    for (int m = 0; m < 12; ++m)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(table.record(1).remarkSlot(m, s), 0) << m << " " << s;
    EXPECT_EQ(remarks.text(0), "");
    EXPECT_EQ(remarks.text(3), ""); // beyond remarkCount
}

TEST_F(RemarksFileTest, LaterEntryForTheSameMonthAndParityWins)
{
    congregation.remarks = {{"Mars 2019", 3, 2019, 500}, {"Mars 2020", 3, 2020, 500}, {"Mars 2021", 3, 2021, 500}};
    load();
    // All three entries are numbered, even the 2019 one that is overwritten.
    EXPECT_EQ(remarks.remarkCount, 4);
    // 2019 and 2021 are both odd and share slot 1; the later entry in the file wins.
    EXPECT_EQ(shown(3, 2, 1), "Mars 2021");
    EXPECT_EQ(shown(3, 2, 0), "Mars 2020");
    EXPECT_EQ(remarks.text(1), "Mars 2019"); // still in the table, unreferenced
}

TEST_F(RemarksFileTest, SlotsStoredInThePublisherFileAreIgnored)
{
    congregation.remarks = {{"Seule", 1, 2022, 11}};
    auto bytes = congregation.publisherFileBytes();
    // Stale links in publisher 3 (no remark of its own) and publisher 2.
    std::uint8_t* third = bytes.data() + 3 * publisher_layout::kRecordSize;
    // Every slot byte of publisher 3 is set to 1, which is a real remark number, so keeping them
    // would show up as links.
    for (std::size_t i = 0; i < 72; ++i)
        third[publisher_layout::kRemarkSlots + i] = 1;
    congregation.writeTo(dir);
    write(kPublisherFileName, bytes);
    GroupFile groups;
    loadPublisherData(table, groups, dir);
    loadRemarks(remarks, table, dir);
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(table.record(3).remarkSlot(m, 0), 0) << m;
    EXPECT_EQ(shown(2, 0, 0), "Seule");
}

TEST_F(RemarksFileTest, TextIsCutAtFortyThreeBytes)
{
    const std::string exact(43, 'a');
    congregation.remarks = {{exact, 5, 2020, 500}, {std::string(43, 'b') + "Z", 6, 2020, 500}};
    load();
    // 43 bytes are kept whole, while the 44th byte of the next remark is cut.
    EXPECT_EQ(shown(3, 4, 0), exact);
    EXPECT_EQ(shown(3, 5, 0), std::string(43, 'b'));
}

TEST_F(RemarksFileTest, HoldsAtMost898Remarks)
{
    // The 950 entries use distinct month and year pairs, all for publisher 500, so none is skipped
    // before the limit applies.
    for (int i = 0; i < 950; ++i)
        congregation.remarks.push_back({"R" + std::to_string(i + 1), 1 + i % 12, 2000 + i / 12, 500});
    load();
    // Numbering stops at kLastRemarkCount. Entry 898 is the last held, and 899 reads empty.
    EXPECT_EQ(remarks.remarkCount, rl::kLastRemarkCount);
    EXPECT_EQ(remarks.text(898), "R898");
    EXPECT_EQ(remarks.text(899), "");
}

TEST_F(RemarksFileTest, MissingShortAndPartialFiles)
{
    congregation.remarks = {{"Gard\xE9", 7, 2020, 11}};
    congregation.writeTo(dir);
    GroupFile groups;
    loadPublisherData(table, groups, dir);

    // A trailing partial entry: read with zero padding, kept if usable.
    auto bytes = congregation.remarksFileBytes();
    bytes.push_back('x');
    write(kRemarksFileName, bytes);
    loadRemarks(remarks, table, dir);
    // The extra byte forms a partial second entry. Padded with zeros, it has no usable month, so
    // only the first remark counts besides entry 0.
    EXPECT_EQ(remarks.remarkCount, 2);

    // A partial entry that still holds month and key is used.
    std::vector<std::uint8_t> partial(48 + 47, 0);
    std::memcpy(partial.data() + 48, "Court", 5);
    partial[48 + rl::kMonth] = 2;
    partial[48 + rl::kYear] = 1;
    partial[48 + rl::kPublisherKey] = 11;
    write(kRemarksFileName, partial);
    loadRemarks(remarks, table, dir);
    EXPECT_EQ(remarks.remarkCount, 2);
    // Month 2 maps to index 1, the odd year 1 to slot 1, and key 11 to record 2.
    EXPECT_EQ(shown(2, 1, 1), "Court");

    // Files of 0, 20 or 48 zero bytes hold no usable entry. Each load also clears the link made by
    // the previous one.
    for (const std::size_t size : {0, 20, 48}) {
        write(kRemarksFileName, std::vector<std::uint8_t>(size, 0));
        loadRemarks(remarks, table, dir);
        EXPECT_EQ(remarks.remarkCount, 1) << size;
        EXPECT_EQ(table.record(2).remarkSlot(1, 1), 0) << size;
    }

    // A missing file gives the same result as an empty one: only entry 0.
    std::filesystem::remove(dir / kRemarksFileName);
    loadRemarks(remarks, table, dir);
    EXPECT_EQ(remarks.remarkCount, 1);
}

} // namespace
