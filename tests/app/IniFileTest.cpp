// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

namespace quorvel {
namespace {

using testing::FileSizeLimit;
using testing::TempDir;
using testing::fileCount;
using testing::readBytes;
using testing::writeBytes;

// A profile holding what the program does not own: comments, blank lines, a [Printer] section and
// a Colour key; the write tests check that all of it survives.
const std::string kForeign
    = "; written by hand\n"
      "[Printer]\n"
      "Name=Office\n"
      "\n"
      "[Format]\n"
      "Alt Date Format=2\n"
      "Colour=blue\n"
      "; the margins follow\n"
      "\n"
      "[Margins]\n"
      "Top=0.10\n";

TEST(IniFileRead, NamesMatchWithoutRegardToCase)
{
    // Blanks around names and values are dropped, so " 3 " reads 3 and " TOP " finds Top.
    const IniFile ini = IniFile::parse("[FORMAT]\nalt date FORMAT = 3 \n[margins]\n TOP = 0.50\n");
    EXPECT_EQ(ini.readInt("Format", "Alt Date Format", 9), 3);
    EXPECT_EQ(ini.readString("Margins", "Top", "x"), "0.50");
    EXPECT_TRUE(ini.contains("format", "ALT DATE FORMAT"));
}

TEST(IniFileRead, KeysBelongOnlyToTheirOwnSection)
{
    // A key before the first header belongs to no section, and a key is found only under its own
    // header.
    const IniFile ini = IniFile::parse("Top=1\n[Format]\nTop=2\n[Margins]\nLeft=3\n");
    EXPECT_EQ(ini.readString("Margins", "Top", "absent"), "absent");
    EXPECT_EQ(ini.readString("Format", "Top", "absent"), "2");
    EXPECT_EQ(ini.readString("Nowhere", "Left", "absent"), "absent");
}

TEST(IniFileRead, FirstOfRepeatedSectionsAndKeysWins)
{
    // Of two k lines in one section, the first gives the value.
    const IniFile ini = IniFile::parse("[A]\nk=1\nk=2\n[A]\nj=3\n");
    EXPECT_EQ(ini.readInt("A", "k", 0), 1);
    // Like the platform's profile service, only the first [A] is searched.
    EXPECT_EQ(ini.readInt("A", "j", -1), -1);
}

// One value after "k=" and the integer it reads as.
struct IntRow {
    const char* name;
    const char* value;
    int expected;
};
void PrintTo(const IntRow& row, std::ostream* out) { *out << row.name; }

// readInt takes an optional sign right after leading blanks, then decimal digits up to the first
// other character: "- 4" and "abc" give 0, "0x1F" stops after its 0, "3.9" gives 3, and
// 4294967297, which is 2^32 + 1, wraps to 1.
const IntRow kIntRows[] = {
    {"Plain", "42", 42},
    {"LeadingBlanks", "  7", 7},
    {"Negative", "-3", -3},
    {"ExplicitPlus", "+8", 8},
    {"TrailingLetters", "12abc", 12},
    {"NoDigits", "abc", 0},
    {"Empty", "", 0},
    {"BlankAfterSign", "- 4", 0},
    {"HexIsNotRead", "0x1F", 0},
    {"FractionDropped", "3.9", 3},
    {"AboveOneByte", "257", 257},
    {"LargestInt", "2147483647", INT_MAX},
    // Overlong numbers wrap instead of failing, keeping their low bits.
    {"OverlongWraps", "4294967297", 1},
};

class IniFileReadInt : public ::testing::TestWithParam<IntRow> {};

TEST_P(IniFileReadInt, ReadsTheLeadingDecimalNumber)
{
    const IntRow& c = GetParam();
    const IniFile ini = IniFile::parse(std::string("[S]\nk=") + c.value + "\n");
    // The default 99 tells a key that reads 0 apart from one that is absent.
    EXPECT_EQ(ini.readInt("S", "k", 99), c.expected) << "value '" << c.value << "'";
}

INSTANTIATE_TEST_SUITE_P(Values, IniFileReadInt, ::testing::ValuesIn(kIntRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IniFileRead, MissingIntegerGivesTheDefault) { EXPECT_EQ(IniFile::parse("[S]\n").readInt("S", "k", 99), 99); }

// Layouts of the same [Margins] Top=0.40 that must all read alike.
struct LayoutRow {
    const char* name;
    std::string text;
};
void PrintTo(const LayoutRow& row, std::ostream* out) { *out << row.name; }

// Line ends of CR, CRLF or both, a missing final line end, a UTF-8 byte order mark, blanks and
// tabs around names and brackets, and a header without its closing bracket all still give Top
// under Margins.
const LayoutRow kLayoutRows[] = {
    {"CrLf", "[Margins]\r\nTop=0.40\r\n"},
    {"CrOnly", "[Format]\rCard Version=1\r[Margins]\rTop=0.40\rLeft=0.20\r"},
    {"Mixed", "[Format]\r\nCard Version=1\r[Margins]\nTop=0.40\r"},
    {"NoFinalLineEnd", "[Margins]\nTop=0.40"},
    {"ByteOrderMark", "\xEF\xBB\xBF[Margins]\nTop=0.40\n"},
    {"BlanksAndTabs", "  [ Margins ]  \n\tTop\t=\t0.40\t\n"},
    {"HeaderWithoutBracket", "[Margins\nTop=0.40\n"},
};

class IniFileReadLayout : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(IniFileReadLayout, OddLineEndsAndMarkersAreUnderstood)
{
    const LayoutRow& c = GetParam();
    EXPECT_EQ(IniFile::parse(c.text).readString("Margins", "Top", "-"), "0.40") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, IniFileReadLayout, ::testing::ValuesIn(kLayoutRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct AnyBytesRow {
    const char* name;
    std::string (*bytes)();
};
void PrintTo(const AnyBytesRow& row, std::ostream* out) { *out << row.name; }

// Inputs no real profile has; none of them may crash the parser, yield a value or change the bytes
// it holds.
const AnyBytesRow kAnyBytesRows[] = {
    {"EveryByteValue",
     [] {
         std::string garbage;
         // 131 is odd, so i * 131 + 7 runs through all 256 byte values in every 256 steps: the
         // 4096 bytes hold each value 16 times.
         for (int i = 0; i < 4096; ++i)
             garbage += static_cast<char>((i * 131 + 7) % 256);
         return garbage;
     }},
    {"AMegabyteOfEqualSigns", [] { return std::string(1 << 20, '='); }},
    {"NulsAndBareCarriageReturns", [] { return std::string("\0\0[\0]=\n=\r\r\n[", 12); }},
    {"LoneBracket", [] { return std::string("["); }},
};

class IniFileReadAnyBytes : public ::testing::TestWithParam<AnyBytesRow> {};

TEST_P(IniFileReadAnyBytes, SurvivesAnyBytes)
{
    const std::string text = GetParam().bytes();
    const IniFile ini = IniFile::parse(text);
    // None of the inputs has a usable Card Version, so the default 5 comes back.
    EXPECT_EQ(ini.readInt("Format", "Card Version", 5), 5);
    EXPECT_EQ(ini.text(), text) << "an unchanged file is written back as it was";
}

INSTANTIATE_TEST_SUITE_P(IniFileRead, IniFileReadAnyBytes, ::testing::ValuesIn(kAnyBytesRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IniFileRead, MissingFileIsEmptyProfile)
{
    TempDir dir;
    // A missing file loads as an empty profile: reads give their defaults and the text is empty.
    const IniFile ini = IniFile::load(dir / "none.INI");
    EXPECT_EQ(ini.readString("Margins", "Left", "0.20"), "0.20");
    EXPECT_EQ(ini.text(), "");
    EXPECT_EQ(IniFile::load(dir.path()).text(), "") << "a folder in place of the file";
}

TEST(IniFileWrite, KeepsEverythingItDoesNotOwn)
{
    IniFile ini = IniFile::parse(kForeign);
    // An existing key is rewritten in place under the spelling passed in; a new key goes after the
    // last key of its section, before the comment and blank line that follow it; a new section
    // goes at the end of the file.
    ini.writeInt("format", "ALT DATE FORMAT", 1);   // existing key, other case
    ini.writeString("Format", "Card Version", "0"); // new key in a section
    ini.writeString("Margins", "Left", "0.20");     // new key at the end of the file
    ini.writeInt("Data Location", "Drive", 0);      // new section
    EXPECT_EQ(ini.text(),
              "; written by hand\n"
              "[Printer]\n"
              "Name=Office\n"
              "\n"
              "[Format]\n"
              "ALT DATE FORMAT=1\n"
              "Colour=blue\n"
              "Card Version=0\n"
              "; the margins follow\n"
              "\n"
              "[Margins]\n"
              "Top=0.10\n"
              "Left=0.20\n"
              "[Data Location]\n"
              "Drive=0\n");
}

TEST(IniFileWrite, NewLinesFollowTheFileStyle)
{
    // A new line takes the file's own line end, CRLF here, and a last line that has none gets one
    // first; the byte order mark stays.
    IniFile crlf = IniFile::parse("\xEF\xBB\xBF[Margins]\r\nTop=0.10");
    crlf.writeString("Margins", "Left", "0.30");
    crlf.writeString("Format", "Card Version", "0");
    EXPECT_EQ(crlf.text(), "\xEF\xBB\xBF[Margins]\r\nTop=0.10\r\nLeft=0.30\r\n[Format]\r\nCard Version=0\r\n");

    IniFile crOnly = IniFile::parse("[Margins]\rTop=0.10\r");
    crOnly.writeString("Margins", "Top", "0.50");
    crOnly.writeString("Format", "Card Version", "0");
    EXPECT_EQ(crOnly.text(), "[Margins]\rTop=0.50\r[Format]\rCard Version=0\r");

    // A file without any line end gets LF.
    IniFile sectionOnly = IniFile::parse("[Margins]");
    sectionOnly.writeString("Margins", "Top", "1.00");
    EXPECT_EQ(sectionOnly.text(), "[Margins]\nTop=1.00\n");
}

TEST(IniFileWrite, ValueCannotAddLines)
{
    IniFile ini;
    // Only the value's first line is written, so a value cannot start a section or key of its own.
    ini.writeString("Margins", "Top", "0.10\n[Format]\nCard Version=7");
    EXPECT_EQ(ini.text(), "[Margins]\nTop=0.10\n");
    EXPECT_FALSE(ini.contains("Format", "Card Version"));
}

TEST(IniFileSave, RoundTripThroughDisk)
{
    TempDir dir;
    const auto file = dir / "prog.INI";
    writeBytes(file, kForeign);
    IniFile ini = IniFile::load(file);
    ini.writeInt("Format", "Alt Date Format", 3);
    // Saving keeps the foreign content readable and writes exactly the text the object holds.
    ASSERT_TRUE(ini.save(file));

    const IniFile again = IniFile::load(file);
    EXPECT_EQ(again.readInt("Format", "Alt Date Format", 0), 3);
    EXPECT_EQ(again.readString("Printer", "Name", ""), "Office");
    EXPECT_EQ(readBytes(file), ini.text());
    EXPECT_EQ(fileCount(dir.path()), 1) << "no temporary file is left behind";
}

TEST(IniFileSave, FailedWriteLeavesTheOldFile)
{
    TempDir dir;
    const auto file = dir / "prog.INI";
    writeBytes(file, kForeign);
    IniFile ini = IniFile::load(file);
    // 4000 characters make the new text larger than the 1024-byte limit set below, so the write
    // stops part way.
    ini.writeString("Printer", "Comment", std::string(4000, 'x'));
    {
        // The new text cannot be written whole: the write fails half-way.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(ini.save(file));
    }
    // The profile keeps its old bytes when the save fails.
    EXPECT_EQ(readBytes(file), kForeign);
    EXPECT_EQ(fileCount(dir.path()), 1) << "the half-written temporary file is removed";
}

TEST(IniFileSave, UnwritablePlaceIsReportedNotCreated)
{
    TempDir dir;
    writeBytes(dir / "plain", "not a directory");
    IniFile ini;
    ini.writeInt("Format", "Card Version", 0);
    // A file in place of the parent folder, and a folder that does not exist: each save fails and
    // creates no folder.
    EXPECT_FALSE(ini.save(dir / "plain" / "prog.INI"));
    EXPECT_FALSE(ini.save(dir / "missing" / "prog.INI"));
    // The file that stood in the way is not touched.
    EXPECT_EQ(readBytes(dir / "plain"), "not a directory");
}

TEST(IniFileSave, ReplacedFileKeepsPermissionsAndLink)
{
    TempDir dir;
    const auto real = dir / "real.INI";
    const auto link = dir / "link.INI";
    writeBytes(real, "[Format]\n");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);

    IniFile ini = IniFile::load(link);
    ini.writeInt("Format", "Card Version", 0);
    // Saving through a symbolic link writes the file it points to; the link stays a link and the
    // file keeps its 0640 permissions.
    ASSERT_TRUE(ini.save(link));

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[Format]\nCard Version=0\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The same profile as an editor may save it in another encoding.
std::string encoded(const std::string& ascii, const std::string& bom, int width, bool bigEndian)
{
    // Each ASCII character becomes a unit of width bytes, the character in the last byte for big
    // endian and in the first for little endian, the rest zero, after the given byte order mark.
    std::string out = bom;
    for (char c : ascii) {
        std::string unit(static_cast<std::size_t>(width), '\0');
        unit[bigEndian ? unit.size() - 1 : 0] = c;
        out += unit;
    }
    return out;
}

struct EncodingRow {
    const char* name;
    std::string bytes;
    bool eightBit; // read and written as 8-bit text
};
void PrintTo(const EncodingRow& row, std::ostream* out) { *out << row.name; }

// CRLF line ends and one key set to 1, so a profile that is read shows it.
const std::string kProfileText = "[Format]\r\nLast Name First=1\r\n";

const EncodingRow kEncodingRows[] = {
    {"Utf16LittleEndian", encoded(kProfileText, "\xFF\xFE", 2, false), false},
    {"Utf16BigEndian", encoded(kProfileText, "\xFE\xFF", 2, true), false},
    {"Utf16WithoutMark", encoded(kProfileText, "", 2, false), false},
    {"Utf32LittleEndian", encoded(kProfileText, std::string("\xFF\xFE\0\0", 4), 4, false), false},
    {"Utf32BigEndian", encoded(kProfileText, std::string("\0\0\xFE\xFF", 4), 4, true), false},
    {"Utf8WithMark", "\xEF\xBB\xBF" + kProfileText, true},
    {"PlainText", kProfileText, true},
};

class IniFileEncoding : public ::testing::TestWithParam<EncodingRow> {};

// A profile in 16 or 32 bits a character reads as empty and is never
// written to: 8-bit lines added to it would make a file of two encodings.
TEST_P(IniFileEncoding, OnlyEightBitTextIsWrittenTo)
{
    const EncodingRow& c = GetParam();
    TempDir dir;
    const auto path = dir / "quorvel.INI";
    writeBytes(path, c.bytes);
    IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.isEightBitText(), c.eightBit);
    // A wide profile reads as empty, so the key gives its default 0.
    EXPECT_EQ(ini.readInt("Format", "Last Name First", 0), c.eightBit ? 1 : 0);
    ini.writeInt("Format", "Card Version", 0);
    // save refuses a wide file and reports false.
    EXPECT_EQ(ini.save(path), c.eightBit);
    if (c.eightBit)
        EXPECT_NE(readBytes(path).find("Card Version=0"), std::string::npos);
    else
        EXPECT_EQ(readBytes(path), c.bytes) << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(IniFileSave, IniFileEncoding, ::testing::ValuesIn(kEncodingRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
