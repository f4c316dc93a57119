// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Brings a typed measurement into the form d.dd (in place). Returns false
// when the text is rejected; the text is then left as typed and the caller
// shows string 116.
bool normalizeLayoutValue(std::string& text);

// The text with its points removed, read as a signed decimal integer
// (1.32 gives 132; no leading digits give 0).
int layoutValueHundredths(std::string_view text);

} // namespace quorvel
