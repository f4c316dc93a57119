// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardText.h"

#include "data/CodePage.h"
#include "data/NameFormat.h"

namespace quorvel {

bool hasPrintableName(const PublisherTable& table, int record, bool lastNameFirst, const LanguageProfile& language)
{
    // Record 0 and indexes past the table are rejected before the table is read. A name of only
    // spaces counts as blank.
    if (record < 1 || record >= table.recordCount)
        return false;
    return !trimmed(composeName(table, record, lastNameFirst, language)).empty();
}

CardNameText cardNameText(PublisherTable& table, ExtendedData* extended, int record, bool useFullName,
                          bool lastNameFirst, const LanguageProfile& language)
{
    CardNameText texts;
    const char* codePage = language.codePage();
    // flags is 0 with no extended data or no match. Since it is non-zero only when extended is
    // set, the next line never dereferences a null pointer.
    const int flags = extended ? findExtendedRecord(*extended, table, record) : 0;
    texts.hasFullName = flags != 0 && !extended->fullName().empty();
    if (texts.hasFullName && useFullName)
        texts.displayName = decodeText(extended->fullName(), codePage);
    else
        texts.displayName = composeName(table, record, lastNameFirst, language);
    // The mobile number always comes from the table record, whichever name is used.
    texts.mobileText = decodeText(table.record(record).mobilePhone(), codePage);
    return texts;
}

void settleCardTexts(CardData& card, PublisherTable& table, ExtendedData& extended, bool useFullName)
{
    CardNameText texts
        = cardNameText(table, &extended, card.selectedRecord, useFullName, card.lastNameFirst, card.language);
    // The texts are moved onto the card, and hasFullName is dropped.
    card.displayName = std::move(texts.displayName);
    card.mobileText = std::move(texts.mobileText);
}

} // namespace quorvel
