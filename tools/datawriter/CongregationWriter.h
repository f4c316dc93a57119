// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ExtendedFile.h"
#include "data/PublisherRecord.h"
#include "data/RemarksFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::datawriter {

// One publisher as the records program would store it. Texts are bytes in
// the data's code page (CP1252 for the French build); use encodeText to put
// accented UTF-8 names in.
struct PublisherSpec {
    std::string firstName, lastName, address, homePhone, mobilePhone;
    std::string baptismDate; // "MMDDYYYY" or empty
    std::string birthDate;   // "MMDDYYYY" or empty
    bool anointed = false;
    std::int8_t groupNumber = 0;
    std::uint16_t publisherId = 0;
    std::uint16_t extendedRecordNumber = 0;
    bool hidden = false;
    std::uint8_t personFlags = 0;                                // bits 0-1 appointment, 0x20 male, 0x40 female
    std::array<std::array<std::uint8_t, 3>, 12> pioneerStatus{}; // [month][slot]
    std::array<std::array<std::array<std::uint16_t, 3>, 12>, 5> figures{}; // [kind][month][slot], raw words

    // Helpers for the figures: hours with quarter hours go into kinds 2 and 4.
    void setFigure(int kind, int month, int slot, std::uint16_t value);
    void setHours(int month, int slot, int wholeHours, int quarters);
    void setBibleStudies(int month, int slot, int studies); // keeps the quarters
};

struct ExtendedSpec {
    int recordNumber = 0; // position in the file, 1 and up
    std::uint16_t ownerKey = 0;
    std::string fullName, extraText2, extraText3; // plain bytes, scrambled on write
};

struct RemarkSpec {
    std::string text; // at most 43 bytes are kept by the reader
    int month = 0;    // 1 = January .. 12
    int year = 0;     // only its parity matters
    std::uint16_t publisherKey = 0;
};

// Builds the bytes of the four congregation files and writes them. Texts
// that do not fit their field, or that the scrambling cannot carry, throw
// std::invalid_argument; a file that cannot be written throws std::runtime_error.
struct Congregation {
    std::optional<std::string> password; // none: the header holds " "
    bool scrambled = true;               // false: the header's plain-text marker is 'A'
    std::vector<PublisherSpec> publishers;
    std::int8_t groupCount = 0;
    std::vector<std::string> groupNames; // plain; XOR-scrambled on write
    std::vector<ExtendedSpec> extended;
    std::vector<RemarkSpec> remarks;

    std::vector<std::uint8_t> publisherFileBytes() const;
    std::vector<std::uint8_t> groupFileBytes() const;
    std::vector<std::uint8_t> extendedFileBytes() const; // empty when there are no extended records
    std::vector<std::uint8_t> remarksFileBytes() const;  // entry 0 first

    // Writes tdat9.bin, bkstudy.dat, xten7.dat and remark9.dat into `directory`.
    void writeTo(const std::filesystem::path& directory) const;
};

// The scrambling of the records program: the inverse of the readers'.
void scrambleRecordText(std::uint8_t* record); // publisher/header record fields
void scrambleGroupText(std::uint8_t* field, std::size_t size);
void scrambleExtendedText(std::uint8_t* field, std::size_t size);

// True when a plain text can be stored scrambled in the publisher record
// field at fieldOffset and read back unchanged (it fits, and no byte would be
// stored as a zero byte or as a 175 that the reader leaves alone).
bool fitsScrambled(std::string_view text, std::size_t fieldOffset);

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace quorvel::datawriter
