// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintJob.h"

#include "print/CardBodyRenderer.h"
#include "print/CardHeaderRenderer.h"
#include "print/CardText.h"

namespace quorvel {

bool printCard(DrawingSurface& surface, const CardData& card)
{
    if (!card.table || !hasPrintableName(*card.table, card.selectedRecord, card.lastNameFirst, card.language))
        return false;
    // The results of the document and page calls are not examined: a
    // refusing spooler is not something the card can do anything about.
    surface.startDocument("Card Header");
    surface.startPage();
    renderCardHeader(surface, card);
    renderCardBody(surface, card);
    surface.endPage();
    surface.endDocument();
    return true;
}

} // namespace quorvel
