// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/CardLayout.h"
#include "print/CardData.h"
#include "print/DrawingSurface.h"
#include "print/InchConversion.h"

namespace quorvel {

// The units every card renderer works in: the surface's resolution, the
// margins in device units, and layout values converted per axis.
struct CardGeometry {
    int rx = 0;
    int ry = 0;
    int left = 0; // Lm
    int top = 0;  // Tm
    const CardLayout* layout = nullptr;

    CardGeometry(const DrawingSurface& surface, const CardData& card)
        : rx(surface.unitsPerInchX()), ry(surface.unitsPerInchY()), left(inchesToUnits(card.leftMargin, rx)),
          top(inchesToUnits(card.topMargin, ry)), layout(&card.layout)
    {
    }

    int x(LayoutSlot slot) const { return inchesToUnits(layout->value(slot), rx); }
    int y(LayoutSlot slot) const { return inchesToUnits(layout->value(slot), ry); }
    // The card is 5.5 inches wide.
    int cardWidth() const { return 5 * rx + rx / 2; }
};

// Puts a selected object back and releases the one that replaced it.
inline void restoreAndDelete(DrawingSurface& surface, SurfaceObject previous, SurfaceObject created)
{
    surface.select(previous);
    surface.deleteObject(created);
}

} // namespace quorvel
