#include "data/CodePage.h"

#include <gtest/gtest.h>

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
                         [](const auto& info) { return std::string(info.param.page); });

TEST(CodePage, UndefinedBytesBecomeReplacementCharacters)
{
    // 0x81 and 0x8D have no character in CP1252.
    EXPECT_EQ(decodeText("a\x81" "b\x8D", "CP1252"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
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
