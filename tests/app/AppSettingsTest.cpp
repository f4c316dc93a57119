// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSettings.h"
#include "app/IniFile.h"
#include "app/StringTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TempDir;
using testing::readBytes;
using testing::writeBytes;

// Profiles made from their code words; of the two, only the Portuguese one reads and writes the
// [FN Sort] key, as the tests below show.
const LanguageProfile kFrench = LanguageProfile::fromCode("french");
const LanguageProfile kPortuguese = LanguageProfile::fromCode("portuguese");

// Reading a profile that does not exist gives the defaults, the margins "0.00" and "0.20" among
// them, and must not create the file on the way.
TEST(ReadSettings, NoFileGivesDefaultsAndCreatesNothing)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    const AppSettings s = readSettings(file, kFrench);
    EXPECT_EQ(s.dateFormat, 0);
    EXPECT_EQ(s.lastNameFirst, 0);
    EXPECT_EQ(s.cardVersion, 0);
    EXPECT_EQ(s.topMargin, "0.00");
    EXPECT_EQ(s.leftMargin, "0.20");
    EXPECT_EQ(s.dataDrive, 0);
    EXPECT_EQ(s.firstNameSort, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A stored setting and the value it reads as.
struct StoredRow {
    const char* name;
    const char* stored;
    int expected;
};
void PrintTo(const StoredRow& row, std::ostream* out) { *out << row.name; }

// Each row's integer keeps only its low eight bits: 257 is 256 + 1 and reads 1, 256 reads 0, -1 is
// all ones and reads 255, and text without digits reads 0.
const StoredRow kLowBitsRows[] = {
    {"Three", "3", 3}, {"AboveOneByte", "257", 1}, {"OneByteExactly", "256", 0}, {"MinusOne", "-1", 255},
    {"Two", "2", 2},   {"NotANumber", "x", 0},
};

class ReadSettingsLowBits : public ::testing::TestWithParam<StoredRow> {};

TEST_P(ReadSettingsLowBits, IntegersKeepTheirLowEightBits)
{
    const StoredRow& c = GetParam();
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    // Both keys get the same stored text, so one row checks the date format and the name order at
    // once.
    writeBytes(file, std::string("[Format]\nAlt Date Format=") + c.stored + "\nLast Name First=" + c.stored + "\n");
    const AppSettings s = readSettings(file, kFrench);
    EXPECT_EQ(s.dateFormat, c.expected) << c.stored;
    // 2 stays 2: callers test the value for non-zero, not for 1.
    EXPECT_EQ(s.lastNameFirst, c.expected) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Values, ReadSettingsLowBits, ::testing::ValuesIn(kLowBitsRows),
                         [](const auto& row) { return std::string(row.param.name); });

// With one card version in the build only 0 is valid; 1 and 2 fall back to 0, and so does 257,
// whose low byte is 1.
const StoredRow kCardVersionRows[] = {
    {"Zero", "0", 0}, {"One", "1", 0}, {"Two", "2", 0}, {"OneByteExactly", "256", 0}, {"AboveOneByte", "257", 0},
};

class ReadSettingsCardVersion : public ::testing::TestWithParam<StoredRow> {};

TEST_P(ReadSettingsCardVersion, OutsideTheBuildFallsBackToZero)
{
    // The rows hold only while string 146 reads as 1; the assertion stops a build that offers more
    // versions here, with that reason, before any row can fail.
    ASSERT_EQ(loadStringNumber(146), 1) << "this build offers one card version";
    const StoredRow& c = GetParam();
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    writeBytes(file, std::string("[Format]\nCard Version=") + c.stored + "\n");
    EXPECT_EQ(readSettings(file, kFrench).cardVersion, c.expected) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Values, ReadSettingsCardVersion, ::testing::ValuesIn(kCardVersionRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReadSettings, MarginsAreTakenAsTheyStand)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    // Section and key names match in any case; the margin text is kept as written, unit and comma
    // included, and an empty value stays empty instead of taking the default.
    writeBytes(file, "[margins]\ntop=12,5 cm\nLEFT=\n");
    const AppSettings s = readSettings(file, kFrench);
    EXPECT_EQ(s.topMargin, "12,5 cm");
    EXPECT_EQ(s.leftMargin, "");
}

TEST(ReadSettings, FirstNameSortOnlyForPortuguese)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    // No file exists yet, so this is the Portuguese default of 1.
    EXPECT_EQ(readSettings(file, kPortuguese).firstNameSort, 1) << "portuguese default";

    writeBytes(file, "[FN Sort]\nEnabled=0\n[Data Location]\nDrive=4\n");
    EXPECT_EQ(readSettings(file, kPortuguese).firstNameSort, 0);
    // 513 is 512 + 1, so its low eight bits give 1.
    writeBytes(file, "[FN Sort]\nEnabled=513\n");
    EXPECT_EQ(readSettings(file, kPortuguese).firstNameSort, 1);
    EXPECT_EQ(readSettings(file, kFrench).firstNameSort, 0) << "other profiles never read the key";
    // A code word with a capital letter makes a profile other than Portuguese, and that profile
    // never reads the key.
    EXPECT_EQ(readSettings(file, LanguageProfile::fromCode("Portuguese")).firstNameSort, 0)
        << "code words compare case-sensitively";
}

TEST(ReadSettings, StoredDriveIsIgnored)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    // The stored drive is never read: it always comes back as 0.
    writeBytes(file, "[Data Location]\nDrive=4\n");
    EXPECT_EQ(readSettings(file, kFrench).dataDrive, 0);
}

TEST(SaveSettings, WritesEveryKeyInOrder)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    AppSettings s;
    s.dateFormat = 2;
    s.lastNameFirst = 1;
    s.topMargin = "0.15";
    s.leftMargin = "1.234";
    s.dataDrive = 3;     // never written as anything but 0
    s.firstNameSort = 1; // not written for a French build
    ASSERT_TRUE(saveSettings(file, s, kFrench));
    // The exact bytes: sections and keys in this order with LF line ends, Card Version 0 from the
    // default, Drive 0 whatever the field holds, and the margins as stored, "1.234" not
    // normalised.
    EXPECT_EQ(readBytes(file),
              "[Format]\n"
              "Alt Date Format=2\n"
              "Last Name First=1\n"
              "Card Version=0\n"
              "[Margins]\n"
              "Top=0.15\n"
              "Left=1.234\n"
              "[Data Location]\n"
              "Drive=0\n");

    // Saving again for Portuguese adds the [FN Sort] key to the same file.
    ASSERT_TRUE(saveSettings(file, s, kPortuguese));
    EXPECT_EQ(IniFile::load(file).readString("FN Sort", "Enabled", "absent"), "1");
}

TEST(SaveSettings, LeavesForeignContentAndOtherProfilesKeysAlone)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    // A hand-written profile with a comment, the Portuguese key and a key the program does not
    // own.
    writeBytes(file, "; mine\n[FN Sort]\nEnabled=0\n[Format]\nCard Version=1\nExtra=yes\n");
    AppSettings s;
    s.firstNameSort = 1;
    ASSERT_TRUE(saveSettings(file, s, kFrench));
    const std::string text = readBytes(file);
    // rfind at position 0 tests for a prefix: the comment, the untouched [FN Sort] value and Extra
    // stay where they were, Card Version is rewritten in place, and the other keys may follow.
    EXPECT_EQ(text.rfind("; mine\n[FN Sort]\nEnabled=0\n[Format]\nCard Version=0\nExtra=yes\n", 0), 0u) << text;
}

TEST(SaveSettings, RoundTrip)
{
    TempDir dir;
    const auto file = dir / "quorvel.INI";
    AppSettings s;
    s.dateFormat = 3;
    // 2 is stored and read back as 2, not folded to 1.
    s.lastNameFirst = 2;
    s.topMargin = "9.99";
    s.leftMargin = "0.05";
    s.firstNameSort = 0;
    ASSERT_TRUE(saveSettings(file, s, kPortuguese));
    const AppSettings back = readSettings(file, kPortuguese);
    EXPECT_EQ(back.dateFormat, 3);
    EXPECT_EQ(back.lastNameFirst, 2);
    EXPECT_EQ(back.topMargin, "9.99");
    EXPECT_EQ(back.leftMargin, "0.05");
    EXPECT_EQ(back.firstNameSort, 0);
}

TEST(SaveSettings, UnwritableProfileIsReported)
{
    TempDir dir;
    // A plain file where the folder should be makes the profile unwritable, and saveSettings
    // reports it.
    writeBytes(dir / "bin", "a file, not a folder");
    EXPECT_FALSE(saveSettings(dir / "bin" / "quorvel.INI", AppSettings{}, kFrench));
}

// A program path and the profile path made from it.
struct ProfileNameRow {
    const char* name;
    const char* program;
    const char* profile;
};
void PrintTo(const ProfileNameRow& row, std::ostream* out) { *out << row.name; }

// An ".exe" extension in any case is replaced by ".INI"; any other extension is kept and ".INI"
// appended; "exe" without a dot is a bare name, and ".exe" alone leaves only ".INI".
const ProfileNameRow kProfileNameRows[] = {
    {"WindowsExe", "D:\\x\\prog.exe", "D:\\x\\prog.INI"},
    {"UpperCaseExe", "/opt/quorvel/bin/prog.EXE", "/opt/quorvel/bin/prog.INI"},
    {"MixedCaseExe", "prog.Exe", "prog.INI"},
    {"NoExtension", "/opt/quorvel/bin/quorvel", "/opt/quorvel/bin/quorvel.INI"},
    {"OtherExtension", "/usr/bin/quo.bin", "/usr/bin/quo.bin.INI"},
    {"NamedExe", "exe", "exe.INI"},
    {"OnlyExtension", ".exe", ".INI"},
    {"BareName", "quorvel", "quorvel.INI"},
};

class ProfileFileNameOf : public ::testing::TestWithParam<ProfileNameRow> {};

TEST_P(ProfileFileNameOf, ExeLosesItsExtensionOthersKeepTheirName)
{
    const ProfileNameRow& c = GetParam();
    EXPECT_EQ(profileFileName(c.program).string(), c.profile) << c.program;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProfileFileNameOf, ::testing::ValuesIn(kProfileNameRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RunningProgramPath, NamesThisTestProgram)
{
    // With no argv[0] to go by, the path still comes out absolute, existing and naming the running
    // test program.
    const auto path = runningProgramPath(nullptr);
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(path.filename(), "quorvel_app_tests");
}

} // namespace
} // namespace quorvel
