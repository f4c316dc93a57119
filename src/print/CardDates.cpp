// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardDates.h"

namespace quorvel {

CardDates CardDates::fromToday(int year, int month)
{
    CardDates d;
    const bool january = month <= 1;
    d.reportMonth = january ? 11 : month - 2;
    d.currentYear = year;
    // Held as a byte, like the year slot it feeds: January 2000 gives 255 (odd, like 1999).
    d.reportYear = (((year - 2000) % 256 + 256) % 256 - (january ? 1 : 0)) & 0xFF;
    d.monthsElapsed = d.reportMonth > 7 ? d.reportMonth - 7 : d.reportMonth + 5;
    d.serviceYearNumber = (d.reportMonth <= 7 || d.reportMonth == 11) ? year : year + 1;
    return d;
}

} // namespace quorvel
