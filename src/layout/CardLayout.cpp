// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/CardLayout.h"

#include "app/AtomicFile.h"
#include "app/RegularFile.h"
#include "app/StringTable.h"

#include <algorithm>
#include <cstdio>

namespace quorvel {
namespace {

// Slots run 0 .. 49; every slot access checks this first, so an out-of-range slot reads as empty
// and writes are dropped.
bool validSlot(int slot) { return slot >= 0 && slot < kLayoutSlotCount; }

std::filesystem::path layoutPath(int version, const std::filesystem::path& directory)
{
    return directory / layoutFileName(version);
}

} // namespace

std::string_view CardLayout::value(int slot) const
{
    if (!validSlot(slot))
        return {};
    // Slot n starts at byte 8 * n: NameY (1) at byte 8, BodyTop (40) at byte 320.
    const char* start = reinterpret_cast<const char*>(bytes.data()) + slot * kLayoutSlotSize;
    const char* end = std::find(start, start + kLayoutSlotSize, '\0');
    return {start, static_cast<std::size_t>(end - start)};
}

void CardLayout::setValue(int slot, std::string_view text)
{
    if (!validSlot(slot))
        return;
    // Capping at 7 keeps the NUL at start[length] inside the slot, so a long text never spills
    // into the next slot.
    const std::size_t length = std::min<std::size_t>(text.size(), kLayoutSlotSize - 1);
    auto* start = bytes.data() + slot * kLayoutSlotSize;
    std::copy_n(text.data(), length, start);
    // Only the characters and their NUL are touched: what an earlier, longer
    // value left after the NUL stays, as in every layout file ever written.
    start[length] = 0;
}

int cardVersionCount() { return loadStringNumber(CardVersionCount); }

std::string layoutFileName(int version)
{
    if (version == 0)
        return "cplot.dat";
    char name[32];
    // Version 3 gives "cplot3.dat"; 32 bytes hold any int's digits.
    std::snprintf(name, sizeof name, "cplot%d.dat", version);
    return name;
}

void loadLayoutDefaults(CardLayout& layout, int version)
{
    layout.bytes.fill(0);
    if (version < 0)
        return; // no version below 0 has defaults; its numbers would land on other strings
    // Each version owns a block of 20 string numbers: version 1 reads its X defaults from
    // LayoutXDefaultsFirst + 20 onward.
    const int base = 20 * version;
    // Header item k fills the pair 2k, 2k + 1, so the twelve items cover NameX .. FemaleY (slots 0
    // .. 23).
    for (int k = 0; k < kHeaderItemCount; ++k) {
        layout.setValue(2 * k, loadString(LayoutXDefaultsFirst + base + k));
        layout.setValue(2 * k + 1, loadString(LayoutYDefaultsFirst + base + k));
    }
    // Nine strings fill slots 40 .. 48: BodyTop, BodyHeight and the seven column X values.
    for (int j = 0; j < 9; ++j)
        layout.setValue(BodyTop + j, loadString(LayoutBodyDefaultsFirst + base + j));
}

bool readLayoutFile(CardLayout& layout, int version, const std::filesystem::path& directory)
{
    // Cleared first, so a failed read leaves an all-zero layout rather than a half-copied one.
    layout.bytes.fill(0);
    std::string bytes;
    // A shorter file is rejected too, so loadLayout falls back to the defaults.
    if (!readRegularFile(layoutPath(version, directory), kLayoutSize, bytes) || bytes.size() != kLayoutSize)
        return false;
    std::copy(bytes.begin(), bytes.end(), layout.bytes.begin());
    return true;
}

bool writeLayoutFile(const CardLayout& layout, int version, const std::filesystem::path& directory)
{
    const std::string_view image(reinterpret_cast<const char*>(layout.bytes.data()), layout.bytes.size());
    return writeOwnFile(layoutPath(version, directory), image);
}

void loadLayout(CardLayout& layout, int version, const std::filesystem::path& directory)
{
    if (!readLayoutFile(layout, version, directory))
        loadLayoutDefaults(layout, version);
}

} // namespace quorvel
