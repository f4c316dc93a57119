// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvel {

// Byte image of one record of the publisher file (and of its header record).
namespace publisher_layout {
constexpr std::size_t kRecordSize = 816;

// Header record (record 0)
constexpr std::size_t kDataPassword = 2;
constexpr std::size_t kDataPasswordSize = 21;
constexpr std::size_t kPlainTextMarker = 23;

// Publisher records
constexpr std::size_t kFirstName = 2;
constexpr std::size_t kFirstNameSize = 21;
constexpr std::size_t kLastName = 23;
constexpr std::size_t kLastNameSize = 21;
constexpr std::size_t kAddress = 44;
constexpr std::size_t kAddressSize = 63;
constexpr std::size_t kHomePhone = 107;
constexpr std::size_t kMobilePhone = 122;
constexpr std::size_t kSpareText = 137;
constexpr std::size_t kPhoneSize = 15;
constexpr std::size_t kBaptismDate = 152;
constexpr std::size_t kBirthDate = 161;
constexpr std::size_t kDateSize = 9;
constexpr std::size_t kAnointedMark = 180;
constexpr std::size_t kGroupNumber = 181;
constexpr std::size_t kPublisherId = 182;
constexpr std::size_t kExtendedRecordNumber = 184;
constexpr std::size_t kHiddenFlag = 200;
constexpr std::size_t kPioneerStatus = 202; // 12 months x 3 slots, 202 + 3m + s
constexpr std::size_t kPersonFlags = 239;
constexpr std::size_t kFigures = 240;     // 5 kinds x 12 months x 3 slots of u16, 240 + 72f + 6m + 2s
constexpr std::size_t kRemarkSlots = 600; // 12 months x 3 slots of u16, 600 + 6m + 2s
} // namespace publisher_layout

enum FigureKind : int {
    Placements = 0,
    VideoShowings = 1,
    Hours = 2,
    ReturnVisits = 3,
    BibleStudies = 4, // low 12 bits; the top 4 bits hold the quarter hours of the month
};

// Text of a fixed-size field: the bytes before the first zero byte, never
// past the end of the field. Still in the data's 8-bit code page.
inline std::string_view fieldText(const std::uint8_t* field, std::size_t size)
{
    const void* nul = std::memchr(field, 0, size);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field) : size;
    return {reinterpret_cast<const char*>(field), length};
}

// A view over the 816 bytes of one record in the publisher table. Reading
// accessors return raw field bytes (code page text); decoding for display
// happens at the edge (see CodePage.h). Month m is 0 = January, slot s is the
// year slot 0 or 1 (calendar year of the month modulo 2); out-of-range month
// or slot values are clamped so that no read leaves the record.
class PublisherRecord {
public:
    explicit PublisherRecord(std::uint8_t* bytes) : m_bytes(bytes) {}

    std::uint8_t* bytes() const { return m_bytes; }

    std::string_view firstName() const { return text(publisher_layout::kFirstName, publisher_layout::kFirstNameSize); }
    std::string_view lastName() const { return text(publisher_layout::kLastName, publisher_layout::kLastNameSize); }
    std::string_view address() const { return text(publisher_layout::kAddress, publisher_layout::kAddressSize); }
    std::string_view homePhone() const { return text(publisher_layout::kHomePhone, publisher_layout::kPhoneSize); }
    std::string_view mobilePhone() const { return text(publisher_layout::kMobilePhone, publisher_layout::kPhoneSize); }
    // The raw 9-byte date fields (MMDDYYYY then a zero byte).
    const std::uint8_t* baptismDateField() const { return m_bytes + publisher_layout::kBaptismDate; }
    const std::uint8_t* birthDateField() const { return m_bytes + publisher_layout::kBirthDate; }

    // Header record only.
    std::string_view dataPassword() const
    {
        return text(publisher_layout::kDataPassword, publisher_layout::kDataPasswordSize);
    }
    std::uint8_t plainTextMarker() const { return m_bytes[publisher_layout::kPlainTextMarker]; }

    bool isAnointed() const { return m_bytes[publisher_layout::kAnointedMark] == 'A'; }
    std::int8_t groupNumber() const { return static_cast<std::int8_t>(m_bytes[publisher_layout::kGroupNumber]); }
    std::uint16_t publisherId() const { return readU16LE(m_bytes + publisher_layout::kPublisherId); }
    std::uint16_t extendedRecordNumber() const { return readU16LE(m_bytes + publisher_layout::kExtendedRecordNumber); }
    void clearExtendedRecordNumber() const { writeU16LE(m_bytes + publisher_layout::kExtendedRecordNumber, 0); }
    bool isHidden() const { return m_bytes[publisher_layout::kHiddenFlag] != 0; }

    std::uint8_t personFlags() const { return m_bytes[publisher_layout::kPersonFlags]; }
    int appointment() const { return personFlags() & 0x03; } // 1 ministerial servant, 2 elder
    bool isMale() const { return (personFlags() & 0x20) != 0; }
    bool isFemale() const { return (personFlags() & 0x40) != 0; }

    // Low two bits: 0 publisher, 1 auxiliary pioneer, 2 regular pioneer, 3 another pioneer kind.
    int pioneerStatus(int month, int slot) const
    {
        return m_bytes[publisher_layout::kPioneerStatus + 3 * clampMonth(month) + clampSlot(slot)] & 0x03;
    }

    // The stored 16-bit word of a figure, unmasked.
    std::uint16_t figureWord(int kind, int month, int slot) const
    {
        const int k = kind < 0 ? 0 : (kind > 4 ? 4 : kind);
        return readU16LE(m_bytes + publisher_layout::kFigures + 72 * k + 6 * clampMonth(month) + 2 * clampSlot(slot));
    }

    std::uint16_t remarkSlot(int month, int slot) const
    {
        return readU16LE(m_bytes + publisher_layout::kRemarkSlots + 6 * clampMonth(month) + 2 * clampSlot(slot));
    }
    void setRemarkSlot(int month, int slot, std::uint16_t number) const
    {
        writeU16LE(m_bytes + publisher_layout::kRemarkSlots + 6 * clampMonth(month) + 2 * clampSlot(slot), number);
    }

private:
    static int clampMonth(int m) { return m < 0 ? 0 : (m > 11 ? 11 : m); }
    static int clampSlot(int s) { return s < 0 ? 0 : (s > 2 ? 2 : s); }
    std::string_view text(std::size_t offset, std::size_t size) const { return fieldText(m_bytes + offset, size); }

    std::uint8_t* m_bytes;
};

} // namespace quorvel
