// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardText.h"

#include "data/CodePage.h"
#include "data/NameFormat.h"

namespace quorvel {

void settleCardTexts(CardData& card, PublisherTable& table, ExtendedData& extended, bool useFullName)
{
    const int index = card.selectedRecord;
    const char* codePage = card.language.codePage();
    const bool found = findExtendedRecord(extended, table, index) != 0 && !extended.fullName().empty();
    if (found && useFullName)
        card.displayName = decodeText(extended.fullName(), codePage);
    else
        card.displayName = composeName(table, index, card.lastNameFirst, card.language);
    card.mobileText = decodeText(table.record(index).mobilePhone(), codePage);
}

} // namespace quorvel
