// SPDX-License-Identifier: GPL-3.0-or-later
// Names, dates and the unscrambling on the bytes of one arbitrary record,
// in every date format and the languages that change them.
#include "data/NameFormat.h"
#include "data/PublisherFile.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kRecordSize = quorvel::publisher_layout::kRecordSize;
    static auto table = std::make_unique<quorvel::PublisherTable>();
    std::uint8_t* record = table->record(1).bytes();
    std::memset(record, 0, kRecordSize);
    std::memcpy(record, data, size < kRecordSize ? size : kRecordSize);
    table->recordCount = 2;

    static const quorvel::LanguageProfile languages[]
        = {quorvel::LanguageProfile::fromCode("french"), quorvel::LanguageProfile::fromCode("cz"),
           quorvel::LanguageProfile::fromCode("hun"), quorvel::LanguageProfile::fromCode("rus")};
    std::size_t total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& language : languages) {
            for (int format = 0; format <= 4; ++format) {
                total += quorvel::formatPublisherDate(*table, 1, quorvel::PublisherDate::Baptism, format, language)
                             .size();
                total
                    += quorvel::formatPublisherDate(*table, 1, quorvel::PublisherDate::Birth, format, language).size();
            }
            total += quorvel::composeName(*table, 1, pass == 0, language).size();
        }
        total += quorvel::hasBaptismDate(*table, 1);
        // Second pass: the same record as a scrambled load would restore it.
        quorvel::unscrambleText(-1, record);
    }

    char buffer[64] = {};
    std::memcpy(buffer, data, size < sizeof buffer - 1 ? size : sizeof buffer - 1);
    total += std::strlen(quorvel::trimTrailingBlanks(quorvel::trimLeadingBlanks(buffer)));
    return total == static_cast<std::size_t>(-1);
}
