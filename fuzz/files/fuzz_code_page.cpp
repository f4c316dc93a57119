// SPDX-License-Identifier: GPL-3.0-or-later
// Code-page text both ways, in every code page the data files can use:
// decoding never fails, and text that was decoded without a replacement
// character encodes back to the same bytes.
#include "app/LanguageProfile.h"
#include "data/CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel;
    static const int charsets[] = {0, 161, 204, 238, 186, 162};
    if (size == 0)
        return 0;
    const char* codePage = codePageForCharset(charsets[data[0] % 6]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string utf8 = decodeText(bytes, codePage);
    std::string back;
    const bool encoded = encodeText(utf8, codePage, back);
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos && bytes.find('\0') == std::string_view::npos
        && (!encoded || back != bytes))
        __builtin_trap();

    // The same bytes taken as typed UTF-8 (possibly invalid).
    std::string typed;
    return encodeText(bytes, codePage, typed) && typed.size() > 4 * bytes.size();
}
