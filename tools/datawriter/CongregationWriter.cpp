// SPDX-License-Identifier: GPL-3.0-or-later
#include "CongregationWriter.h"

#include "data/ByteOrder.h"
#include "data/PublisherFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvel::datawriter {
namespace {

namespace pl = publisher_layout;

// Added to each stored text byte together with the byte's position, wrapping at 256. For example,
// byte 65 at position 2 is stored as 65 + 2 + 37 = 104.
constexpr int kScrambleBase = 37;
// The stored value the readers leave unchanged in a field's first keepBelow positions. A plain 175
// there is not shifted, and no other byte may be shifted into 175 there.
constexpr std::uint8_t kKeptByte = 175;
// XOR key for group names, applied cyclically by byte position. kGroupKeyLength leaves out the
// terminator that sizeof counts.
constexpr char kGroupKey[] = "Mild Ocean";
constexpr std::size_t kGroupKeyLength = sizeof kGroupKey - 1;

// Checks the bounds of the figures array (five kinds, twelve months, three slots) and throws
// before anything is written.
void checkIndex(int kind, int month, int slot)
{
    if (kind < 0 || kind > 4 || month < 0 || month > 11 || slot < 0 || slot > 2)
        throw std::out_of_range("figure index out of range");
}

// Copies text into a fixed field and leaves room for its terminator.
void putText(std::uint8_t* field, std::size_t size, std::string_view text, const char* what)
{
    // size includes the terminator, so a 24-byte field holds at most 23 bytes of text. The buffers
    // are zero-filled, so the bytes after the text already end it.
    if (text.size() >= size)
        throw std::invalid_argument(std::string(what) + " is too long: " + std::to_string(text.size())
                                    + " bytes, at most " + std::to_string(size - 1));
    // A zero byte inside the text would end it early for readers that stop at the first zero.
    if (text.find('\0') != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " holds a zero byte");
    std::memcpy(field, text.data(), text.size());
}

// Counts up to the first zero byte or to limit, whichever comes first. A field filled to limit
// with no zero yields limit.
std::size_t textLength(const std::uint8_t* p, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && p[n] != 0)
        ++n;
    return n;
}

// Shifts one plain field forward. The readers restore a field up to its
// first zero byte and leave a stored 175 alone where keepBelow says so;
// a text that would come out differently is refused rather than written.
void scrambleField(std::uint8_t* record, std::size_t offset, std::size_t limit, std::size_t keepBelow)
{
    // Only the text before the first zero is shifted, so the padding zeros stay zero and still end
    // the field.
    const std::size_t length = textLength(record + offset, limit);
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t& b = record[offset + i];
        // A plain 175 in the kept range is left as is, because the reader restores it unchanged.
        if (i < keepBelow && b == kKeptByte)
            continue;
        const auto stored = static_cast<std::uint8_t>(b + static_cast<int>(i) + kScrambleBase);
        // A stored zero would cut the field short on reading and lose the rest of the text.
        if (stored == 0)
            throw std::invalid_argument("the text byte at position " + std::to_string(i) + " of the field at "
                                        + std::to_string(offset) + " would be stored as a zero byte");
        // The reader would not shift this 175 back, so the text would come back altered.
        if (i < keepBelow && stored == kKeptByte)
            throw std::invalid_argument("the text byte at position " + std::to_string(i) + " of the field at "
                                        + std::to_string(offset)
                                        + " would be stored as 175, which is read back unchanged");
        b = stored;
    }
}

void writeDate(std::uint8_t* field, const std::string& date, const char* what)
{
    if (date.empty()) {
        std::memset(field, ' ', 8); // an unrecorded date is eight blanks
        return;
    }
    // For example, "03152026" passes, while "3152026" throws. putText receives 9 so that exactly
    // eight characters pass its length check.
    if (date.size() != 8)
        throw std::invalid_argument(std::string(what) + " must have 8 characters MMDDYYYY");
    putText(field, 9, date, what);
}

} // namespace

// Stores the raw word, so on kind BibleStudies it also overwrites any quarters that setHours put
// there.
void PublisherSpec::setFigure(int kind, int month, int slot, std::uint16_t value)
{
    checkIndex(kind, month, slot);
    figures[kind][month][slot] = value;
}

// Whole hours fill the Hours word, and the quarters go into the top four bits of the same slot's
// BibleStudies word. For example, 10 hours and 3 quarters with 4 studies gives an Hours word of 10
// and a BibleStudies word of (3 << 12) | 4 = 0x3004, in either call order.
void PublisherSpec::setHours(int month, int slot, int wholeHours, int quarters)
{
    checkIndex(Hours, month, slot);
    if (quarters < 0 || quarters > 15 || wholeHours < 0 || wholeHours > 0xFFFF)
        throw std::out_of_range("hours out of range");
    figures[Hours][month][slot] = static_cast<std::uint16_t>(wholeHours);
    std::uint16_t& word = figures[BibleStudies][month][slot];
    word = static_cast<std::uint16_t>((word & 0x0FFF) | (quarters << 12));
}

void PublisherSpec::setBibleStudies(int month, int slot, int studies)
{
    checkIndex(BibleStudies, month, slot);
    if (studies < 0 || studies > 0x0FFF)
        throw std::out_of_range("Bible studies out of range");
    std::uint16_t& word = figures[BibleStudies][month][slot];
    // Only the low twelve bits are replaced, which limits the count to 4095.
    word = static_cast<std::uint16_t>((word & 0xF000) | studies);
}

// The names are protected from 175 over their whole size and the address only in its first 30
// bytes. Phones and dates use keepBelow 0, so 175 is shifted there like any other byte.
void scrambleRecordText(std::uint8_t* record)
{
    scrambleField(record, pl::kFirstName, pl::kFirstNameSize, pl::kFirstNameSize);
    scrambleField(record, pl::kLastName, pl::kLastNameSize, pl::kLastNameSize);
    scrambleField(record, pl::kAddress, pl::kAddressSize, 30);
    for (std::size_t offset : {pl::kHomePhone, pl::kMobilePhone, pl::kSpareText})
        scrambleField(record, offset, pl::kPhoneSize, 0);
    for (std::size_t offset : {pl::kBaptismDate, pl::kBirthDate})
        scrambleField(record, offset, pl::kDateSize, 0);
}

void scrambleGroupText(std::uint8_t* field, std::size_t size)
{
    for (std::size_t i = 0; i < size && field[i] != 0; ++i) {
        const auto key = static_cast<std::uint8_t>(kGroupKey[i % kGroupKeyLength]);
        // A byte equal to its key byte is skipped, because XOR would turn it into a zero and end
        // the name early.
        if (field[i] != key)
            field[i] ^= key;
    }
}

// Uses the same shift as scrambleField but keeps no byte unchanged. Every byte before the first
// zero is shifted, and a zero result throws.
void scrambleExtendedText(std::uint8_t* field, std::size_t size)
{
    const std::size_t length = textLength(field, size);
    for (std::size_t i = 0; i < length; ++i) {
        const auto stored = static_cast<std::uint8_t>(field[i] + static_cast<int>(i) + kScrambleBase);
        if (stored == 0)
            throw std::invalid_argument("the extended text byte at position " + std::to_string(i)
                                        + " would be stored as a zero byte");
        field[i] = stored;
    }
}

// Runs the real scrambling on a zeroed scratch record, so the answer matches what
// publisherFileBytes accepts. Any offset not listed below is sized as a phone field.
bool fitsScrambled(std::string_view text, std::size_t fieldOffset)
{
    std::uint8_t record[pl::kRecordSize] = {};
    std::size_t size = pl::kPhoneSize;
    if (fieldOffset == pl::kFirstName || fieldOffset == pl::kLastName)
        size = pl::kFirstNameSize;
    else if (fieldOffset == pl::kAddress)
        size = pl::kAddressSize;
    else if (fieldOffset == pl::kBaptismDate || fieldOffset == pl::kBirthDate)
        size = pl::kDateSize;
    // Applies the same conditions as putText but returns false instead of throwing.
    if (text.size() >= size || text.find('\0') != std::string_view::npos)
        return false;
    std::memcpy(record + fieldOffset, text.data(), text.size());
    try {
        // Every other field of the scratch record is empty, so only this text can throw.
        scrambleRecordText(record);
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

std::vector<std::uint8_t> Congregation::publisherFileBytes() const
{
    // Record 0 is the header, and publisher n goes to record n + 1. The zero fill supplies every
    // terminator and all padding.
    std::vector<std::uint8_t> bytes((publishers.size() + 1) * pl::kRecordSize, 0);

    std::uint8_t* header = bytes.data();
    putText(header + pl::kDataPassword, pl::kDataPasswordSize, password ? *password : std::string(" "), "password");
    if (password && password->empty())
        throw std::invalid_argument("an empty password cannot be stored; use no password");
    if (!scrambled)
        header[pl::kPlainTextMarker] = 'A';

    for (std::size_t n = 0; n < publishers.size(); ++n) {
        const PublisherSpec& p = publishers[n];
        std::uint8_t* r = bytes.data() + (n + 1) * pl::kRecordSize;
        putText(r + pl::kFirstName, pl::kFirstNameSize, p.firstName, "first name");
        putText(r + pl::kLastName, pl::kLastNameSize, p.lastName, "last name");
        putText(r + pl::kAddress, pl::kAddressSize, p.address, "address");
        putText(r + pl::kHomePhone, pl::kPhoneSize, p.homePhone, "home phone");
        putText(r + pl::kMobilePhone, pl::kPhoneSize, p.mobilePhone, "mobile phone");
        writeDate(r + pl::kBaptismDate, p.baptismDate, "baptism date");
        writeDate(r + pl::kBirthDate, p.birthDate, "birth date");
        r[pl::kAnointedMark] = p.anointed ? 'A' : 'O';
        r[pl::kGroupNumber] = static_cast<std::uint8_t>(p.groupNumber);
        writeU16LE(r + pl::kPublisherId, p.publisherId);
        writeU16LE(r + pl::kExtendedRecordNumber, p.extendedRecordNumber);
        r[pl::kHiddenFlag] = p.hidden ? 1 : 0;
        // Pioneer status takes three bytes per month, 36 bytes in all.
        for (int m = 0; m < 12; ++m)
            for (int s = 0; s < 3; ++s)
                r[pl::kPioneerStatus + 3 * m + s] = p.pioneerStatus[m][s];
        r[pl::kPersonFlags] = p.personFlags;
        // Figures are little-endian words, 72 bytes per kind, 6 per month and 2 per slot. For
        // example, kind 2, month 3, slot 1 sits at kFigures + 144 + 18 + 2.
        for (int f = 0; f < 5; ++f)
            for (int m = 0; m < 12; ++m)
                for (int s = 0; s < 3; ++s)
                    writeU16LE(r + pl::kFigures + 72 * f + 6 * m + 2 * s, p.figures[f][m][s]);
    }

    // Scrambling runs only after every field is filled, and it covers the header record too (n =
    // 0).
    if (scrambled) {
        for (std::size_t n = 0; n <= publishers.size(); ++n)
            scrambleRecordText(bytes.data() + n * pl::kRecordSize);
    }
    return bytes;
}

std::vector<std::uint8_t> Congregation::groupFileBytes() const
{
    std::vector<std::uint8_t> bytes(group_layout::kFileSize, 0);
    if (groupNames.size() > static_cast<std::size_t>(group_layout::kMaxGroups))
        throw std::invalid_argument("at most 20 group names");
    // groupCount is written as given, whatever the number of listed names.
    bytes[group_layout::kGroupCount] = static_cast<std::uint8_t>(groupCount);
    for (std::size_t i = 0; i < groupNames.size(); ++i) {
        // Byte 0 holds the count, followed by one 24-byte field per name; name 2, for example,
        // starts at byte 49.
        std::uint8_t* field = bytes.data() + 1 + 24 * i;
        putText(field, 24, groupNames[i], "group name");
        scrambleGroupText(field, 24);
    }
    return bytes;
}

std::vector<std::uint8_t> Congregation::extendedFileBytes() const
{
    namespace el = extended_layout;
    // The file is sized by the highest record number. Unused numbers and record 0 stay
    // zero-filled.
    int highest = 0;
    for (const ExtendedSpec& e : extended) {
        if (e.recordNumber < 1)
            throw std::invalid_argument("extended record numbers start at 1");
        highest = std::max(highest, e.recordNumber);
    }
    // With no extended records the image is empty, and writeTo then writes no extended file.
    if (highest == 0)
        return {};
    std::vector<std::uint8_t> bytes((static_cast<std::size_t>(highest) + 1) * el::kRecordSize, 0);
    for (const ExtendedSpec& e : extended) {
        std::uint8_t* r = bytes.data() + static_cast<std::size_t>(e.recordNumber) * el::kRecordSize;
        writeU16LE(r + el::kOwnerKey, e.ownerKey);
        putText(r + el::kFullName, el::kFullNameSize, e.fullName, "full name");
        putText(r + el::kExtraText2, el::kExtraText2Size, e.extraText2, "extended text 2");
        putText(r + el::kExtraText3, el::kExtraText3Size, e.extraText3, "extended text 3");
        scrambleExtendedText(r + el::kFullName, el::kFullNameSize);
        scrambleExtendedText(r + el::kExtraText2, el::kExtraText2Size);
        scrambleExtendedText(r + el::kExtraText3, el::kExtraText3Size);
    }
    return bytes;
}

std::vector<std::uint8_t> Congregation::remarksFileBytes() const
{
    namespace rl = remark_layout;
    // Entry 0 stays all zeros, and remark n goes to entry n + 1.
    std::vector<std::uint8_t> bytes((remarks.size() + 1) * rl::kEntrySize, 0);
    for (std::size_t n = 0; n < remarks.size(); ++n) {
        const RemarkSpec& r = remarks[n];
        std::uint8_t* e = bytes.data() + (n + 1) * rl::kEntrySize;
        // The text may fill byte 43 too; the reader always drops that byte.
        putText(e, rl::kTextSize + 2, r.text, "remark");
        // Only the byte range is checked here; 1 to 12 is not enforced.
        if (r.month < 0 || r.month > 255)
            throw std::invalid_argument("remark month out of range");
        e[rl::kMonth] = static_cast<std::uint8_t>(r.month);
        // Only the parity of the year is read; the low byte keeps it.
        e[rl::kYear] = static_cast<std::uint8_t>(r.year & 0xFF);
        writeU16LE(e + rl::kPublisherKey, r.publisherKey);
    }
    return bytes;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // trunc replaces any existing file. The stream is checked again after close(), so a failed
    // final flush also throws.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot open " + path.string() + " for writing");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void Congregation::writeTo(const std::filesystem::path& directory) const
{
    // Build every image first so that a refused text leaves no half-written set.
    const auto publisherBytes = publisherFileBytes();
    const auto groupBytes = groupFileBytes();
    const auto extendedBytes = extendedFileBytes();
    const auto remarkBytes = remarksFileBytes();
    writeFile(directory / kPublisherFileName, publisherBytes);
    writeFile(directory / kGroupFileName, groupBytes);
    // No extended file is written when there are no extended records.
    if (!extendedBytes.empty())
        writeFile(directory / kExtendedFileName, extendedBytes);
    writeFile(directory / kRemarksFileName, remarkBytes);
}

} // namespace quorvel::datawriter
