// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "layout/CardLayout.h"
#include "print/CardDates.h"

#include <array>
#include <string>

namespace quorvel {

// Everything one card needs, snapshotted from the window (or filled by the
// exporter): the renderers are functions of (surface, CardData) only.
struct CardData {
    const PublisherTable* table = nullptr; // never null when a card is drawn
    const RemarkTable* remarks = nullptr;  // may be null: no remarks
    int selectedRecord = 0;

    CardLayout layout;
    std::string topMargin = "0.00";
    std::string leftMargin = "0.20";
    CardDates dates;
    LanguageProfile language;
    int cardVersion = 0;
    int dateFormat = 0;

    bool fullCard = false;            // 1032: print the complete card
    bool previousServiceYear = false; // 1027
    bool printHeader = true;          // 1030
    bool printSexMark = false;        // 1031
    std::array<bool, 12> monthOn{};   // 1015 .. 1026, row 0 = September
    bool totalsOn = false;            // 1028
    bool lastNameFirst = false;       // 1007: the name order of the print job's blank-name test

    std::string displayName; // UTF-8: the name the header preview settled
    std::string mobileText;  // UTF-8
};

} // namespace quorvel
