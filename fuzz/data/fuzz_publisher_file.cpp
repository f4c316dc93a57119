// SPDX-License-Identifier: GPL-3.0-or-later
// Publisher file and group file load on arbitrary bytes, then every text
// operation over the loaded records.
#include "FuzzDirectory.h"

#include "data/NameFormat.h"
#include "data/PublisherFile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first two bytes choose how much of the rest is the group file.
    std::size_t groupSize = 0;
    if (size >= 2) {
        groupSize = (data[0] | (data[1] << 8)) % 2048;
        data += 2;
        size -= 2;
    }
    if (groupSize > size)
        groupSize = size;
    writeFuzzFile(quorvel::kPublisherFileName, data + groupSize, size - groupSize);
    if (groupSize > 0)
        writeFuzzFile(quorvel::kGroupFileName, data, groupSize);
    else
        removeFuzzFile(quorvel::kGroupFileName);

    static auto table = std::make_unique<quorvel::PublisherTable>();
    quorvel::GroupFile groups;
    quorvel::loadPublisherData(*table, groups, fuzzDirectory());
    if (table->recordCount < 1 || table->recordCount > quorvel::kRecordCapacity)
        __builtin_trap();

    const auto language = quorvel::LanguageProfile::fromCode("french");
    std::size_t total = 0;
    for (int i = 0; i <= table->recordCount; ++i) {
        total += quorvel::composeName(*table, i, i % 2 == 0, language).size();
        total += quorvel::formatPublisherDate(*table, i, quorvel::PublisherDate::Birth, i % 5, language).size();
        total += quorvel::hasBaptismDate(*table, i);
    }
    for (int g = -1; g <= 20; ++g)
        total += groups.groupName(g).size();
    return total == static_cast<std::size_t>(-1);
}
