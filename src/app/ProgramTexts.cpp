// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramTexts.h"

#include <iterator>

namespace quorvel {
namespace {

struct Entry {
    ProgramText id;
    const char* text;
};

// The rows come from the language folder chosen at configure time.
constexpr Entry kEntries[] = {
#include "texts.inc"
};

constexpr bool oneRowPerText()
{
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (static_cast<std::size_t>(kEntries[i].id) != i || kEntries[i].text[0] == '\0')
            return false;
    return std::size(kEntries) == static_cast<std::size_t>(ProgramText::ProfileNotText) + 1;
}
static_assert(oneRowPerText(), "the texts resource needs one non-empty row per text, in the order of ProgramText");

} // namespace

std::string_view programText(ProgramText id) { return kEntries[static_cast<std::size_t>(id)].text; }

} // namespace quorvel
