// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CodePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>

using namespace quorvel;

// One text in each code page a language profile can name.
struct DecodeRow {
    const char* page;
    std::string bytes;
    std::string utf8;
};
void PrintTo(const DecodeRow& row, std::ostream* out) { *out << row.page; }

class CodePageDecode : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(CodePageDecode, DecodesEachProfilesPage)
{
    const DecodeRow& c = GetParam();
    EXPECT_EQ(decodeText(c.bytes, c.page), c.utf8) << c.page;
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageDecode,
                         ::testing::Values(DecodeRow{"CP1252", "\xC9lodie Lef\xE8vre \x80", "Élodie Lefèvre €"},
                                           DecodeRow{"CP1250", "\x8A\xED\xF8", "Šíř"},
                                           DecodeRow{"CP1251", "\xC8\xE2\xE0\xED", "Иван"},
                                           DecodeRow{"CP1253", "\xC1\xE8\xE7\xED\xE1", "Αθηνα"},
                                           DecodeRow{"CP1254", "\xDE\xFD", "Şı"},
                                           DecodeRow{"CP1257", "\xC0\xE8", "Ąč"}),
                         [](const auto& row) { return std::string(row.param.page); });

TEST(CodePage, UndefinedBytesBecomeReplacementCharacters)
{
    // 0x81 and 0x8D have no character in CP1252.
    EXPECT_EQ(decodeText("a\x81"
                         "b\x8D",
                         "CP1252"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // An unknown code page still gives ASCII and never throws.
    EXPECT_EQ(decodeText("ab\xE9", "NO-SUCH-PAGE"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(decodeText("", "CP1252"), "");
    // Long input crosses the internal chunk size.
    const std::string longText(1000, '\xE9');
    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += "é";
    EXPECT_EQ(decodeText(longText, "CP1252"), expected);
}

// What iconv makes of a whole text in one go, an undefined byte giving one
// replacement character: the reference for the decoder's faster ways.
std::string iconvReference(const std::string& bytes, const char* page)
{
    iconv_t cd = iconv_open("UTF-8", page);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "(no such page)";
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[64];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char buffer[64];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft); // what a stateful page still holds
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    iconv_close(cd);
    return out;
}

class CodePageEveryByte : public ::testing::TestWithParam<const char*> {};

// Every byte value, alone and in one text, decodes as iconv decodes it, for
// the profiles' pages (read through a table) and for other pages alike.
TEST_P(CodePageEveryByte, DecodesAsIconvDoes)
{
    const char* page = GetParam();
    std::string all;
    for (int value = 1; value < 256; ++value) {
        const std::string one(1, static_cast<char>(value));
        EXPECT_EQ(decodeText(one, page), iconvReference(one, page)) << page << " byte " << value;
        all += one;
    }
    EXPECT_EQ(decodeText(all, page), iconvReference(all, page)) << page;
    EXPECT_EQ(decodeText(all + all, page), iconvReference(all + all, page)) << page;
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageEveryByte,
                         ::testing::Values("CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1257", "cp1252",
                                           "ISO-8859-15", "CP1255"),
                         [](const auto& row) {
                             std::string name = row.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST(CodePage, EncodesAndRefusesWhatThePageCannotHold)
{
    std::string out;
    ASSERT_TRUE(encodeText("Thérèse Noël", "CP1252", out));
    EXPECT_EQ(out, "Th\xE9r\xE8se No\xEBl");
    EXPECT_EQ(decodeText(out, "CP1252"), "Thérèse Noël");

    out = "stale";
    EXPECT_FALSE(encodeText("Иван", "CP1252", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(encodeText("bad \xC3", "CP1252", out)); // cut UTF-8 sequence
    EXPECT_FALSE(encodeText("x", "NO-SUCH-PAGE", out));
    EXPECT_TRUE(encodeText("", "CP1252", out));
    EXPECT_TRUE(out.empty());
}
