// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/RemarksFile.h"

#include "app/RegularFile.h"
#include "data/ByteOrder.h"
#include "data/NameFormat.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace quorvel {
namespace {

namespace rl = remark_layout;

// Entries read after the unused first one, kept or skipped. Skipped
// entries (deleted remarks, other years' blanks) do not fill the table, so
// without a bound a file that never ends (a link to /dev/zero) or a huge
// sparse one would be read for ever. Remark numbers are 16-bit in the
// records program, so no file it writes holds more entries than this.
constexpr int kMaxEntriesRead = 65535;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The record of each publisher key, the first record where keys repeat:
// the remarks file of a full table holds thousands of remarks, too many to
// search the table for each.
std::unordered_map<std::uint16_t, int> publisherIndexByKey(const PublisherTable& table)
{
    std::unordered_map<std::uint16_t, int> byKey;
    const int count = table.recordCount < kRecordCapacity ? table.recordCount : kRecordCapacity;
    byKey.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 1; i < count; ++i)
        byKey.emplace(table.record(i).publisherId(), i);
    return byKey;
}

} // namespace

RemarkTable::RemarkTable() : entries(rl::kTableSize, RemarkEntry{}) {}

std::string_view RemarkTable::text(int n) const
{
    if (n <= 0 || n >= remarkCount || n >= static_cast<int>(entries.size()))
        return {};
    return fieldText(entries[static_cast<std::size_t>(n)].data(), rl::kTextSize);
}

void loadRemarks(RemarkTable& remarks, PublisherTable& table, const std::filesystem::path& directory)
{
    // Remark numbers stored in the publisher file mean nothing to this
    // program: the links are rebuilt from the remarks file alone.
    const int count = table.recordCount < kRecordCapacity ? table.recordCount : kRecordCapacity;
    for (int i = 1; i < count; ++i)
        std::memset(table.record(i).bytes() + publisher_layout::kRemarkSlots, 0, 72);

    remarks.entries.assign(rl::kTableSize, RemarkEntry{});
    remarks.remarkCount = 1;

    const std::filesystem::path path
        = directory.empty() ? std::filesystem::path(kRemarksFileName) : directory / kRemarksFileName;
    FileHandle file(openRegularFile(path));
    if (!file)
        return;

    RemarkEntry entry{};
    if (std::fread(entry.data(), 1, entry.size(), file.get()) != entry.size())
        return; // not even the unused first entry

    const std::unordered_map<std::uint16_t, int> byKey = publisherIndexByKey(table);
    bool atEnd = false;
    for (int read = 0; !atEnd && read < kMaxEntriesRead && remarks.remarkCount < rl::kLastRemarkCount; ++read) {
        entry.fill(0);
        // A short read is the last one; its missing bytes stay zero.
        atEnd = std::fread(entry.data(), 1, entry.size(), file.get()) != entry.size();

        const int month = entry[rl::kMonth];
        const std::uint16_t key = readU16LE(entry.data() + rl::kPublisherKey);
        if (month == 0 || month > 12 || key < rl::kLowestKey)
            continue;

        entry[rl::kTextSize] = 0;
        char* text = reinterpret_cast<char*>(entry.data());
        trimTrailingBlanks(trimLeadingBlanks(text));
        if (text[0] == 0)
            continue;

        const auto found = byKey.find(key);
        if (found == byKey.end())
            continue;
        const int index = found->second;

        remarks.entries[static_cast<std::size_t>(remarks.remarkCount)] = entry;
        table.record(index).setRemarkSlot(month - 1, entry[rl::kYear] % 2,
                                          static_cast<std::uint16_t>(remarks.remarkCount));
        ++remarks.remarkCount;
    }
}

} // namespace quorvel
