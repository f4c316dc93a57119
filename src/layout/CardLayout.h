// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

// Slots of the card layout: 50 slots of 8 bytes, each a measurement in
// inches held as text ("0.30"), at most 7 characters and a NUL.
// The slots stand in their X and Y pairs, as the file keeps them.
// clang-format off
enum LayoutSlot : int {
    NameX = 0, NameY, AddressX, AddressY, PhoneX, PhoneY, MobileX, MobileY,
    BirthDateX, BirthDateY, BaptismDateX, BaptismDateY, AnointedX, AnointedY,
    ElderX, ElderY, PioneerX, PioneerY, ServantX, ServantY, MaleX, MaleY,
    FemaleX, FemaleY,
    // 24 .. 39 reserved
    BodyTop = 40, BodyHeight = 41,
    ColumnX0 = 42, // columnX[c] is slot 42 + c, c = 0 .. 6
    // 49 reserved
};
// clang-format on

constexpr int kLayoutSlotCount = 50;
constexpr int kLayoutSlotSize = 8;
constexpr int kLayoutSize = kLayoutSlotCount * kLayoutSlotSize; // 400 bytes
constexpr int kHeaderItemCount = 12;
constexpr int kColumnCount = 7;

inline constexpr LayoutSlot columnX(int c) { return static_cast<LayoutSlot>(ColumnX0 + c); }

// The byte image is the file format: it is copied and written whole, so the
// reserved slots keep whatever they hold.
struct CardLayout {
    std::array<std::uint8_t, kLayoutSize> bytes{};

    // Text of a slot up to its NUL (at most 8 bytes, never past the slot).
    std::string_view value(int slot) const;
    // Stores at most 7 characters and a NUL; bytes after the NUL are left as they were.
    void setValue(int slot, std::string_view text);

    bool operator==(const CardLayout&) const = default;
};

// The number of card versions this build offers (string 146).
int cardVersionCount();

// "cplot.dat" for version 0, "cplotN.dat" otherwise (no directory part).
std::string layoutFileName(int version);

void loadLayoutDefaults(CardLayout& layout, int version);
// True only when a full 400 bytes were read; the file lies in `directory`
// (empty: the current working directory).
bool readLayoutFile(CardLayout& layout, int version, const std::filesystem::path& directory = {});
// Writes through a temporary file and a rename, so a failed write leaves the
// old file intact. Returns whether the file was replaced.
[[nodiscard]] bool writeLayoutFile(const CardLayout& layout, int version, const std::filesystem::path& directory = {});
// readLayoutFile, else the defaults of the same version.
void loadLayout(CardLayout& layout, int version, const std::filesystem::path& directory = {});

} // namespace quorvel
