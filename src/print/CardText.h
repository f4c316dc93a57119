// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "print/CardData.h"

#include <string>

namespace quorvel {

// Whether a record has a name to print: a record of the table whose
// composed name (first and last name, in the order asked for) is not blank.
// A card without one prints nothing, not even an empty page.
bool hasPrintableName(const PublisherTable& table, int record, bool lastNameFirst, const LanguageProfile& language);

// The two texts of the card's header that depend on the user's choices, by
// one rule for the previews and the printed card.
struct CardNameText {
    std::string displayName;  // UTF-8
    std::string mobileText;   // UTF-8
    bool hasFullName = false; // the extended data holds a full name for the record
};

// The name is the full name from the extended data when the record has one
// and `useFullName` is set, else the composed name; the mobile number is
// decoded. `extended` may be null: nobody has a full name. The look-up
// clears a broken link to the extended data in memory, as the table's
// reader expects.
CardNameText cardNameText(PublisherTable& table, ExtendedData* extended, int record, bool useFullName,
                          bool lastNameFirst, const LanguageProfile& language);

// Settles the two texts on a card by that rule, for callers that print
// without a preview.
void settleCardTexts(CardData& card, PublisherTable& table, ExtendedData& extended, bool useFullName);

} // namespace quorvel
