// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/CardLayout.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace quorvel {
namespace {

using testing::FileSizeLimit;
using testing::TempDir;
using testing::fileCount;
using testing::readBytes;
using testing::writeBytes;

// Views the record's raw bytes as a string, so whole images can be compared and cut with substr.
std::string image(const CardLayout& layout)
{
    return {reinterpret_cast<const char*>(layout.bytes.data()), layout.bytes.size()};
}

// A slot starts at slot * kLayoutSlotSize. With the 8-byte slots these tests expect, slot 40
// starts at byte 320.
std::string slotBytes(const CardLayout& layout, int slot)
{
    return image(layout).substr(slot * kLayoutSlotSize, kLayoutSlotSize);
}

// The defaults of the four card versions, one row per value in slot order of
// the 33 slots that carry one (header X/Y pairs, then the body slots 40-48).
struct DefaultRow {
    int slot;
    // Indexed by card version 0 to 3.
    std::array<const char*, 4> versions;
};
// Slots not listed here are expected to be all zero: 24 header slots (bytes 0-191), then slots
// 40-48.
const DefaultRow kDefaults[] = {
    {NameX, {"0.30", "0.30", "0.30", "0.30"}},        {NameY, {"0.22", "0.22", "0.22", "0.22"}},
    {AddressX, {"0.60", "0.40", "0.60", "0.55"}},     {AddressY, {"0.38", "0.38", "0.38", "0.38"}},
    {PhoneX, {"0.60", "0.45", "0.60", "0.55"}},       {PhoneY, {"0.57", "0.57", "0.57", "0.57"}},
    {MobileX, {"2.20", "1.75", "2.20", "1.65"}},      {MobileY, {"0.57", "0.57", "0.57", "0.57"}},
    {BirthDateX, {"4.40", "4.30", "4.40", "3.75"}},   {BirthDateY, {"0.57", "0.57", "0.57", "0.57"}},
    {BaptismDateX, {"0.80", "0.80", "0.80", "0.80"}}, {BaptismDateY, {"0.81", "0.81", "0.81", "0.81"}},
    {AnointedX, {"3.20", "3.50", "3.20", "3.60"}},    {AnointedY, {"0.81", "0.81", "0.81", "0.81"}},
    {ElderX, {"3.95", "4.04", "3.95", "4.35"}},       {ElderY, {"0.75", "0.74", "0.75", "0.75"}},
    {PioneerX, {"3.95", "4.04", "3.95", "4.35"}},     {PioneerY, {"0.86", "0.85", "0.86", "0.86"}},
    {ServantX, {"4.45", "4.50", "4.45", "4.85"}},     {ServantY, {"0.75", "0.74", "0.75", "0.75"}},
    {MaleX, {"5.40", "5.42", "5.40", "5.29"}},        {MaleY, {"0.00", "0.00", "0.00", "0.00"}},
    {FemaleX, {"5.40", "5.42", "5.40", "5.29"}},      {FemaleY, {"0.10", "0.10", "0.10", "0.10"}},
    {BodyTop, {"1.32", "1.32", "1.32", "1.32"}},      {BodyHeight, {"1.99", "1.99", "1.99", "1.99"}},
    {columnX(0), {"1.25", "0.76", "1.25", "0.62"}},   {columnX(1), {"1.87", "1.27", "1.87", "1.17"}},
    {columnX(2), {"2.35", "1.85", "2.35", "1.75"}},   {columnX(3), {"2.85", "2.35", "2.85", "2.25"}},
    {columnX(4), {"3.50", "2.85", "3.50", "2.75"}},   {columnX(5), {"3.50", "3.35", "3.50", "3.25"}},
    {columnX(6), {"3.80", "3.48", "3.80", "3.38"}},
};

CardLayout defaults(int version)
{
    CardLayout layout;
    // Because of the 0xAA fill, a match proves loadLayoutDefaults writes every byte, the zeros
    // included.
    layout.bytes.fill(0xAA); // whatever was there before must go
    loadLayoutDefaults(layout, version);
    return layout;
}

TEST(CardLayoutValue, HoldsAtMostSevenCharactersAndKeepsBytesAfterTheNul)
{
    CardLayout layout;
    // Seven characters plus a NUL fill the 8-byte slot, so "1.23456789" is cut to "1.23456".
    layout.setValue(ElderX, "1.23456789");
    EXPECT_EQ(layout.value(ElderX), "1.23456");
    EXPECT_EQ(slotBytes(layout, ElderX), std::string("1.23456\0", 8));

    // A shorter value overwrites only its characters and its NUL.
    layout.setValue(ElderX, "2.5");
    EXPECT_EQ(layout.value(ElderX), "2.5");
    // The slot now holds "2.5", its NUL, the stale "456", and the NUL left from the first write.
    EXPECT_EQ(slotBytes(layout, ElderX), std::string("2.5\0", 4) + "456" + '\0');
    EXPECT_EQ(slotBytes(layout, ElderX - 1), std::string(8, '\0')) << "neighbours untouched";
    EXPECT_EQ(slotBytes(layout, ElderX + 1), std::string(8, '\0'));
}

// With no NUL, value returns the slot's full 8 bytes. Slots outside 0-49 read as empty, and writes
// to them are ignored.
TEST(CardLayoutValue, NeverReadsPastItsSlot)
{
    CardLayout layout;
    layout.bytes.fill('7'); // no NUL anywhere, as a foreign file may hold
    EXPECT_EQ(layout.value(0), "77777777");
    EXPECT_EQ(layout.value(49), "77777777");
    EXPECT_EQ(layout.value(50), "");
    EXPECT_EQ(layout.value(-1), "");
    layout.setValue(50, "1.00"); // ignored, nothing outside the record changes
    EXPECT_EQ(image(layout), std::string(kLayoutSize, '7'));
}

// 400 bytes are 50 slots of 8. Header pairs fill slots 0-23, slots 24-39 (bytes 192-319) are zero,
// BodyTop starts at 320, and slot 49 is zero.
TEST(LayoutDefaults, VersionZeroImage)
{
    const std::string bytes = image(defaults(0));
    ASSERT_EQ(bytes.size(), 400u);
    // Slots 0 and 1, then the first 4 bytes of slot 2.
    EXPECT_EQ(bytes.substr(0, 20), std::string("0.30\0\0\0\0"
                                               "0.22\0\0\0\0"
                                               "0.60",
                                               20));
    EXPECT_EQ(bytes.substr(192, 128), std::string(128, '\0'));
    EXPECT_EQ(bytes.substr(320, 8), std::string("1.32\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(392, 8), std::string(8, '\0'));
}

struct VersionRow {
    const char* name;
    int version;
};
void PrintTo(const VersionRow& row, std::ostream* out) { *out << row.name; }

const VersionRow kVersionRows[] = {
    {"Version0", 0},
    {"Version1", 1},
    {"Version2", 2},
    {"Version3", 3},
};

class LayoutDefaultsOfVersion : public ::testing::TestWithParam<VersionRow> {};

// The expected layout is built from the table over a default CardLayout. All 50 slots are then
// compared, so an unlisted slot must match that default-built layout.
TEST_P(LayoutDefaultsOfVersion, EveryVersionMatchesTheCardTable)
{
    const int version = GetParam().version;
    const CardLayout layout = defaults(version);
    CardLayout expected;
    for (const auto& row : kDefaults)
        expected.setValue(row.slot, row.versions[version]);
    for (int slot = 0; slot < kLayoutSlotCount; ++slot)
        EXPECT_EQ(slotBytes(layout, slot), slotBytes(expected, slot)) << "version " << version << " slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(LayoutDefaults, LayoutDefaultsOfVersion, ::testing::ValuesIn(kVersionRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutDefaults, VersionWithoutStringsIsAllZero)
{
    // Numbers 1500 and up are not in the string table.
    EXPECT_EQ(image(defaults(50)), std::string(kLayoutSize, '\0'));
    // A negative version also gives an all-zero record.
    EXPECT_EQ(image(defaults(-1)), std::string(kLayoutSize, '\0'));
}

TEST(LayoutFile, NamesPerVersion)
{
    // Version 0 has no number in its name. Other versions append the decimal number.
    EXPECT_EQ(layoutFileName(0), "cplot.dat");
    EXPECT_EQ(layoutFileName(1), "cplot1.dat");
    EXPECT_EQ(layoutFileName(2), "cplot2.dat");
    EXPECT_EQ(layoutFileName(255), "cplot255.dat");
}

// This build offers exactly one card version.
TEST(LayoutFile, BuildOffersOneVersion) { EXPECT_EQ(cardVersionCount(), 1); }

struct FileSizeRow {
    const char* name;
    std::size_t size;
    bool full;
};
void PrintTo(const FileSizeRow& row, std::ostream* out) { *out << row.name; }

class LayoutFileOfSize : public ::testing::TestWithParam<FileSizeRow> {};

TEST_P(LayoutFileOfSize, ReadTakesOnlyAFull400Bytes)
{
    const FileSizeRow& c = GetParam();
    TempDir dir;
    // Letters A-Z repeated, so any shift of the 400 bytes taken would show.
    std::string stored(500, '\0');
    for (int i = 0; i < 500; ++i)
        stored[i] = static_cast<char>('A' + i % 26);

    writeBytes(dir / "cplot2.dat", stored.substr(0, c.size));
    CardLayout layout;
    layout.bytes.fill(0xAA);
    // A file of 400 bytes or more succeeds, and only its first 400 are taken. With fewer, the read
    // fails.
    EXPECT_EQ(readLayoutFile(layout, 2, dir.path()), c.full) << c.size;
    if (c.full) {
        EXPECT_EQ(image(layout), stored.substr(0, 400)) << c.size;
    }

    // loadLayout falls back to version 2's defaults when the read fails.
    loadLayout(layout, 2, dir.path());
    if (c.full) {
        EXPECT_EQ(image(layout), stored.substr(0, 400)) << c.size;
    } else {
        EXPECT_EQ(layout, defaults(2)) << "a short file gives the defaults, size " << c.size;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFileOfSize,
                         ::testing::Values(FileSizeRow{"Longer", 500, true}, FileSizeRow{"Exact", 400, true},
                                           FileSizeRow{"OneShort", 399, false}, FileSizeRow{"Empty", 0, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutFile, MissingFileGivesDefaultsOfThatVersion)
{
    TempDir dir;
    // Version 1 reads cplot1.dat, so a version 0 file is not taken for it.
    writeBytes(dir / "cplot.dat", std::string(400, '9')); // another version's file
    CardLayout layout;
    layout.bytes.fill(0xAA);
    EXPECT_FALSE(readLayoutFile(layout, 1, dir.path()));
    // A failed read leaves the record all zero, not the 0xAA fill.
    EXPECT_EQ(image(layout), std::string(kLayoutSize, '\0'));
    loadLayout(layout, 1, dir.path());
    EXPECT_EQ(layout, defaults(1));

    // A folder with the file's name makes both reading and writing fail, and the folder stays.
    std::filesystem::create_directory(dir / "cplot3.dat");
    EXPECT_FALSE(readLayoutFile(layout, 3, dir.path())) << "a folder in place of the file";
    EXPECT_FALSE(writeLayoutFile(layout, 3, dir.path()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cplot3.dat"));
}

TEST(LayoutFile, RoundTripKeepsReservedAndStaleBytes)
{
    TempDir dir;
    CardLayout layout = defaults(0);
    // Bytes 192-319 lie in the slots that hold no defaults, and byte 395 is in slot 49. Both must
    // come back exactly as written.
    for (int i = 192; i < 320; ++i)
        layout.bytes[i] = static_cast<std::uint8_t>(i);
    layout.bytes[395] = 0xFF;
    layout.setValue(NameX, "1.2345");
    layout.setValue(NameX, "2.5"); // leaves "45" after its NUL

    ASSERT_TRUE(writeLayoutFile(layout, 0, dir.path()));
    // The file equals the record byte for byte. Version 0 writes cplot.dat, and no other file is
    // left.
    EXPECT_EQ(readBytes(dir / "cplot.dat"), image(layout));
    EXPECT_FALSE(std::filesystem::exists(dir / "cplot0.dat"));
    EXPECT_EQ(fileCount(dir.path()), 1);

    CardLayout back;
    ASSERT_TRUE(readLayoutFile(back, 0, dir.path()));
    EXPECT_EQ(back, layout);
}

TEST(LayoutFile, FailedWriteLeavesTheOldFile)
{
    TempDir dir;
    const std::string old(400, 'o');
    writeBytes(dir / "cplot.dat", old);
    {
        // The 400-byte record exceeds the 100-byte limit, so the write fails. The limit ends with
        // the scope, before the checks.
        FileSizeLimit limit(100);
        EXPECT_FALSE(writeLayoutFile(defaults(0), 0, dir.path()));
    }
    EXPECT_EQ(readBytes(dir / "cplot.dat"), old);
    EXPECT_EQ(fileCount(dir.path()), 1) << "no half-written file is left";

    writeBytes(dir / "notadir", "x");
    // A regular file given as the folder makes the write fail.
    EXPECT_FALSE(writeLayoutFile(defaults(0), 0, dir / "notadir"));
}

TEST(LayoutFile, EmptyDirectoryMeansTheWorkingDirectory)
{
    TempDir dir;
    // The working directory is restored before any check, so it is back in place even when a check
    // fails.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // With no folder argument, the write and the read use the working directory.
    const bool written = writeLayoutFile(defaults(0), 0);
    CardLayout back;
    const bool read = readLayoutFile(back, 0);
    std::filesystem::current_path(previous);

    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    EXPECT_EQ(back, defaults(0));
    EXPECT_TRUE(std::filesystem::exists(dir / "cplot.dat"));
}

} // namespace
} // namespace quorvel
