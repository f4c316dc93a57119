// SPDX-License-Identifier: GPL-3.0-or-later
// Remarks load on an arbitrary file against a few publishers whose keys
// come from the input.
#include "FuzzDirectory.h"

#include "data/PublisherFile.h"
#include "data/RemarksFile.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Up to 8 publishers, each keyed by 2 bytes after the first; a short input clamps the header,
    // so later publishers keep zero keys.
    const std::size_t publishers = size >= 1 ? data[0] % 9 : 0;
    std::size_t header = 1 + 2 * publishers;
    if (header > size)
        header = size;

    static auto table = std::make_unique<quorvel::PublisherTable>();
    // The whole table is zeroed so keys and remark links from the previous input vanish;
    // publishers occupy records 1 to publishers.
    std::memset(table->data(), 0, quorvel::kRecordCapacity * quorvel::publisher_layout::kRecordSize);
    table->recordCount = static_cast<int>(publishers) + 1;
    for (std::size_t i = 0; i < publishers && 1 + 2 * i + 2 <= header; ++i)
        std::memcpy(table->record(static_cast<int>(i) + 1).bytes() + quorvel::publisher_layout::kPublisherId,
                    data + 1 + 2 * i, 2);
    writeFuzzFile(quorvel::kRemarksFileName, data + header, size - header);

    static auto remarks = std::make_unique<quorvel::RemarkTable>();
    quorvel::loadRemarks(*remarks, *table, fuzzDirectory());
    // The loader must report a count from 1 to kLastRemarkCount.
    if (remarks->remarkCount < 1 || remarks->remarkCount > quorvel::remark_layout::kLastRemarkCount)
        __builtin_trap();
    std::size_t total = 0;
    for (int i = 1; i < table->recordCount; ++i)
        for (int m = 0; m < 12; ++m)
            for (int s = 0; s < 2; ++s) {
                // Each publisher has two remark slots per month; a slot of 0 links to no remark.
                const int n = table->record(i).remarkSlot(m, s);
                if (n != 0 && remarks->text(n).empty())
                    __builtin_trap(); // a link always leads to a non-empty remark
                total += remarks->text(n).size();
            }
    return total == static_cast<std::size_t>(-1);
}
