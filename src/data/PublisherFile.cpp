// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PublisherFile.h"

#include "app/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quorvel {
namespace {

using publisher_layout::kRecordSize;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openForReading(const std::filesystem::path& directory, const char* name)
{
    const std::filesystem::path path = directory.empty() ? std::filesystem::path(name) : directory / name;
    return FileHandle(openRegularFile(path));
}

// The scrambling shifts each byte by its position plus this base.
constexpr int kScrambleBase = 37;
// Bytes of this value in the names (and the start of the address) were left
// alone by the records program, so they are left alone here too.
constexpr std::uint8_t kKeptByte = 175;

// Field ends the records program relies on; forced to zero before restoring.
constexpr std::size_t kForcedTerminators[] = {22, 43, 106, 121, 160, 169};

// Number of bytes before the first zero from `offset`, never past the record.
std::size_t lengthToZero(const std::uint8_t* record, std::size_t offset)
{
    std::size_t length = 0;
    while (offset + length < kRecordSize && record[offset + length] != 0)
        ++length;
    return length;
}

std::uint8_t shifted(std::uint8_t byte, int multiplier, std::size_t i)
{
    return static_cast<std::uint8_t>(byte + multiplier * (static_cast<int>(i) + kScrambleBase));
}

// keepBelow: positions below it keep a stored 175 unchanged.
void restoreField(std::uint8_t* record, std::size_t offset, int multiplier, std::size_t keepBelow)
{
    const std::size_t length = lengthToZero(record, offset); // fixed before anything changes
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t& b = record[offset + i];
        if (i < keepBelow && b == kKeptByte)
            continue;
        b = shifted(b, multiplier, i);
    }
}

constexpr char kGroupKey[] = "Mild Ocean";
constexpr std::size_t kGroupKeyLength = sizeof kGroupKey - 1;

// Offsets and sizes of the five texts of group i.
struct GroupTextField {
    std::size_t first;
    std::size_t size;
};
constexpr GroupTextField kGroupTextFields[] = {{1, 24}, {481, 24}, {961, 24}, {1441, 12}, {1681, 9}};

} // namespace

PublisherTable::PublisherTable() : m_bytes(static_cast<std::size_t>(kRecordCapacity) * kRecordSize, 0) {}

PublisherRecord PublisherTable::record(int index)
{
    if (index < 0 || index >= kRecordCapacity)
        index = 0;
    return PublisherRecord(m_bytes.data() + static_cast<std::size_t>(index) * kRecordSize);
}

PublisherRecord PublisherTable::record(int index) const
{
    // The view is read through const accessors by const callers; the bytes
    // themselves belong to this table.
    return const_cast<PublisherTable*>(this)->record(index);
}

void PublisherTable::swapRecords(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= kRecordCapacity || b >= kRecordCapacity)
        return;
    std::swap_ranges(m_bytes.begin() + static_cast<std::ptrdiff_t>(a * kRecordSize),
                     m_bytes.begin() + static_cast<std::ptrdiff_t>((a + 1) * kRecordSize),
                     m_bytes.begin() + static_cast<std::ptrdiff_t>(b * kRecordSize));
}

std::string_view GroupFile::groupName(int i) const
{
    if (i < 0 || i >= group_layout::kMaxGroups)
        return {};
    return fieldText(bytes.data() + 1 + 24 * static_cast<std::size_t>(i), 24);
}

void unscrambleText(int multiplier, std::uint8_t* record)
{
    for (std::size_t at : kForcedTerminators)
        record[at] = 0;

    restoreField(record, publisher_layout::kFirstName, multiplier, kRecordSize);
    restoreField(record, publisher_layout::kLastName, multiplier, kRecordSize);
    // The records program protected 175 only in the first 30 address bytes.
    restoreField(record, publisher_layout::kAddress, multiplier, 30);
    for (std::size_t offset :
         {publisher_layout::kHomePhone, publisher_layout::kMobilePhone, publisher_layout::kSpareText,
          publisher_layout::kBaptismDate, publisher_layout::kBirthDate})
        restoreField(record, offset, multiplier, 0);
}

void unscrambleGroupText(std::uint8_t* field, std::size_t size)
{
    for (std::size_t i = 0; i < size && field[i] != 0; ++i) {
        const auto key = static_cast<std::uint8_t>(kGroupKey[i % kGroupKeyLength]);
        // A byte equal to the key was stored as is, so that no zero arises.
        if (field[i] != key)
            field[i] ^= key;
    }
}

void loadPublisherData(PublisherTable& table, GroupFile& groups, const std::filesystem::path& directory)
{
    std::memset(table.data(), 0, static_cast<std::size_t>(kRecordCapacity) * kRecordSize);
    table.recordCount = 0;
    groups.bytes.fill(0);

    if (FileHandle file = openForReading(directory, kPublisherFileName)) {
        // Only complete records count. Records beyond the table are ignored;
        // a trailing partial record is kept after the counted ones when it fits.
        int complete = 0;
        while (complete < kRecordCapacity) {
            std::uint8_t* slot = table.data() + static_cast<std::size_t>(complete) * kRecordSize;
            const std::size_t got = std::fread(slot, 1, kRecordSize, file.get());
            if (got < kRecordSize)
                break;
            ++complete;
        }
        table.recordCount = complete;
    }

    if (table.recordCount > 0 && table.header().plainTextMarker() != 'A') {
        for (int i = 0; i < table.recordCount; ++i)
            unscrambleText(-1, table.record(i).bytes());
    }

    if (FileHandle file = openForReading(directory, kGroupFileName)) {
        // A short file leaves the rest of the image zero.
        std::fread(groups.bytes.data(), 1, groups.bytes.size(), file.get());
        const int count = groups.groupCount();
        for (int i = 0; i < count && i < group_layout::kMaxGroups; ++i) {
            for (const GroupTextField& f : kGroupTextFields)
                unscrambleGroupText(groups.bytes.data() + f.first + f.size * static_cast<std::size_t>(i), f.size);
        }
    }

    if (table.recordCount == 0) {
        // No usable publisher file: an empty plain header without password.
        std::uint8_t* header = table.record(0).bytes();
        std::memset(header, 0, kRecordSize);
        header[publisher_layout::kPlainTextMarker] = 'A';
        header[publisher_layout::kPlainTextMarker + 1] = 0;
        header[publisher_layout::kDataPassword] = ' ';
        header[publisher_layout::kDataPassword + 1] = 0;
        groups.setGroupCount(0);
        table.recordCount = 1;
    }
}

} // namespace quorvel
