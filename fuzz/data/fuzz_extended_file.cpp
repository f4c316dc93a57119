// SPDX-License-Identifier: GPL-3.0-or-later
// Extended data count and lookups on an arbitrary file, with links and keys
// taken from the input as well.
#include "FuzzDirectory.h"

#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Up to 8 publishers, 4 bytes each (key, link), from the front of the input.
    const std::size_t publishers = size >= 1 ? data[0] % 9 : 0;
    std::size_t header = 1 + 4 * publishers;
    if (header > size)
        header = size;

    static auto table = std::make_unique<quorvel::PublisherTable>();
    std::memset(table->data(), 0, quorvel::kRecordCapacity * quorvel::publisher_layout::kRecordSize);
    table->recordCount = static_cast<int>(publishers) + 1;
    for (std::size_t i = 0; i < publishers && 1 + 4 * i + 4 <= header; ++i) {
        std::uint8_t* r = table->record(static_cast<int>(i) + 1).bytes();
        std::memcpy(r + quorvel::publisher_layout::kPublisherId, data + 1 + 4 * i, 4);
    }
    writeFuzzFile(quorvel::kExtendedFileName, data + header, size - header);

    quorvel::ExtendedData extended;
    extended.directory = fuzzDirectory();
    quorvel::loadExtendedCount(extended);
    if (extended.extendedRecordCount < 0 || extended.extendedRecordCount > quorvel::extended_layout::kMaxRecords)
        __builtin_trap();
    std::size_t total = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = -1; i <= table->recordCount + 1; ++i) {
            const int flags = quorvel::findExtendedRecord(extended, *table, i);
            if (flags != 0)
                total += extended.fullName().size();
        }
    }
    return total == static_cast<std::size_t>(-1);
}
