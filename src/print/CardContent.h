// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"

#include <string>
#include <vector>

namespace quorvel {

// What the two previews of a card show, as words instead of drawing: for
// those who read the window with a screen reader. Texts are UTF-8, from the
// string table of the build, and follow the previews' own rules of what is
// shown (figures only up to the report month of the current service year,
// nothing of a publisher without a selection).

// One captioned item of the header, in reading order: name, sex, address,
// telephones, dates, hope, appointments and pioneer service.
struct CardHeaderItem {
    std::string caption;
    std::string value;
};
// Empty when there is no publisher data at all.
std::vector<CardHeaderItem> cardHeaderItems(const CardData& card);
// The items as lines of "caption: value" (an empty value keeps its caption).
std::string cardHeaderText(const CardData& card);

// The body as a table: rows September .. August then the totals, columns
// the five figure kinds then the remarks.
struct CardBodyTable {
    std::string serviceYear;
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    std::vector<std::vector<std::string>> cells; // [row][column]
};
CardBodyTable cardBodyTable(const CardData& card);

} // namespace quorvel
