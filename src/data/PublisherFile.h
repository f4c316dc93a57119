// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/PublisherRecord.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quorvel {

constexpr int kRecordCapacity = 910;
constexpr const char* kPublisherFileName = "tdat9.bin";
constexpr const char* kGroupFileName = "bkstudy.dat";

// The publisher table: a zeroed block of kRecordCapacity records holding the
// byte images of the publisher file. Record 0 is the header; publishers are
// 1 .. recordCount - 1. Index 0 also stands for "no publisher".
class PublisherTable {
public:
    PublisherTable();

    int recordCount = 0;

    // Any index is accepted; one outside the table is mapped to record 0, so
    // a caller can never read outside the block.
    PublisherRecord record(int index);
    PublisherRecord record(int index) const;
    PublisherRecord header() const { return record(0); }

    void swapRecords(int a, int b);

    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

namespace group_layout {
constexpr std::size_t kFileSize = 1881;
constexpr std::size_t kGroupCount = 0;
constexpr int kMaxGroups = 20;
} // namespace group_layout

// The group file, read into a fixed 1881-byte image.
struct GroupFile {
    std::array<std::uint8_t, group_layout::kFileSize> bytes{};

    std::int8_t groupCount() const { return static_cast<std::int8_t>(bytes[group_layout::kGroupCount]); }
    void setGroupCount(std::int8_t count) { bytes[group_layout::kGroupCount] = static_cast<std::uint8_t>(count); }
    std::string_view groupName(int i) const; // restored text, still in the code page
};

// Shifts every byte of a scrambled publisher or header record back into
// plain text, in place. Only multiplier -1 is used when reading.
void unscrambleText(int multiplier, std::uint8_t* record);
// Restores one group text field of the given size in place (XOR with the key).
void unscrambleGroupText(std::uint8_t* field, std::size_t size);

// Reads the publisher file and the group file from a data directory (empty
// path: the current working directory). Never writes them; any missing or
// odd file gives an empty, valid table (a plain header with no password).
void loadPublisherData(PublisherTable& table, GroupFile& groups, const std::filesystem::path& directory = {});

} // namespace quorvel
