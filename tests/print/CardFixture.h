// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordFixture.h"

#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "layout/CardLayout.h"
#include "print/CardData.h"

#include <cstring>
#include <string_view>

namespace quorvel::test {

// One publisher in a table, the French profile, version 0 defaults and
// fixed card dates, ready to be drawn at 600 units per inch. Margins are
// left 0.20 (120 units) and top 0.00.
struct CardFixture {
    PublisherTable table;
    RemarkTable remarks;
    CardData card;
    RecordBytes r; // the record's bytes; put() copies them into the table

    explicit CardFixture(int todayYear = 2024, int todayMonth = 12)
    {
        table.recordCount = 2;
        setText(publisher_layout::kFirstName, "Jean");
        setText(publisher_layout::kLastName, "Dupont");
        setText(publisher_layout::kAddress, "12 rue des Lilas");
        setText(publisher_layout::kHomePhone, "0102030405");
        setText(publisher_layout::kMobilePhone, "0611223344");
        setText(publisher_layout::kBaptismDate, "06151990");
        setText(publisher_layout::kBirthDate, "03021970");
        put();
        card.table = &table;
        card.remarks = &remarks;
        card.selectedRecord = 1;
        loadLayoutDefaults(card.layout, 0);
        card.topMargin = "0.00";
        card.leftMargin = "0.20";
        card.dates = CardDates::fromToday(todayYear, todayMonth);
        card.language = LanguageProfile::fromCode("french");
        card.displayName = "Dupont, Jean";
        card.mobileText = "0611223344";
        card.monthOn.fill(true);
        card.totalsOn = true;
    }

    void setText(std::size_t offset, std::string_view text)
    {
        std::memcpy(r.bytes.data() + offset, text.data(), text.size());
        r.bytes[offset + text.size()] = 0;
    }
    void setByte(std::size_t offset, std::uint8_t value) { r.bytes[offset] = value; }
    void put() { std::memcpy(table.record(1).bytes(), r.bytes.data(), r.bytes.size()); }
};

} // namespace quorvel::test
