// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ExtendedFile.h"

#include "app/RegularFile.h"
#include "data/ByteOrder.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace quorvel {
namespace {

namespace el = extended_layout;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openExtendedFile(const std::filesystem::path& directory)
{
    const std::filesystem::path path
        = directory.empty() ? std::filesystem::path(kExtendedFileName) : directory / kExtendedFileName;
    return FileHandle(openRegularFile(path));
}

constexpr int kScrambleBase = 37;

// Restores a scrambled text in place; the first zero, stored or restored, ends it.
void decodeField(std::uint8_t* field, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (field[i] == 0)
            return;
        field[i] = static_cast<std::uint8_t>(field[i] - (static_cast<int>(i) + kScrambleBase));
        if (field[i] == 0)
            return;
    }
}

// Letters follow the C library's locale, which start-up sets for the
// languages whose letters lie above 127.
bool holdsLetter(const std::uint8_t* field, std::size_t size)
{
    for (std::size_t i = 0; i < size && field[i] != 0; ++i)
        if (std::isalpha(field[i]))
            return true;
    return false;
}

// Reads record n into `work`; false when the record cannot be used.
bool readRecord(const ExtendedData& data, int n, std::uint16_t key, std::uint8_t* work)
{
    if (n <= 0 || n >= data.extendedRecordCount)
        return false;
    FileHandle file = openExtendedFile(data.directory);
    if (!file)
        return false;
    if (std::fseek(file.get(), static_cast<long>(n) * static_cast<long>(el::kRecordSize), SEEK_SET) != 0)
        return false;
    if (std::fread(work, 1, el::kRecordSize, file.get()) != el::kRecordSize)
        return false;
    return readU16LE(work + el::kOwnerKey) == key;
}

} // namespace

std::string_view ExtendedData::fullName() const { return fieldText(buffer.data() + el::kFullName, el::kFullNameSize); }

void loadExtendedCount(ExtendedData& data)
{
    data.extendedRecordCount = 0;
    FileHandle file = openExtendedFile(data.directory);
    if (!file)
        return;
    // Only complete records count; a larger file stops counting at the limit.
    std::uint8_t block[el::kRecordSize];
    int count = 0;
    while (count < el::kMaxRecords && std::fread(block, 1, el::kRecordSize, file.get()) == el::kRecordSize)
        ++count;
    data.extendedRecordCount = count;
}

int findExtendedRecord(ExtendedData& data, PublisherTable& table, int index)
{
    if (index < 1 || index >= table.recordCount || index >= kRecordCapacity)
        return 0;
    const PublisherRecord rec = table.record(index);
    const int n = rec.extendedRecordNumber();
    const std::uint16_t key = rec.publisherId();
    if (n > data.extendedRecordCount)
        rec.clearExtendedRecordNumber();
    if (rec.extendedRecordNumber() == 0)
        return 0; // no file access

    data.buffer.fill(0);
    std::array<std::uint8_t, el::kRecordSize> work{};
    if (!readRecord(data, n, key, work.data())) {
        // A link that failed once is not tried again during the run.
        rec.clearExtendedRecordNumber();
        return 0;
    }

    work[66] = 0;
    work[117] = 0;
    work[189] = 0;
    decodeField(work.data() + el::kFullName, el::kFullNameSize);
    decodeField(work.data() + el::kExtraText2, el::kExtraText2Size);
    decodeField(work.data() + el::kExtraText3, el::kExtraText3Size);
    data.buffer = work;

    int flags = 0;
    if (holdsLetter(data.buffer.data() + el::kFullName, el::kFullNameSize))
        flags |= ExtendedHasFullName;
    if (holdsLetter(data.buffer.data() + el::kExtraText2, el::kExtraText2Size))
        flags |= ExtendedHasText2;
    return flags;
}

} // namespace quorvel
