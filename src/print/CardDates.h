// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvel {

// The dates of a card, taken once from "today" when the window opens.
struct CardDates {
    int reportMonth = 0;       // 0 = January: the calendar month before today
    int reportYear = 0;        // two-digit year of the report month; only its parity is used
    int currentYear = 0;       // today's four-digit year
    int monthsElapsed = 0;     // months of the current service year up to the report month, 1..12
    int serviceYearNumber = 0; // the year in which the current service year ends

    // From today's calendar date (month 1 = January).
    static CardDates fromToday(int year, int month);
};

} // namespace quorvel
