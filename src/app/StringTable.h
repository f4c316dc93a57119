#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Texts of the build's string table by number, UTF-8. A number the table
// lacks gives the empty text, never an error: several callers rely on that
// (for example a layout default that a card version does not define).
std::string_view loadString(int id);

// The leading decimal number of a string-table text, 0 when there is none.
// Used for the table's numeric switches (card version count, name position).
int loadStringNumber(int id);

} // namespace quorvel
