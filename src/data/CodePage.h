// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Text crosses from the data files' 8-bit code page into UTF-8 once, when it
// becomes display text. Undecodable bytes become U+FFFD; never throws.
std::string decodeText(std::string_view bytes, const char* codePage);

// The reverse, for comparing typed text with stored bytes (the password).
// Characters the code page cannot hold make the result fail: returns false.
bool encodeText(std::string_view utf8, const char* codePage, std::string& out);

} // namespace quorvel
