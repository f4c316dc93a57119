// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"
#include "data/PublisherFile.h"

#include <string>

namespace quorvel {

enum class PublisherDate { Baptism = 0, Birth = 1 };

// "Last, First" or "First Last" of a record as display text (UTF-8); empty
// for an index outside the publishers 1 .. recordCount - 1 (so the header,
// which holds the password, never shows as a name). Nothing is trimmed and
// empty parts are kept.
std::string composeName(const PublisherTable& table, int index, bool lastNameFirst, const LanguageProfile& language);

// A date field in one of the four date formats (values above 3 act as 3),
// with the "cz" and "hun" variants. Empty when fewer than 8 characters
// remain after trimming, and for an index outside the publishers. A month
// without a name (outside 1-12) shows as its two stored characters.
std::string formatPublisherDate(const PublisherTable& table, int index, PublisherDate which, int dateFormat,
                                const LanguageProfile& language);

// True when the baptism date holds more than 4 characters after trimming.
bool hasBaptismDate(const PublisherTable& table, int index);

// In-place trims of a zero-terminated buffer; white space is tab, line feed,
// vertical tab, form feed, carriage return and blank (never bytes >= 128).
char* trimLeadingBlanks(char* buffer);
char* trimTrailingBlanks(char* buffer);

// The same rules on a std::string, for callers that hold one.
std::string trimmed(std::string_view text);

} // namespace quorvel
