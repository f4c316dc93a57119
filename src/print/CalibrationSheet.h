// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/DrawingSurface.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The sheet that aligns the user's card stock without a ruler. It draws the
// complete card's rules thin and light where the card would print with the
// margins and layout of `card`, and numbered millimetre scales across a few
// lines that every pre-printed card has. Printed on a card (or laid over
// one), each scale shows by how many millimetres the card's own line lies
// from where the program puts it; those readings correct the margins.

// Which way a scale's numbers run: along the width of the card (read off a
// vertical rule, corrects the left margin) or down it (read off a
// horizontal rule, corrects the top margin).
enum class ScaleAxis { Across, Down };

struct CalibrationScale {
    char letter = 'A';
    ScaleAxis axis = ScaleAxis::Across;
    // Where the program draws the reference rule: its x for an Across scale,
    // its y for a Down scale, in device units. The tick numbered 0 lies on it.
    int reference = 0;
    // Where the ticks stand on the other axis: the y of an Across scale's
    // row of ticks, the x of a Down scale's column.
    int position = 0;
};

// The scales by letter, as the sheet names them, with the margin each one
// corrects: A and D are read off vertical rules (the left margin), B and C
// off horizontal ones (the top margin).
struct ScaleLetter {
    char letter;
    ScaleAxis axis;
};
constexpr ScaleLetter kCalibrationScaleLetters[]
    = {{'A', ScaleAxis::Across}, {'B', ScaleAxis::Down}, {'C', ScaleAxis::Down}, {'D', ScaleAxis::Across}};

// Numbers run from -kScaleReach to +kScaleReach millimetres.
constexpr int kScaleReach = 10;

// The scales as they lie on a surface of this resolution for this card.
// A reading of +n on a scale means the card's line lies n mm right of (or
// below) the program's rule.
std::vector<CalibrationScale> calibrationScales(const DrawingSurface& surface, const CardData& card);

// Draws the sheet on the surface's current page. `card` gives the margins,
// the layout, the language and the card version; its publisher data is not
// drawn. Returns the scales drawn.
std::vector<CalibrationScale> renderCalibrationSheet(DrawingSurface& surface, const CardData& card);

// Distance in device units of `mm` millimetres (in tenths, to keep half
// millimetres exact) at `resolution` units per inch, rounded to the nearest.
int tenthsOfMillimetreToUnits(int tenths, int resolution);

// The margin that puts the program's rules on the card's lines after a
// reading of `readingTenths` tenths of a millimetre: `margin` (a layout value
// in inches) moved by the reading, to the nearest hundredth of an inch, in
// the form d.dd. Empty when the result would leave 0.00 to 9.99 inches.
std::optional<std::string> correctedMargin(const std::string& margin, int readingTenths);

} // namespace quorvel
