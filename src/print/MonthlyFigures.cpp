// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/MonthlyFigures.h"

#include "app/StringTable.h"
#include "data/CodePage.h"

namespace quorvel {
namespace {

int parity(int year) { return ((year % 2) + 2) % 2; }

// Moves one month back in a walk over the year slots: stepping from
// January back to December enters the other calendar year.
void stepBack(int& month, int& slot)
{
    // January (0) wraps to December (11) and the slot flips, so a walk that starts in slot 1 reads
    // the other calendar year once it passes January.
    if (month == 0) {
        month = 11;
        slot ^= 1;
    } else {
        --month;
    }
}

// Running total of a kind over several months; carry holds quarter hours not yet folded into whole
// hours, and stays between 0 and 3 after each addMonth.
struct Walk {
    long sum = 0;
    int carry = 0;
};

// Adds one month's figure; for hours, the quarters from the Bible-studies word are added to the
// carry, and each full four of them becomes one hour in the sum.
void addMonth(Walk& walk, const PublisherRecord& record, int kind, int month, int slot)
{
    walk.sum += figureValue(record, kind, month, slot);
    if (kind == Hours) {
        walk.carry += quarterHours(record, month, slot);
        // Valid data never has more than three quarters in a month, but an
        // odd record must not lose hours: fold every whole hour out.
        while (walk.carry > 3) {
            walk.carry -= 4;
            walk.sum += 1;
        }
    }
}

// The carry is at most 3 here, so fractionText only sees 1 to 3, with no leading zero even when
// the sum is 0.
std::string totalText(const Walk& walk, int kind)
{
    std::string text = std::to_string(walk.sum);
    if (kind == Hours && walk.carry != 0)
        text += fractionText(walk.carry, false);
    return text;
}

} // namespace

int serviceYearEnd(const CardDates& dates, bool previousServiceYear)
{
    return previousServiceYear ? dates.serviceYearNumber - 1 : dates.serviceYearNumber;
}

// Rows 0 to 3 are September to December, which fall in the calendar year before the service year
// ends; with an end year of 7, row 2 gives parity(6) = 0 and row 5 gives parity(7) = 1.
int rowYearSlot(const CardDates& dates, bool previousServiceYear, int row)
{
    const int end = serviceYearEnd(dates, previousServiceYear);
    return parity(row < 4 ? end - 1 : end);
}

std::uint16_t figureValue(const PublisherRecord& record, int kind, int month, int slot)
{
    const std::uint16_t word = record.figureWord(kind, month, slot);
    // The Bible-studies word shares its bits: the low 12 hold the count, the top 4 hold the
    // quarter hours read by quarterHours; a word of 0x3005 gives 5 studies and 3 quarters.
    return kind == BibleStudies ? static_cast<std::uint16_t>(word & 0x0FFF) : word;
}

int quarterHours(const PublisherRecord& record, int month, int slot)
{
    return record.figureWord(BibleStudies, month, slot) >> 12;
}

std::string fractionText(int quarters, bool allowLeadingZero)
{
    // Zero or an out-of-range count gives no text, so callers may pass any carry without testing
    // it first.
    if (quarters < 1 || quarters > 3)
        return {};
    std::string text;
    if (allowLeadingZero && loadString(LeadingZeroSwitch) == "1")
        text = "0";
    text += loadString(QuarterFractionBase + quarters);
    return text;
}

int pioneerMonthStatus(const PublisherRecord& record, int month, int slot)
{
    return record.pioneerStatus(month, slot) & 0x03;
}

std::string monthRemark(const PublisherRecord& record, const RemarkTable* remarks, int month, int slot,
                        const LanguageProfile& language)
{
    if (!remarks)
        return {};
    const int n = record.remarkSlot(month, slot);
    // Slot 0 means no remark, and any slot at or past remarkCount is refused, so text() only gets
    // an index inside the table.
    if (n <= 0 || n >= remarks->remarkCount)
        return {};
    return decodeText(remarks->text(n), language.codePage());
}

std::optional<std::string> figureCellText(const PublisherRecord& record, int kind, int month, int slot)
{
    const int value = figureValue(record, kind, month, slot);
    const int quarters = kind == Hours ? quarterHours(record, month, slot) : 0;
    // Only hours can have quarters, so a zero figure of any other kind is not drawn.
    if (value == 0 && quarters == 0)
        return std::nullopt;
    if (quarters == 0)
        return std::to_string(value);
    // Whole hours hidden in an odd quarter count are carried like the totals do.
    const int hours = value + quarters / 4;
    const int rest = quarters % 4;
    if (rest == 0)
        return std::to_string(hours);
    if (hours >= 1)
        return std::to_string(hours) + fractionText(rest, false);
    // With no whole hour the fraction stands alone, and only this case may take the leading "0".
    return fractionText(rest, true);
}

std::string remarksCellText(const PublisherRecord& record, const RemarkTable* remarks, int month, int slot,
                            const LanguageProfile& language)
{
    std::string text;
    // Only status 1 adds the string and its space; the remark, if any, follows it.
    if (pioneerMonthStatus(record, month, slot) == 1) {
        text = loadString(AuxiliaryPioneerRemark);
        text += ' ';
    }
    text += monthRemark(record, remarks, month, slot, language);
    return text;
}

std::string serviceYearTotal(const PublisherRecord& record, const CardDates& dates, int kind, int monthCount)
{
    Walk walk;
    // The walk starts at the report month in its year's slot and goes back monthCount months,
    // changing slot when it steps back past January.
    int month = dates.reportMonth;
    int slot = parity(dates.reportYear);
    for (int i = 0; i < monthCount; ++i) {
        addMonth(walk, record, kind, month, slot);
        stepBack(month, slot);
    }
    return totalText(walk, kind);
}

std::string previousYearTotal(const PublisherRecord& record, const CardDates& dates, int kind)
{
    Walk walk;
    int month = 7; // August
    // The previous service year ends in August: when the report month is January to August that
    // August is in the year before, whose parity equals that of reportYear + 1; from September to
    // December it is August of reportYear itself.
    int slot = dates.reportMonth < 8 ? parity(dates.reportYear + 1) : parity(dates.reportYear);
    for (int i = 0; i < 12; ++i) {
        addMonth(walk, record, kind, month, slot);
        stepBack(month, slot);
    }
    return totalText(walk, kind);
}

} // namespace quorvel
