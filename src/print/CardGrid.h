// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/CardGeometry.h"
#include "print/DrawingSurface.h"

#include <array>

namespace quorvel {

// The printed form of the complete card's body: captions, month names,
// the form code and the grid lines. The body renderer calls the steps.

// Where the rows and the fixed columns of the body lie.
struct BodyGeometry {
    std::array<int, 7> column{}; // c0 .. c6: c0 ends the month names, c6 is the card's width
    int y0 = 0;                  // top of the first row
    int rowHeight = 0;           // h
};

BodyGeometry bodyGeometry(const CardData& card, const CardGeometry& g);

struct GridFonts {
    SurfaceObject caption;  // 6.5 points
    SurfaceObject formCode; // 7 points
};

GridFonts createGridFonts(DrawingSurface& surface, const CardData& card, const CardGeometry& g);
// Step 1: the service-year caption with the year's number, and the column captions.
void drawGridCaptions(DrawingSurface& surface, const CardData& card, const CardGeometry& g, const BodyGeometry& b,
                      const GridFonts& fonts);
// Step 2: the month name of row `row`; the last row also gets "TOTAL" and the form code.
void drawGridMonthName(DrawingSurface& surface, const CardGeometry& g, const BodyGeometry& b, const GridFonts& fonts,
                       int row);
// Step 3: the grid lines, with pens of its own.
void drawGridLines(DrawingSurface& surface, const CardGeometry& g, const BodyGeometry& b);

} // namespace quorvel
