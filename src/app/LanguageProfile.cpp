// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LanguageProfile.h"

#include "app/StringTable.h"

#include <clocale>
#include <locale>
#include <stdexcept>
#include <vector>

namespace quorvel {

int charsetForCode(const std::string& code)
{
    // Exact, case-sensitive matches; any other code word, the empty one included, gives 0, which
    // codePageForCharset maps to "CP1252". For example "sk" gives 238, and 238 gives "CP1250".
    if (code == "ell")
        return 161;
    if (code == "rus")
        return 204;
    if (code == "cz" || code == "rom" || code == "polish" || code == "sk")
        return 238;
    if (code == "lt")
        return 186;
    if (code == "turkish")
        return 162;
    return 0;
}

const char* codePageForCharset(int charset)
{
    switch (charset) {
    case 161:
        return "CP1253";
    case 204:
        return "CP1251";
    case 238:
        return "CP1250";
    case 186:
        return "CP1257";
    case 162:
        return "CP1254";
    default:
        return "CP1252";
    }
}

std::string applyLanguageLocale(const LanguageProfile& language)
{
    std::vector<const char*> candidates;
    if (language.is("rom"))
        candidates = {"ro_RO.UTF-8", "ro_RO.utf8", "ro_RO", "ro_MD.UTF-8", "ro_MD"};
    else if (language.is("turkish"))
        candidates = {"tr_TR.UTF-8", "tr_TR.utf8", "tr_TR", "tr_CY.UTF-8", "tr_CY"};

    // Names are tried in list order, UTF-8 spellings first; only "rom" and "turkish" fill the
    // list, so any other code word skips the loop and returns the empty name.
    for (const char* name : candidates) {
        // The std::locale constructor throws runtime_error for a name the system lacks, so the
        // first installed name wins and nothing is set when none is.
        try {
            // Setting the C++ global locale by name sets the C locale too.
            std::locale::global(std::locale(name));
            return name;
        } catch (const std::runtime_error&) {
            // not installed here; try the next name
        }
    }
    return {};
}

LanguageProfile LanguageProfile::fromCode(const std::string& code)
{
    return LanguageProfile{code, charsetForCode(code)};
}

// A string table without the code word gives the empty code, and so charset 0.
LanguageProfile LanguageProfile::current() { return fromCode(std::string(loadString(LanguageCodeWord))); }

const char* LanguageProfile::codePage() const { return codePageForCharset(charset); }

} // namespace quorvel
