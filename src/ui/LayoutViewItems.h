// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/CardLayout.h"

#include <array>
#include <string>
#include <string_view>

namespace quorvel {

// The things a user can pick up and move in the visual layout view: every
// printed data item whose place the layout gives. A header item has a
// layout X and Y of its own; a column of monthly figures has its X and
// shares the Y of the figures' first row (the body's top) with the other
// columns. The row pitch, the hidden sixth column and the reserved slots
// are no item: they stay as they are, for the details dialog to change.
struct LayoutViewItem {
    enum class Kind {
        Text,     // a left-aligned text of the header (name, address, ...)
        Mark,     // an "x" in a box of the pre-printed header
        Anointed, // printed on the baptism line: its own Y prints nowhere
        Figures,  // a column of figures, right-aligned at its X
        Remarks,  // the remarks, left-aligned at their X
    };
    Kind kind = Kind::Text;
    LayoutSlot x = NameX;
    LayoutSlot y = NameY;

    // Whether Up, Down and a vertical drag change anything: the anointed
    // mark shares the line of the date of baptism, so its Y cannot move it.
    bool movesVertically() const { return kind != Kind::Anointed; }
    bool isBody() const { return kind == Kind::Figures || kind == Kind::Remarks; }
};

constexpr int kLayoutViewItemCount = 18;
// In tab order: the header top to bottom as the details dialog lists it,
// then the body's columns left to right.
const std::array<LayoutViewItem, kLayoutViewItemCount>& layoutViewItems();

// The largest value a layout slot holds: 9.99 inches.
constexpr int kLayoutMaxHundredths = 999;

// A layout value in hundredths of an inch as the card is printed from it:
// whole inches from the first character, hundredths from the third and
// fourth ("1.5" prints at 1.05 inches, and moves from there).
int printedHundredths(std::string_view value);
// The normal form of a value given in hundredths, 0 .. 999: "d.dd".
std::string layoutValueText(int hundredths);

// Moves an item by whole hundredths of an inch, each axis kept within
// 0.00 .. 9.99. An axis that does not change keeps its slot's bytes
// exactly; one that does gets the normal form. Vertical steps of an item
// that cannot move vertically are ignored. Returns whether anything changed.
bool moveLayoutItem(CardLayout& layout, const LayoutViewItem& item, int dxHundredths, int dyHundredths);
// Puts an item at a position given in hundredths (each within the limits);
// the same rules as moveLayoutItem.
bool placeLayoutItem(CardLayout& layout, const LayoutViewItem& item, int xHundredths, int yHundredths);

// Millimetres of a value in hundredths of an inch, one decimal ("7.6").
std::string millimetresText(int hundredths);
// A distance typed in millimetres, in the nearest hundredths of an inch:
// digits with at most one decimal point or comma, blanks around them; an
// empty text is 0. False for anything else and for a distance beyond
// 9.99 inches (253.7 mm).
bool millimetresToHundredths(std::string_view text, int& hundredths);

} // namespace quorvel
