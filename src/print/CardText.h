// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "print/CardData.h"

namespace quorvel {

// Settles the two texts the printed header takes from the window's header
// preview, for callers that print without a preview: the name (the full
// name from the extended file when one is found and wanted, else the
// composed name) and the decoded mobile number.
void settleCardTexts(CardData& card, PublisherTable& table, ExtendedData& extended, bool useFullName);

} // namespace quorvel
