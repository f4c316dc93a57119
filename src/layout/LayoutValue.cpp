// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/LayoutValue.h"

#include <climits>

namespace quorvel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool normalizeLayoutValue(std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    std::string value = text.substr(first, last - first);

    if (value.empty()) {
        text = "0.00";
        return true;
    }

    // At most one point, before the second character; digits otherwise.
    // That bounds every accepted value to 0.00 .. 9.99.
    int points = 0;
    std::size_t pointAt = std::string::npos;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '.') {
            ++points;
            pointAt = i;
        } else if (!isDigit(value[i])) {
            return false;
        }
    }
    if (points > 1 || (points == 1 && pointAt >= 2))
        return false;

    if (pointAt == 0) {
        value.insert(0, 1, '0');
        pointAt = 1;
    }
    const bool hasPoint = points == 1;

    switch (value.size()) {
    case 1: // whole inches
        value += ".00";
        break;
    case 2:
        // "5." is whole inches. Two digits ("12") read as tenths after the
        // first digit, 1.20: one digit counts whole inches and three digits
        // count hundredths, so the second digit of two is the tenth.
        if (hasPoint)
            value += "00";
        else
            value = std::string{value[0], '.', value[1], '0'};
        break;
    case 3:
        if (hasPoint)
            value += "0";
        else
            value = std::string{value[0], '.', value[1], value[2]};
        break;
    default:
        // With a point the user's extra decimals stay; digits alone are
        // hundredths from their first three digits.
        if (!hasPoint)
            value = std::string{value[0], '.', value[1], value[2]};
        break;
    }
    text = value;
    return true;
}

int layoutValueHundredths(std::string_view text)
{
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != '.')
            digits += c;

    std::size_t i = 0;
    while (i < digits.size() && isBlank(digits[i]))
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
        negative = digits[i] == '-';
        ++i;
    }
    // Saturate rather than overflow: a text of many digits reads as the
    // largest number, as the C library's integer reader does.
    long long n = 0;
    for (; i < digits.size() && isDigit(digits[i]); ++i) {
        n = n * 10 + (digits[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

} // namespace quorvel
