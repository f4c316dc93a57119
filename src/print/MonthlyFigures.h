// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"
#include "data/PublisherRecord.h"
#include "data/RemarksFile.h"
#include "print/CardDates.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// The texts of the card body: year slots of the service-year rows, the
// figure and remarks cells, and the totals. Rows run 0 = September to
// 11 = August; months are 0 = January. Nothing here draws.

// The calendar year in which the shown service year ends.
int serviceYearEnd(const CardDates& dates, bool previousServiceYear);
// 0 or 1: the year slot of the month of row `row` in the shown service year.
int rowYearSlot(const CardDates& dates, bool previousServiceYear, int row);
// The calendar month of a row.
inline int rowMonth(int row) { return (8 + row) % 12; }

// Figure of a kind; kind 4 (Bible studies) without its quarter-hour bits.
std::uint16_t figureValue(const PublisherRecord& record, int kind, int month, int slot);
// The top 4 bits of the kind-4 word: quarter hours of the month's hours.
int quarterHours(const PublisherRecord& record, int month, int slot);
// "", "¼", "½", "¾" (string 140 + q), with a "0" in front when a leading
// zero is allowed and the build's switch (string 144) reads "1".
std::string fractionText(int quarters, bool allowLeadingZero);
// Low two bits of the pioneer status: 0 none, 1 auxiliary, 2 regular.
int pioneerMonthStatus(const PublisherRecord& record, int month, int slot);
// Remark of a month and slot as display text; empty when there is none.
std::string monthRemark(const PublisherRecord& record, const RemarkTable* remarks, int month, int slot,
                        const LanguageProfile& language);

// Text of a figure cell; no value when the cell is not drawn (a month row
// never shows a "0" of its own).
std::optional<std::string> figureCellText(const PublisherRecord& record, int kind, int month, int slot);
// "PioAux " for an auxiliary pioneer month, then the remark; may be empty.
std::string remarksCellText(const PublisherRecord& record, const RemarkTable* remarks, int month, int slot,
                            const LanguageProfile& language);

// Totals of the row below August, with the quarter-hour carry of the hours.
std::string serviceYearTotal(const PublisherRecord& record, const CardDates& dates, int kind, int monthCount);
std::string previousYearTotal(const PublisherRecord& record, const CardDates& dates, int kind);

} // namespace quorvel
