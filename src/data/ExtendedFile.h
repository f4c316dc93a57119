// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/PublisherFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quorvel {

constexpr const char* kExtendedFileName = "xten7.dat";

namespace extended_layout {
constexpr std::size_t kRecordSize = 192;
constexpr int kMaxRecords = 601;
constexpr std::size_t kOwnerKey = 0;
constexpr std::size_t kFullName = 2;
constexpr std::size_t kFullNameSize = 65;
constexpr std::size_t kExtraText2 = 67;
constexpr std::size_t kExtraText2Size = 51;
constexpr std::size_t kExtraText3 = 118;
constexpr std::size_t kExtraText3Size = 72;
} // namespace extended_layout

// Flags returned by findExtendedRecord.
enum ExtendedFlags : int {
    ExtendedHasFullName = 1, // fullName holds a letter
    ExtendedHasText2 = 2,    // extraText2 holds a letter
};

// The extended data of the run: the record count and the buffer that the
// last successful lookup filled with a decoded record.
struct ExtendedData {
    int extendedRecordCount = 0;
    std::array<std::uint8_t, extended_layout::kRecordSize> buffer{};
    std::filesystem::path directory; // where xten7.dat lies; empty = current directory

    // fullName of the buffer, still in the data's code page.
    std::string_view fullName() const;
};

// Counts the complete records of the file (at most 601); 0 when missing.
void loadExtendedCount(ExtendedData& data);

// Looks up the extended record of a publisher. Returns 0 when there is no
// usable record (and then clears the publisher's link in memory), otherwise
// the ExtendedFlags of the decoded record now in data.buffer. An index
// outside the publishers 1 .. recordCount - 1 gives 0 and changes nothing.
int findExtendedRecord(ExtendedData& data, PublisherTable& table, int index);

} // namespace quorvel
