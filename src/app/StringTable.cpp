// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace quorvel {
namespace {

struct Entry {
    int id;
    const char* text;
};

// The rows come from the language folder chosen at configure time.
constexpr Entry kEntries[] = {
#include "strings.inc"
};

// Checked at compile time: strictly rising ids let loadString binary-search with lower_bound and
// find each id in at most one row.
constexpr bool sortedById()
{
    for (std::size_t i = 1; i < std::size(kEntries); ++i)
        if (kEntries[i - 1].id >= kEntries[i].id)
            return false;
    return true;
}
static_assert(sortedById(), "string table rows must be in ascending order without duplicates");

} // namespace

std::string_view loadString(int id)
{
    const auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                                     [](const Entry& e, int wanted) { return e.id < wanted; });
    // lower_bound stops at the first row whose id is not below the wanted one; past the end or a
    // larger id means the table lacks it.
    if (it == std::end(kEntries) || it->id != id)
        return {};
    return it->text;
}

int loadStringNumber(int id)
{
    // Copied because strtol needs a NUL-terminated text, which a string_view need not be; an
    // absent id gives "" and so 0.
    const std::string text(loadString(id));
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace quorvel
