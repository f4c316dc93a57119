// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"

#include <QImage>
#include <QPageSize>

namespace quorvel {

// One card as a picture of the whole sheet at `dpi`, white paper, its origin
// at the sheet's corner. Every card is black ink on white, so the picture is
// 8-bit grey: a quarter of the memory of a colour picture, and a PNG written
// from it needs no conversion. A card that prints nothing (a publisher
// without a name) gives a null image.
QImage cardImage(const CardData& card, const QPageSize& pageSize, int dpi);

} // namespace quorvel
