// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/NameFormat.h"

#include "app/StringTable.h"
#include "data/CodePage.h"

#include <cstring>

namespace quorvel {
namespace {

bool isBlank(char c)
{
    // Only these six; bytes from 128 up are letters of the code page.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Excludes record 0, the header, as well as anything past the loaded records or the table's
// capacity.
bool isPublisherIndex(const PublisherTable& table, int index)
{
    return index >= 1 && index < table.recordCount && index < kRecordCapacity;
}

// The 8 characters of a date field laid out as MM/DD/YYYY; a zero byte
// ends the text where it stands.
std::string slashedDate(const std::uint8_t* field)
{
    // Each slash is added before the zero check, so a field cut short after "03" gives "03/",
    // which the caller's length check then rejects.
    std::string text;
    for (std::size_t k = 0; k < 8; ++k) {
        if (k == 2 || k == 4)
            text += '/';
        if (field[k] == 0)
            break;
        text += static_cast<char>(field[k]);
    }
    return text;
}

// Stops at the first non-digit, so "3/" gives 3 and " 3" gives 0.
int leadingNumber(std::string_view digits)
{
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

char* trimLeadingBlanks(char* buffer)
{
    if (!buffer)
        return buffer;
    std::size_t skip = 0;
    while (buffer[skip] != 0 && isBlank(buffer[skip]))
        ++skip;
    if (skip > 0)
        std::memmove(buffer, buffer + skip, std::strlen(buffer + skip) + 1);
    return buffer;
}

char* trimTrailingBlanks(char* buffer)
{
    if (!buffer)
        return buffer;
    std::size_t length = std::strlen(buffer);
    while (length > 0 && isBlank(buffer[length - 1]))
        --length;
    // A buffer of nothing but blanks becomes the empty string.
    buffer[length] = 0;
    return buffer;
}

std::string trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string composeName(const PublisherTable& table, int index, bool lastNameFirst, const LanguageProfile& language)
{
    if (!isPublisherIndex(table, index))
        return {};
    const PublisherRecord rec = table.record(index);
    const char* codePage = language.codePage();
    // Each part is decoded separately; the ASCII separators are added afterwards in UTF-8.
    const std::string first = decodeText(rec.firstName(), codePage);
    const std::string last = decodeText(rec.lastName(), codePage);
    return lastNameFirst ? last + ", " + first : first + " " + last;
}

std::string formatPublisherDate(const PublisherTable& table, int index, PublisherDate which, int dateFormat,
                                const LanguageProfile& language)
{
    if (!isPublisherIndex(table, index))
        return {};
    const PublisherRecord rec = table.record(index);
    const std::uint8_t* field = which == PublisherDate::Birth ? rec.birthDateField() : rec.baptismDateField();
    const std::string text = trimmed(slashedDate(field));
    // A complete date is ten characters, for example "03/15/1990"; anything that was cut off
    // before the eighth character gives no date at all.
    if (text.size() < 8)
        return {};

    const char* codePage = language.codePage();
    // Negative values act as 0.
    const int format = dateFormat < 0 ? 0 : (dateFormat > 3 ? 3 : dateFormat);
    if (format == 0)
        return decodeText(text, codePage);
    if (format == 1) {
        std::string swapped = text;
        // Swaps the month and day digits around the first slash: "03/15/1990" becomes
        // "15/03/1990".
        std::swap(swapped[0], swapped[3]);
        std::swap(swapped[1], swapped[4]);
        return decodeText(swapped, codePage);
    }

    const std::string month = decodeText(std::string_view(text).substr(0, 2), codePage);
    const std::string day = decodeText(std::string_view(text).substr(3, 2), codePage);
    // If the text is shorter than ten characters, substr returns only what remains of the year.
    const std::string year = decodeText(std::string_view(text).substr(6, 4), codePage);
    // Only the two month characters are parsed, so "03" gives 3 and picks that month's entry in
    // the string table.
    const int monthNumber = leadingNumber(std::string_view(text).substr(0, 2));
    // A month the table has no name for shows as stored rather than as some
    // unrelated text of the string table.
    const std::string monthName = (monthNumber >= 1 && monthNumber <= 12)
                                      ? std::string(loadString(MonthAbbreviationBase + monthNumber))
                                      : month;

    if (format == 2) {
        // Format 2 in "cz" keeps the numeric month: "15/03/1990".
        if (language.is("cz"))
            return day + "/" + month + "/" + year;
        if (language.is("hun"))
            return year + ". " + monthName + ". " + day + ".";
        return monthName + " " + day + ", " + year;
    }
    if (language.is("hun"))
        return year + "-" + month + "-" + day;
    return day + " " + monthName + ", " + year;
}

bool hasBaptismDate(const PublisherTable& table, int index)
{
    if (!isPublisherIndex(table, index))
        return false;
    const std::string_view stored = fieldText(table.record(index).baptismDateField(), 8);
    // A field holding only "0315", which is four characters, counts as no baptism date.
    return trimmed(stored).size() > 4;
}

} // namespace quorvel
