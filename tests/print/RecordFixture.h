// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ByteOrder.h"
#include "data/PublisherRecord.h"

#include <array>
#include <cstdint>

namespace quorvel::test {

// One publisher record image, filled field by field, for the rules that
// read monthly data. Months are 0 = January, slots 0 or 1.
struct RecordBytes {
    // Zero-filled, so any field not set reads as 0.
    std::array<std::uint8_t, publisher_layout::kRecordSize> bytes{};

    PublisherRecord record() { return PublisherRecord(bytes.data()); }

    // Each kind takes 72 bytes, 12 months of 6 bytes with 2 per slot, stored little-endian; kind
    // 2, month 3, slot 1 lands at kFigures + 144 + 18 + 2 = kFigures + 164.
    void setWord(int kind, int month, int slot, std::uint16_t word)
    {
        writeU16LE(bytes.data() + publisher_layout::kFigures + 72 * kind + 6 * month + 2 * slot, word);
    }
    std::uint16_t word(int kind, int month, int slot) const
    {
        return readU16LE(bytes.data() + publisher_layout::kFigures + 72 * kind + 6 * month + 2 * slot);
    }
    // Hours go to kind 2, while the quarters take the top four bits of the kind-4 word, whose low
    // twelve bits hold the studies and are kept.
    void setHours(int month, int slot, int hours, int quarters)
    {
        setWord(2, month, slot, static_cast<std::uint16_t>(hours));
        const std::uint16_t studies = word(4, month, slot) & 0x0FFF;
        setWord(4, month, slot, static_cast<std::uint16_t>(studies | (quarters << 12)));
    }
    void setStudies(int month, int slot, int studies)
    {
        // Keeps the quarter bits set by setHours, so either setter may run first.
        const std::uint16_t quarters = word(4, month, slot) & 0xF000;
        setWord(4, month, slot, static_cast<std::uint16_t>(quarters | studies));
    }
    void setPioneer(int month, int slot, std::uint8_t status)
    {
        // Pioneer status takes one byte per slot, 3 bytes per month.
        bytes[publisher_layout::kPioneerStatus + 3 * month + slot] = status;
    }
    void setRemark(int month, int slot, std::uint16_t number)
    {
        // Remark numbers take one little-endian word per slot, 6 bytes per month.
        writeU16LE(bytes.data() + publisher_layout::kRemarkSlots + 6 * month + 2 * slot, number);
    }
};

} // namespace quorvel::test
