// SPDX-License-Identifier: GPL-3.0-or-later
// The whole way from hostile files to the printed card: fuzzed publisher,
// extended and remarks files, a fuzzed layout file and margins, options,
// date, language and resolution; the card is drawn as data only and as the
// complete card, and both previews are painted, each on a recording surface
// whose books on fonts, pens and brushes must balance.
//
// Input: 16 bytes of settings, then six sections, each a 4-byte little-endian
// length and its bytes (a length past the end takes what is left): publisher
// file, extended file, remarks file, layout file, top margin, left margin.
#include "FuzzDirectory.h"

#include "app/LanguageProfile.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "layout/CardLayout.h"
#include "print/BodyPreview.h"
#include "print/CardText.h"
#include "print/HeaderPreview.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The sixteen settings bytes, used as: s[0] option bits, s[1..2] month mask, s[3] card version,
// s[4] date format, s[5] language, s[6..7] resolution, s[8..9] year, s[10] month, s[11] selected
// record, s[12..15] preview box width and height.
constexpr std::size_t kSettingsSize = 16;

// A cursor over the input after the settings; data and size shrink as each section is taken, so
// the six sections come out in order.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;

    std::string_view section()
    {
        // The length is built little-endian, and bytes past the end count as zero: with only 0x05
        // 0x01 left the length is 0x0105 = 261, and since nothing remains the section is empty.
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            length |= static_cast<std::uint32_t>(size > 0 ? *data : 0) << (8 * i);
            if (size > 0) {
                ++data;
                --size;
            }
        }
        // The length is clamped to what is left, so a length of 1000 with 10 bytes remaining
        // returns those 10 bytes and every later section comes out empty.
        const std::size_t take = length < size ? length : size;
        std::string_view out(reinterpret_cast<const char*>(data), take);
        data += take;
        size -= take;
        return out;
    }
};

// Indexed by s[5] modulo the 14 codes here.
const char* const kLanguageCodes[] = {"french",  "portuguese", "hun",    "cz", "rus",     "ell",    "lt",
                                      "turkish", "rom",        "polish", "sk", "english", "german", "spanish"};

// Traps when the surface reports any problem with fonts, pens or brushes, or when started
// documents or pages outnumber or fall short of the ended ones.
void checkBooks(const quorvel::RecordingSurface& surface)
{
    if (!surface.objectProblems().empty())
        __builtin_trap();
    if (surface.documentsStarted() != surface.documentsEnded() || surface.pagesStarted() != surface.pagesEnded())
        __builtin_trap();
}

void writeSection(const char* name, std::string_view bytes)
{
    writeFuzzFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel;

    // Zero-filled first, so an input shorter than 16 bytes leaves the missing settings at zero.
    std::array<std::uint8_t, kSettingsSize> s{};
    for (std::size_t i = 0; i < kSettingsSize && i < size; ++i)
        s[i] = data[i];
    // With fewer than 16 bytes the reader starts empty and all six sections are empty strings.
    Reader in{data + (size < kSettingsSize ? size : kSettingsSize), size < kSettingsSize ? 0 : size - kSettingsSize};

    // A zero count falls back to 1 so the modulo below never divides by zero.
    const int versions = cardVersionCount() > 0 ? cardVersionCount() : 1;
    const int cardVersion = s[3] % versions;
    writeSection(kPublisherFileName, in.section());
    writeSection(kExtendedFileName, in.section());
    writeSection(kRemarksFileName, in.section());
    writeSection(layoutFileName(cardVersion).c_str(), in.section());
    const std::string topMargin(in.section());
    const std::string leftMargin(in.section());
    // The full-card pass always loads version 0's layout, so with another version chosen, a
    // version 0 file left by an earlier input is removed and that pass loads without one.
    if (cardVersion != 0)
        removeFuzzFile(layoutFileName(0).c_str());

    const LanguageProfile language
        = LanguageProfile::fromCode(kLanguageCodes[s[5] % (sizeof kLanguageCodes / sizeof *kLanguageCodes)]);
    // Resolution from 72 to 2400: s[6] = s[7] = 0 gives 72, and 0xFFFF gives 72 + 65535 % 2329 =
    // 395.
    const int dpi = 72 + (s[6] | (s[7] << 8)) % (2400 - 72 + 1);
    // Year from 1900 to 2199 and month from 1 to 12.
    const CardDates dates = CardDates::fromToday(1900 + (s[8] | (s[9] << 8)) % 300, 1 + s[10] % 12);
    std::array<bool, 12> monthOn{};
    for (int m = 0; m < 12; ++m)
        monthOn[m] = ((s[1] | (s[2] << 8)) >> m) & 1;
    const bool previousYear = s[0] & 1, printHeader = s[0] & 2, sexMark = s[0] & 4, totals = s[0] & 8,
               lastNameFirst = s[0] & 16, useFullName = s[0] & 32, previousYearBox = s[0] & 64;

    // Kept across inputs and loaded again each time from the files just written.
    static auto table = std::make_unique<PublisherTable>();
    GroupFile groups;
    loadPublisherData(*table, groups, fuzzDirectory());
    static auto remarks = std::make_unique<RemarkTable>();
    loadRemarks(*remarks, *table, fuzzDirectory());
    static auto extended = std::make_unique<ExtendedData>();
    *extended = ExtendedData{};
    extended->directory = fuzzDirectory();
    loadExtendedCount(*extended);

    // One publisher chosen by the input, possibly out of range.
    const int selected = s[11] % (table->recordCount + 2);
    // Preview box sizes run from 0 to 1999, so an empty box is possible.
    const int boxWidth = (s[12] | (s[13] << 8)) % 2000, boxHeight = (s[14] | (s[15] << 8)) % 2000;

    // Each input is drawn twice: as data only with the fuzzed version and month mask, then as the
    // complete card forced to version 0 with all twelve months on.
    for (const bool fullCard : {false, true}) {
        CardData card;
        card.table = table.get();
        card.remarks = remarks.get();
        card.selectedRecord = selected;
        card.cardVersion = fullCard ? 0 : cardVersion;
        loadLayout(card.layout, card.cardVersion, fuzzDirectory());
        card.topMargin = topMargin;
        card.leftMargin = leftMargin;
        card.dates = dates;
        card.language = language;
        card.dateFormat = s[4];
        card.fullCard = fullCard;
        // The previous service year and the header only apply to version 0, and the sex mark only
        // when the header is printed.
        card.previousServiceYear = previousYear && card.cardVersion == 0;
        card.printHeader = printHeader && card.cardVersion == 0;
        card.printSexMark = sexMark && card.printHeader;
        card.monthOn
            = fullCard ? std::array<bool, 12>{true, true, true, true, true, true, true, true, true, true, true, true}
                       : monthOn;
        card.totalsOn = totals;
        card.lastNameFirst = lastNameFirst;

        // Both ways the header texts are settled: by the preview, as the
        // window does, and without one, as the exporter does.
        HeaderPreviewInput header;
        header.table = table.get();
        header.extended = extended.get();
        header.selectedRecord = selected;
        header.useFullName = useFullName;
        header.lastNameFirst = lastNameFirst;
        header.cardVersion = card.cardVersion;
        header.dateFormat = card.dateFormat;
        header.fullCard = fullCard;
        header.previousServiceYear = card.previousServiceYear;
        header.dates = dates;
        header.language = language;
        header.printHeader = printHeader;
        header.sexMarkOn = sexMark;
        {
            RecordingSurface surface(96, 96);
            const HeaderPreviewResult result = paintHeaderPreview(surface, Rect{0, 0, boxWidth, boxHeight}, header);
            checkBooks(surface);
            // Only a preview that drew passes its display name and mobile text to the card printed
            // next; otherwise the card keeps empty texts.
            if (result.drawn) {
                card.displayName = result.displayName;
                card.mobileText = result.mobileText;
            }
        }
        {
            BodyPreviewInput body;
            body.table = table.get();
            body.remarks = remarks.get();
            // A selection of 0 reaches the body preview as -1.
            body.selection = selected == 0 ? -1 : selected;
            body.previousYearBox = previousYearBox;
            body.previousServiceYear = card.previousServiceYear;
            body.monthOn = card.monthOn;
            body.totalsOn = totals;
            body.fullCard = fullCard;
            body.dates = dates;
            body.language = language;
            RecordingSurface surface(96, 96);
            paintBodyPreview(surface, Rect{0, 0, boxWidth, boxHeight}, body);
            checkBooks(surface);
        }
        {
            // The card is printed at the fuzzed resolution, while both previews use 96.
            RecordingSurface surface(dpi, dpi);
            printCard(surface, card);
            checkBooks(surface);
        }
        {
            // A copy settled by settleCardTexts, as the exporter does, is printed beside the
            // preview-settled card so both ways are checked.
            CardData settled = card;
            settleCardTexts(settled, *table, *extended, useFullName);
            RecordingSurface surface(dpi, dpi);
            printCard(surface, settled);
            checkBooks(surface);
        }
    }
    return 0;
}
