#pragma once

#include "data/PublisherFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quorvel {

constexpr const char* remarksFileName = "remark9.dat";

namespace remark_layout {
constexpr std::size_t entrySize = 48;
constexpr std::size_t textSize = 43;
constexpr std::size_t month = 44;
constexpr std::size_t year = 45;
constexpr std::size_t publisherKey = 46;
constexpr int tableSize = 900;
constexpr int lastRemarkCount = 899; // reading stops when remarkCount reaches it
constexpr int lowestKey = 11;
} // namespace remark_layout

using RemarkEntry = std::array<std::uint8_t, remark_layout::entrySize>;

// The remarks of the run; entry 0 is never used, remark number 0 means none.
struct RemarkTable {
    RemarkTable();
    std::vector<RemarkEntry> entries; // remark_layout::tableSize entries
    int remarkCount = 1;              // next free remark number

    // Text of remark n in the data's code page; empty unless 0 < n < remarkCount.
    std::string_view text(int n) const;
};

// Loads the remarks file and rebuilds the remark slots of records
// 1 .. recordCount - 1.
void loadRemarks(RemarkTable& remarks, PublisherTable& table, const std::filesystem::path& directory = {});

} // namespace quorvel
