// SPDX-License-Identifier: GPL-3.0-or-later
// A layout file of any bytes and length: it loads (or falls back to the
// defaults), every value can be read and normalised, and what is saved
// reads back the same.
#include "FuzzDirectory.h"

#include "layout/CardLayout.h"
#include "layout/LayoutValue.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel;
    const int version = 0;
    writeFuzzFile(layoutFileName(version).c_str(), data, size);

    CardLayout layout;
    const bool read = readLayoutFile(layout, version, fuzzDirectory());
    if (read != (size >= static_cast<std::size_t>(kLayoutSize)))
        __builtin_trap();
    loadLayout(layout, version, fuzzDirectory());

    std::size_t total = 0;
    for (int slot = 0; slot < kLayoutSlotCount; ++slot) {
        const std::string_view value = layout.value(slot);
        if (value.size() > static_cast<std::size_t>(kLayoutSlotSize))
            __builtin_trap();
        std::string text(value);
        if (normalizeLayoutValue(text))
            layout.setValue(slot, text);
        total += static_cast<std::size_t>(layoutValueHundredths(layout.value(slot)));
    }

    if (!writeLayoutFile(layout, version, fuzzDirectory()))
        __builtin_trap();
    CardLayout again;
    if (!readLayoutFile(again, version, fuzzDirectory()) || !(again == layout))
        __builtin_trap();
    return total == static_cast<std::size_t>(-1);
}
