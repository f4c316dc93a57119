// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/HeaderPreview.h"

#include "app/StringTable.h"
#include "data/CodePage.h"
#include "data/NameFormat.h"
#include "print/CardText.h"
#include "print/MonthlyFigures.h"

#include <string_view>

namespace quorvel {

namespace {

// A copy is made so that captions can be joined with +.
std::string text(int id) { return std::string(loadString(id)); }

// The language checks are made once per paint. cyrillic goes by charset alone.
struct Languages {
    bool cz, sk, polish, cyrillic;
    explicit Languages(const LanguageProfile& language)
        : cz(language.is("cz")), sk(language.is("sk")), polish(language.is("polish")), cyrillic(language.charset == 204)
    {
    }
};

// The small font of the captions and of the marks in their boxes.
FontSpec captionFontSpec(const LanguageProfile& language) { return {"Arial", 9, 400, language.charset, kSwissFamily}; }

std::string withoutEmptyBoxes(std::string caption)
{
    static constexpr std::string_view kBox = "[   ] ";
    // Each search starts again from the front after an erase. "[   ] A [   ] B" becomes "A B".
    for (auto at = caption.find(kBox); at != std::string::npos; at = caption.find(kBox))
        caption.erase(at, kBox.size());
    return caption;
}

} // namespace

HeaderPreviewGeometry HeaderPreviewGeometry::forBox(int width, int height)
{
    HeaderPreviewGeometry g;
    // For a 400 × 260 box: h = 10, rules at 50, 100, 150 and 230, d = 16, x0 = 10, R = 390, yU =
    // 209 and yL = 251.
    g.h = height / 26;
    g.y1 = 5 * g.h;
    g.y2 = 10 * g.h;
    g.y3 = 15 * g.h;
    g.y4 = 23 * g.h;
    g.d = g.y1 / 3;
    g.x0 = width / 40;
    g.R = width - width / 40;
    g.yU = g.y4 - g.h / 2 - g.d;
    g.yL = g.y4 + g.h / 2 + g.d;
    return g;
}

void drawHeaderFrame(DrawingSurface& surface, const Rect& box, const HeaderPreviewInput& input)
{
    // The box's right and bottom are taken as its size, so the box must start at (0, 0).
    const int width = box.right;
    const int height = box.bottom;
    const HeaderPreviewGeometry g = HeaderPreviewGeometry::forBox(width, height);
    const Languages lang(input.language);
    const int R = g.R;

    const SurfaceObject captionFont = surface.createFont(captionFontSpec(input.language));
    const SurfaceObject keptFont = surface.select(captionFont);

    // With the white brush and null pen that paintHeaderPreview selects first, this fills the box,
    // one unit past its right and bottom, without an outline.
    surface.rectangle(0, 0, width + 1, height + 1);
    surface.setTransparentBackground();
    surface.select(surface.stockObject(StockObject::BlackPen));
    // The captions depend on following the current position: each one leaves the position at its
    // end, where ruleTo starts.
    surface.setTextAlign({HAlign::Left, VAlign::Bottom, true});
    // Captions are black on the complete card and grey over pre-printed stock.
    surface.setTextColor(input.fullCard ? Color::black() : Color::grey());

    // A caption starts at a point and leaves the current position at its
    // end; the rule of its row starts there.
    auto caption = [&](int x, int y, const std::string& words) {
        surface.moveTo(x, y);
        surface.textOut(x, y, words);
    };
    auto ruleTo = [&](int y, int x) {
        // The rule starts at the x where the previous caption ended, at the rule's own y, and runs
        // to x.
        const Point end = surface.currentPosition();
        surface.moveTo(end.x, y);
        surface.lineTo(x, y);
    };

    caption(g.x0, g.y1 + g.d, text(PreviewNameCaption) + " ");
    ruleTo(g.y1, R);
    caption(g.x0, g.y2 + g.d, text(PreviewAddressCaption) + " ");
    ruleTo(g.y2, R);
    caption(g.x0, g.y3 + g.d, text(PreviewPhoneCaption) + " ");
    // The third row holds three captions. With R = 390 the rules end at 130, 260 and 390, and the
    // next caption starts at each of the first two.
    ruleTo(g.y3, R / 3);
    caption(R / 3, g.y3 + g.d, " " + text(PreviewMobileCaption) + " ");
    ruleTo(g.y3, R - R / 3);
    caption(R - R / 3, g.y3 + g.d, " " + text(PreviewBirthDateCaption) + " ");
    ruleTo(g.y3, R);

    // k moves the anointed caption left of R/2. Later checks win, so cyrillic overrides sk and sk
    // overrides cz. With R = 390, the default k is 32 (xA = 163), while cz gives 7 + 78 = 85 (xA =
    // 110).
    int k = R / 12;
    if (lang.cz)
        k = R / 50 + R / 5;
    if (lang.sk)
        k = R / 6;
    if (lang.cyrillic)
        k = R / 8;
    const int xA = R / 2 - k;
    caption(g.x0, g.y4 + g.d, text(PreviewBaptismDateCaption) + " ");
    ruleTo(g.y4, xA);

    // upper is four row units above the baptism captions, the line of the elder caption.
    const int upper = g.y4 + g.d - 4 * g.h;
    int xB = 0;
    // In this branch two captions are stacked at xA, and no rule runs on towards xB.
    if (lang.cz && input.cardVersion == 0) {
        caption(xA + R / 80, g.y4 + g.d, " " + text(OtherSheepMark));
        caption(xA + R / 80, upper, " " + text(AnointedMark));
        xB = R - R / 3;
    } else {
        caption(xA, g.y4 + g.d, " " + text(PreviewAnointedCaption) + " ");
        xB = R - ((lang.cz || lang.sk) ? R / 3 : R / 4);
        ruleTo(g.y4, xB);
    }
    caption(xB, g.y4 + g.d, " " + text(lang.cz ? 112 : 111));
    caption(xB, upper, " " + text(PreviewElderMark));

    // Following is switched off so that this caption is placed at its own point, not after the
    // elder caption.
    surface.setTextAlign({HAlign::Left, VAlign::Bottom, false});
    if (lang.cz)
        surface.textOut(xB + R / 6, upper, " " + text(PreviewRegularPioneerMark));
    else
        surface.textOut(xB + R / 9, upper, " " + text(PreviewServantMark));

    // The caption font is unselected before it is deleted.
    surface.select(keptFont);
    surface.deleteObject(captionFont);
}

HeaderPreviewInput headerPreviewInput(const CardData& card, PublisherTable& table, ExtendedData* extended,
                                      bool useFullName)
{
    HeaderPreviewInput input;
    // The table comes from the argument, not from the card, and every other value comes from the
    // card.
    input.table = &table;
    input.extended = extended;
    input.selectedRecord = card.selectedRecord;
    input.useFullName = useFullName;
    input.lastNameFirst = card.lastNameFirst;
    input.cardVersion = card.cardVersion;
    input.dateFormat = card.dateFormat;
    input.fullCard = card.fullCard;
    input.previousServiceYear = card.previousServiceYear;
    input.dates = card.dates;
    input.language = card.language;
    input.printHeader = card.printHeader;
    input.sexMarkOn = card.printSexMark;
    return input;
}

HeaderPreviewResult paintHeaderPreview(DrawingSurface& surface, const Rect& box, HeaderPreviewInput& input)
{
    HeaderPreviewResult result;
    // The early return selects nothing, so nothing needs restoring, and drawn stays false.
    if (!input.table || input.table->recordCount == 0)
        return result;
    result.drawn = true;

    PublisherTable& table = *input.table;
    const int selected = input.selectedRecord;
    const PublisherRecord record = table.record(selected);
    const HeaderPreviewGeometry g = HeaderPreviewGeometry::forBox(box.right, box.bottom);
    const Languages lang(input.language);
    const char* codePage = input.language.codePage();
    const int x0 = g.x0;
    const int R = g.R;

    // The stock brush and pen make the frame's rectangle a plain white fill. All three earlier
    // objects are put back at the end.
    const SurfaceObject keptBrush = surface.select(surface.stockObject(StockObject::WhiteBrush));
    const SurfaceObject keptPen = surface.select(surface.stockObject(StockObject::NullPen));
    const SurfaceObject keptFont = surface.select(surface.stockObject(StockObject::SystemFont));

    drawHeaderFrame(surface, box, input);
    // Without printHeader, the values keep the frame's colour: black on the complete card, grey
    // otherwise.
    if (input.printHeader)
        surface.setTextColor(Color::black());

    // The name and mobile number by the printed card's own rule; the name
    // order box belongs on screen only where the composed name is shown.
    CardNameText texts
        = cardNameText(table, input.extended, selected, input.useFullName, input.lastNameFirst, input.language);
    result.showFullNameBox = texts.hasFullName;
    // The name-order box is hidden only when a full name exists and is being used.
    result.showLastNameFirstBox = !texts.hasFullName || !input.useFullName;
    result.displayName = std::move(texts.displayName);
    result.mobileText = std::move(texts.mobileText);
    // A non-zero number from the string table moves the name start from R/10 to R/6.
    surface.textOut(x0 + (loadStringNumber(NamePositionSwitch) != 0 ? R / 6 : R / 10), g.y1, result.displayName);

    std::string sexMark;
    if (record.isMale())
        sexMark = "[X] " + text(MaleText);
    // This is assigned after the male mark, so female wins when both are set.
    if (record.isFemale())
        sexMark = "[X] " + text(FemaleText);
    if (!sexMark.empty()) {
        result.showSexMarkBox = true;
        bool markOn = input.sexMarkOn;
        // The complete card always shows the mark and asks the window to tick its box.
        if (input.fullCard) {
            result.checkSexMarkBox = true;
            markOn = true;
        }
        if (!markOn)
            surface.setTextColor(Color::grey());
        surface.textOut(x0 + R - R / 6, g.y1, sexMark);
    }
    // After a grey sex mark, black is restored for the remaining values.
    if (input.printHeader)
        surface.setTextColor(Color::black());

    surface.textOut(x0 + R / 10, g.y2, decodeText(record.address(), codePage));
    surface.textOut(x0 + R / 8, g.y3, decodeText(record.homePhone(), codePage));
    surface.textOut(x0 + R / 2 - R / 20, g.y3, result.mobileText);
    surface.textOut(x0 + R - R / 5, g.y3,
                    formatPublisherDate(table, selected, PublisherDate::Birth, input.dateFormat, input.language));
    surface.textOut(x0 + (lang.cz ? R / 8 : R / 6), g.y4,
                    formatPublisherDate(table, selected, PublisherDate::Baptism, input.dateFormat, input.language));

    if (hasBaptismDate(table, selected)) {
        // The X goes on the upper line for anointed and on the lower one otherwise, matching the
        // two captions stacked at xA.
        if (lang.cz && input.cardVersion == 0) {
            surface.textOut(x0 + R / 2 - R / 12, record.isAnointed() ? g.yU : g.yL, "X");
        } else {
            std::string hope = text(record.isAnointed() ? 113 : 114);
            if (lang.cz)
                hope = withoutEmptyBoxes(hope);
            // With R = 390 and the default n = 9, x = x0 + 390 - 97 - 43 = x0 + 250.
            const int n = (lang.cz || lang.sk) ? 4 : lang.polish ? 6 : 9;
            surface.textOut(x0 + R - R / 4 - R / n, g.y4, hope);
        }
    }

    // Appointment and regular-pioneer marks. The pioneer status is the one
    // of the report month in the year slot that the body preview uses for
    // the same month of the shown service year.
    const bool elder = record.appointment() == 2;
    const bool servant = record.appointment() == 1;
    // The arithmetic works out as reportMonth 8 → row 0 and reportMonth 9 → row 1.
    const int reportRow = (input.dates.reportMonth + 4) % 12;
    const int slot = rowYearSlot(input.dates, input.previousServiceYear, reportRow);
    const bool pioneer = pioneerMonthStatus(record, input.dates.reportMonth, slot) == 2;

    // The marks go inside the "[   ]" of their captions: in the captions'
    // own font, a mark in the larger system font would cover the brackets.
    const SurfaceObject markFont = surface.createFont(captionFontSpec(input.language));
    const SurfaceObject fontBeforeMarks = surface.select(markFont);
    // Each mark's x follows the xB the frame chose for the same language.
    if (elder)
        surface.textOut(x0 + R - R / 80 - ((lang.cz || lang.sk) ? R / 3 : R / 4), g.yU, "X");
    // In cz the regular-pioneer caption shares the upper line with the elder one, so the servant
    // mark goes on the lower line. In other languages it is the other way round.
    if (lang.cz) {
        if (pioneer)
            surface.textOut(x0 + R + R / 48 - R / 5, g.yU, "X");
        if (servant)
            surface.textOut(x0 + R - R / 3 - R / 80, g.yL, "X");
    } else {
        if (servant)
            surface.textOut(lang.sk ? x0 + R + R / 55 - R / 12 - R / 6 : x0 + R + R / 55 - R / 6, g.yU, "X");
        if (pioneer)
            surface.textOut(x0 + R - R / 80 - (lang.sk ? R / 3 : R / 4), g.yL, "X");
    }
    surface.select(fontBeforeMarks);
    surface.deleteObject(markFont);

    // The stock selections are undone in reverse order.
    surface.select(keptFont);
    surface.select(keptPen);
    surface.select(keptBrush);
    return result;
}

} // namespace quorvel
