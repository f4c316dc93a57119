// SPDX-License-Identifier: GPL-3.0-or-later
// Typed layout values: normalising accepts or rejects any text, an accepted
// value has the d.dd form and stays the same when normalised again.
#include "layout/LayoutValue.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel;
    const std::string typed(reinterpret_cast<const char*>(data), size);
    std::string text = typed;
    const int before = layoutValueHundredths(text);
    if (!normalizeLayoutValue(text)) {
        if (text != typed)
            __builtin_trap(); // a rejected text is left as typed
        return before == -1;
    }
    std::string again = text;
    if (!normalizeLayoutValue(again) || again != text)
        __builtin_trap();
    return layoutValueHundredths(text) == -1 && before == -1;
}
