// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

namespace quorvel::testing {

// The two cards a test often runs over, as rows of a parameterised test:
// the data only, for pre-printed card stock, and the complete card on plain
// paper.
struct CardKindRow {
    const char* name;
    bool full;
};
inline void PrintTo(const CardKindRow& row, std::ostream* out) { *out << row.name; }

inline constexpr CardKindRow kCardKindRows[] = {
    {"DataOnly", false},
    {"CompleteCard", true},
};

} // namespace quorvel::testing
