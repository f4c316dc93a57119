// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// Layout values and margins are inches held as text ("0.20"): the first
// character gives the whole inches, the third and fourth the hundredths.
// Everything truncates, as the card's geometry was measured that way.

namespace inch_detail {
// Reads a decimal integer from text[begin, end): leading white space is
// skipped, reading stops at the first non-digit, no digit gives 0. Never
// reads past the end of the text.
inline int readDecimal(std::string_view text, std::size_t begin, std::size_t end)
{
    if (end > text.size())
        end = text.size();
    std::size_t i = begin;
    while (i < end && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    int value = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}
} // namespace inch_detail

// Units = W * r + (H * r) / 100: "0.20" at 600 gives 120, "1.2" gives 612.
inline int inchesToUnits(std::string_view value, int resolution)
{
    const int whole = inch_detail::readDecimal(value, 0, 1);
    const int hundredths = inch_detail::readDecimal(value, 2, 4);
    return whole * resolution + (hundredths * resolution) / 100;
}

// Entry j of a table of three-digit hundredths ("070 142 199"), at
// characters 4j .. 4j + 2, converted with the resolution.
inline int tableEntryHundredths(std::string_view table, int index)
{
    if (index < 0)
        return 0;
    const std::size_t begin = static_cast<std::size_t>(index) * 4;
    if (begin >= table.size())
        return 0;
    return inch_detail::readDecimal(table, begin, begin + 3);
}

inline int tableEntryToUnits(std::string_view table, int index, int resolution)
{
    return tableEntryHundredths(table, index) * resolution / 100;
}

// Em height of a font of `tenths` tenths of a point at `resolution` units per inch.
inline int fontHeightForTenths(int tenths, int resolution) { return resolution * tenths / 720; }

// The body's figure font: 10 points, rounded to the nearest unit.
inline int bodyFigureFontHeight(int resolution) { return (resolution * 10 + 36) / 72; }

} // namespace quorvel
