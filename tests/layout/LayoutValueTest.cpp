#include "layout/LayoutValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace quorvel {
namespace {

TEST(NormalizeLayoutValue, AcceptedTextsTakeTheNormalForm)
{
    struct Case {
        const char* typed;
        const char* normal;
    } const cases[] = {
        {"", "0.00"},       {"   ", "0.00"},    {"\t \r\n", "0.00"},
        {" 1.5 ", "1.50"},  {".5", "0.50"},     {".", "0.00"},
        {".05", "0.05"},    {".88", "0.88"},    {"5", "5.00"},
        {"5.", "5.00"},     {"0.", "0.00"},     {"999", "9.99"},
        {"125", "1.25"},    {"0125", "0.12"},   {"1250", "1.25"},
        {"12345", "1.23"},  {"1.25", "1.25"},   {"1.234", "1.234"},
        {"0.20", "0.20"},   {"9.99", "9.99"},   {".123", "0.123"},
        // Two digits: the second is the tenth, between one digit (whole
        // inches) and three digits (hundredths).
        {"12", "1.20"},     {"05", "0.50"},     {"99", "9.90"},
    };
    for (const auto& c : cases) {
        std::string text = c.typed;
        EXPECT_TRUE(normalizeLayoutValue(text)) << "'" << c.typed << "'";
        EXPECT_EQ(text, c.normal) << "'" << c.typed << "'";
    }
}

TEST(NormalizeLayoutValue, RejectedTextsAreLeftAsTyped)
{
    const char* const rejected[] = {
        "10.5", "1.2.3", "1,25", "-1", "+1", "1 5", "a.5", "x.55",
        "..", "123.4", "1e2", "0x12", "1.5 cm", "\xC2\xBD",
    };
    for (const char* typed : rejected) {
        std::string text = typed;
        EXPECT_FALSE(normalizeLayoutValue(text)) << "'" << typed << "'";
        EXPECT_EQ(text, typed);
    }
}

TEST(NormalizeLayoutValue, AcceptedValuesStayWithinTheCard)
{
    // Every accepted value reads as 0.00 to 9.99 inches from its first four
    // characters, whatever digits are typed.
    for (int n = 0; n < 100000; n += 7) {
        for (const std::string& typed : {std::to_string(n), "." + std::to_string(n), std::to_string(n % 10) + "." + std::to_string(n)}) {
            std::string text = typed;
            ASSERT_TRUE(normalizeLayoutValue(text)) << typed;
            ASSERT_GE(text.size(), 4u) << typed;
            EXPECT_EQ(text[1], '.') << typed;
            EXPECT_LE(layoutValueHundredths(text.substr(0, 4)), 999) << typed;
        }
    }
}

TEST(LayoutValueHundredths, ReadsTheDigitsWithoutPoints)
{
    struct Case {
        const char* text;
        int hundredths;
    } const cases[] = {
        {"1.32", 132}, {"0.05", 5},    {"1.50", 150},  {"1.234", 1234}, {"", 0},
        {"9.99", 999}, {" 1.00", 100}, {"-1.25", -125}, {"+2.00", 200}, {"1.2.3", 123},
        {"2.0x5", 20}, {"abc", 0},     {".", 0},       {"- 1", 0},      {"99999999999", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layoutValueHundredths(c.text), c.hundredths) << "'" << c.text << "'";
}

} // namespace
} // namespace quorvel
