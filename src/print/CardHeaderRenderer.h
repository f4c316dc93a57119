// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/DrawingSurface.h"

namespace quorvel {

// The card's header: name, address, telephones, dates, the anointed or
// other-sheep mark and, on pre-printed stock, the "x" marks. On the
// complete card the form around them is drawn too. Nothing is drawn when
// the header is switched off and the complete card is off.
void renderCardHeader(DrawingSurface& surface, const CardData& card);

} // namespace quorvel
