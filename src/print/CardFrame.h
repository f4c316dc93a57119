// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/CardGeometry.h"
#include "print/DrawingSurface.h"

namespace quorvel {

// The printed form of the complete card's header: title, sex boxes,
// appointment row, captions and writing rules. The header renderer calls
// the three steps around its data items.

// One check box whose lower right corner is (x, y), crossed or empty. It
// uses a pen of its own, released before returning.
void drawCheckBox(DrawingSurface& surface, int x, int y, bool crossed);

struct HeaderFrame {
    SurfaceObject captionFont; // created by the first step, released by the renderer
    int xlim = 0;              // right end of the baptism line
    int gap = 0;               // length of the rule after the baptism caption
};

// Step 1, before the data font exists: title, "Homme"/"Femme" and their boxes.
HeaderFrame drawFrameTitle(DrawingSurface& surface, const CardData& card, const CardGeometry& g);
// Step 2, after the date of birth: appointment and pioneer boxes; leaves
// the data font selected.
void drawFrameAppointments(DrawingSurface& surface, const CardData& card, const CardGeometry& g, HeaderFrame& frame,
                           SurfaceObject dataFont);
// Step 3, after the last data item: captions with their rules.
void drawFrameCaptions(DrawingSurface& surface, const CardData& card, const CardGeometry& g, const HeaderFrame& frame);

} // namespace quorvel
