// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/DrawingSurface.h"

namespace quorvel {

// One card as one document of one page: header, then body. A publisher
// whose composed name is blank (or no publisher) prints nothing at all, not
// even an empty document. Returns whether a page was printed.
bool printCard(DrawingSurface& surface, const CardData& card);

} // namespace quorvel
