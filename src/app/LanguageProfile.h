// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorvel {

// The build's language code word (string 133) and what follows from it.
struct LanguageProfile {
    std::string languageCode;
    int charset = 0; // font character-set number passed to every font

    // The profile of a code word; comparisons are exact and case-sensitive.
    static LanguageProfile fromCode(const std::string& code);
    // The profile of this build's string table.
    static LanguageProfile current();

    // The iconv name of the 8-bit code page in which the data files hold
    // their text for this profile's character set ("CP1252" by default).
    const char* codePage() const;

    bool is(const char* code) const { return languageCode == code; }
    bool isPortuguese() const { return is("portuguese"); }
};

// Sets the C and C++ locale (all categories) for the two code words whose
// letter tests need it, "rom" and "turkish", to the first installed locale
// of that language. Every other code word leaves the locale alone, and so
// does a system without such a locale. Returns the name of the locale set,
// empty when nothing changed. Call it after the toolkit has set up its own
// locale, or the toolkit overrides it.
std::string applyLanguageLocale(const LanguageProfile& language);

int charsetForCode(const std::string& code);
const char* codePageForCharset(int charset);

} // namespace quorvel
