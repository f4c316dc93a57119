// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/PublisherFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quorvel {

constexpr const char* kRemarksFileName = "remark9.dat";

namespace remark_layout {
constexpr std::size_t kEntrySize = 48;
constexpr std::size_t kTextSize = 43;
constexpr std::size_t kMonth = 44;
constexpr std::size_t kYear = 45;
constexpr std::size_t kPublisherKey = 46;
constexpr int kTableSize = 900;
constexpr int kLastRemarkCount = 899; // reading stops when remarkCount reaches it
constexpr int kLowestKey = 11;
} // namespace remark_layout

using RemarkEntry = std::array<std::uint8_t, remark_layout::kEntrySize>;

// The remarks of the run; entry 0 is never used, remark number 0 means none.
struct RemarkTable {
    RemarkTable();
    std::vector<RemarkEntry> entries; // remark_layout::kTableSize entries
    int remarkCount = 1;              // next free remark number

    // Text of remark n in the data's code page; empty unless 0 < n < remarkCount.
    std::string_view text(int n) const;
};

// Loads the remarks file and rebuilds the remark slots of records
// 1 .. recordCount - 1.
void loadRemarks(RemarkTable& remarks, PublisherTable& table, const std::filesystem::path& directory = {});

} // namespace quorvel
