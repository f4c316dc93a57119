// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/DrawingSurface.h"

namespace quorvel {

// The monthly part of the card: one row per month of the shown service
// year, September to August, five figure columns and the remarks, then the
// totals. On the complete card the captions, month names and grid too.
void renderCardBody(DrawingSurface& surface, const CardData& card);

} // namespace quorvel
