// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/LayoutValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace quorvel {
namespace {

// A typed value that is accepted and the normal form it takes.
struct NormalRow {
    const char* name;
    const char* typed;
    // Expected text after normalizing: digits typed without a point are read as one whole inch
    // followed by fraction digits, so "125" gives "1.25" and "12345" keeps only "1.23"; with a
    // typed point up to three fraction digits stay, as ".123" gives "0.123".
    const char* normal;
};
// Prints only the row name, so a failing case is reported by its name rather than by the raw bytes
// it holds.
void PrintTo(const NormalRow& row, std::ostream* out) { *out << row.name; }

// Empty and blank input both take the form 0.00; in these rows at most one digit ever stands
// before the point.
const NormalRow kNormalRows[] = {
    {"Empty", "", "0.00"},
    {"Blanks", "   ", "0.00"},
    {"WhiteSpace", "\t \r\n", "0.00"},
    {"PaddedWithBlanks", " 1.5 ", "1.50"},
    {"NoWholePart", ".5", "0.50"},
    {"PointOnly", ".", "0.00"},
    {"HundredthsOnly", ".05", "0.05"},
    {"TwoFractionDigits", ".88", "0.88"},
    {"OneDigit", "5", "5.00"},
    {"TrailingPoint", "5.", "5.00"},
    {"ZeroWithPoint", "0.", "0.00"},
    {"ThreeNines", "999", "9.99"},
    {"ThreeDigits", "125", "1.25"},
    {"LeadingZeroFourDigits", "0125", "0.12"},
    {"FourDigits", "1250", "1.25"},
    {"FiveDigits", "12345", "1.23"},
    {"AlreadyNormal", "1.25", "1.25"},
    {"ThreeFractionDigits", "1.234", "1.234"},
    {"DefaultLeft", "0.20", "0.20"},
    {"Largest", "9.99", "9.99"},
    {"ThreeFractionDigitsNoWholePart", ".123", "0.123"},
    // Two digits: the second is the tenth, between one digit (whole
    // inches) and three digits (hundredths).
    {"TwoDigits", "12", "1.20"},
    {"TwoDigitsLeadingZero", "05", "0.50"},
    {"TwoNines", "99", "9.90"},
};

class NormalizeLayoutValueAccepted : public ::testing::TestWithParam<NormalRow> {};

TEST_P(NormalizeLayoutValueAccepted, TakesTheNormalForm)
{
    const NormalRow& c = GetParam();
    std::string text = c.typed;
    // The input is quoted in the message so that blank and whitespace-only rows stay visible when
    // they fail.
    EXPECT_TRUE(normalizeLayoutValue(text)) << "'" << c.typed << "'";
    EXPECT_EQ(text, c.normal) << "'" << c.typed << "'";
}

// Each instance is named after its row, so the row names must be unique and made only of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Texts, NormalizeLayoutValueAccepted, ::testing::ValuesIn(kNormalRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct RejectedRow {
    const char* name;
    const char* typed;
};
void PrintTo(const RejectedRow& row, std::ostream* out) { *out << row.name; }

// Each of these texts must fail: signs, a unit, an exponent, a second point, a comma, or more than
// one digit before the point.
const RejectedRow kRejectedRows[] = {
    {"TwoDigitsBeforeThePoint", "10.5"},
    {"TwoPoints", "1.2.3"},
    {"DecimalComma", "1,25"},
    {"MinusSign", "-1"},
    {"PlusSign", "+1"},
    {"InnerBlank", "1 5"},
    {"LetterBeforeThePoint", "a.5"},
    {"LetterAndTwoDecimals", "x.55"},
    {"OnlyPoints", ".."},
    {"ThreeDigitsBeforeThePoint", "123.4"},
    {"Exponent", "1e2"},
    {"Hexadecimal", "0x12"},
    {"WithAUnit", "1.5 cm"},
    {"OneHalfSign", "\xC2\xBD"},
};

class NormalizeLayoutValueRejected : public ::testing::TestWithParam<RejectedRow> {};

TEST_P(NormalizeLayoutValueRejected, RejectedTextsAreLeftAsTyped)
{
    const char* typed = GetParam().typed;
    std::string text = typed;
    EXPECT_FALSE(normalizeLayoutValue(text)) << "'" << typed << "'";
    // A rejected text is not partly rewritten; the string still equals what was typed.
    EXPECT_EQ(text, typed);
}

INSTANTIATE_TEST_SUITE_P(NormalizeLayoutValue, NormalizeLayoutValueRejected, ::testing::ValuesIn(kRejectedRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(NormalizeLayoutValue, AcceptedValuesStayWithinTheCard)
{
    // Every accepted value reads as 0.00 to 9.99 inches from its first four
    // characters, whatever digits are typed.
    for (int n = 0; n < 100000; n += 7) {
        // Each n gives three inputs: the bare digits, the digits after a point, and n's last digit
        // as the whole inch with all of n as the fraction. For example, n = 12348 gives "12348",
        // ".12348" and "8.12348". Steps of 7 below 100000 cover one to five digits.
        for (const std::string& typed :
             {std::to_string(n), "." + std::to_string(n), std::to_string(n % 10) + "." + std::to_string(n)}) {
            std::string text = typed;
            ASSERT_TRUE(normalizeLayoutValue(text)) << typed;
            ASSERT_GE(text.size(), 4u) << typed;
            EXPECT_EQ(text[1], '.') << typed;
            // Only "d.dd" is read, so a three-decimal form such as "0.123" is checked on its
            // hundredths; the largest, "9.99", reads as 999.
            EXPECT_LE(layoutValueHundredths(text.substr(0, 4)), 999) << typed;
        }
    }
}

// A stored value and the hundredths of an inch it reads as.
struct HundredthsRow {
    const char* name;
    const char* text;
    int hundredths;
};
void PrintTo(const HundredthsRow& row, std::ostream* out) { *out << row.name; }

// These rows fix how lenient the reader is. A leading blank and a sign are accepted and every
// point is skipped. Reading stops at any other character, so "2.0x5" gives 20 and "- 1" gives 0.
// Too many digits saturate at INT_MAX.
const HundredthsRow kHundredthsRows[] = {
    {"Normal", "1.32", 132},
    {"LeadingZeros", "0.05", 5},
    {"WholeAndHalf", "1.50", 150},
    {"ThreeFractionDigits", "1.234", 1234},
    {"Empty", "", 0},
    {"Largest", "9.99", 999},
    {"LeadingBlank", " 1.00", 100},
    {"Negative", "-1.25", -125},
    {"ExplicitPlus", "+2.00", 200},
    {"TwoPoints", "1.2.3", 123},
    {"StopsAtLetter", "2.0x5", 20},
    {"Letters", "abc", 0},
    {"PointOnly", ".", 0},
    {"BlankAfterSign", "- 1", 0},
    {"OverlongSaturates", "99999999999", INT_MAX},
};

class LayoutValueHundredths : public ::testing::TestWithParam<HundredthsRow> {};

// The reader is tested on stored text that has not been normalized, so the rows include texts that
// normalizeLayoutValue would reject.
TEST_P(LayoutValueHundredths, ReadsTheDigitsWithoutPoints)
{
    const HundredthsRow& c = GetParam();
    EXPECT_EQ(layoutValueHundredths(c.text), c.hundredths) << "'" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(Texts, LayoutValueHundredths, ::testing::ValuesIn(kHundredthsRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
