// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/BodyPreview.h"

#include "app/StringTable.h"
#include "print/MonthlyFigures.h"

#include <string>

namespace quorvel {

namespace {

std::string text(int id) { return std::string(loadString(id)); }

// Counts every byte that is not a continuation byte (10xxxxxx): "Année" is 6 bytes but 5 code
// points.
std::size_t codePoints(std::string_view utf8)
{
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

BodyPreviewGeometry BodyPreviewGeometry::forBox(int width, int height, int borderWidth, int borderHeight)
{
    // Nine column units across and fourteen row units down: a title row, twelve months and a
    // totals row. For a box 450 wide, colW is 50 and xR is 315 + 2 * cx.
    BodyPreviewGeometry g;
    g.colW = width / 9;
    g.rowH = height / 14;
    g.cx = borderWidth;
    g.cy = borderHeight;
    g.yH = g.cy;
    g.xM = width / 10 - 8 * g.cx;
    // Thirteen rows down, below the twelve month rows: the totals row.
    g.yT = 13 * g.rowH + g.cy;
    g.xR = 7 * (width / 10) + 2 * g.cx;
    return g;
}

BodyPreviewInput bodyPreviewInput(const CardData& card, int selection, bool previousYearBox)
{
    BodyPreviewInput input;
    input.table = card.table;
    input.remarks = card.remarks;
    input.selection = selection;
    input.previousYearBox = previousYearBox;
    input.previousServiceYear = card.previousServiceYear;
    input.monthOn = card.monthOn;
    input.totalsOn = card.totalsOn;
    input.fullCard = card.fullCard;
    input.dates = card.dates;
    input.language = card.language;
    return input;
}

void paintBodyPreview(DrawingSurface& surface, const Rect& box, const BodyPreviewInput& input)
{
    const int width = box.right;
    const int height = box.bottom;
    const BodyPreviewGeometry g
        = BodyPreviewGeometry::forBox(width, height, surface.borderWidth(), surface.borderHeight());
    const int selection = input.selection;
    // Uses the check box's state, not previousServiceYear, so a click still on its way already
    // changes which months are hidden.
    const bool current = !input.previousYearBox;
    // Grey marks what a check box would leave off the card; a full card shows everything in black.
    const Color plain = input.fullCard ? Color::black() : Color::grey();

    // Each select returns the object it replaced; the three are put back in reverse order at the
    // end.
    const SurfaceObject keptBrush = surface.select(surface.stockObject(StockObject::WhiteBrush));
    surface.rectangle(0, 0, width, height);
    surface.setTransparentBackground();
    const SurfaceObject keptPen = surface.select(surface.stockObject(StockObject::BlackPen));

    // Only six vertical rules: the space right of 6 * colW is left open for the remarks.
    for (int k = 1; k <= 6; ++k) {
        surface.moveTo(k * g.colW, 0);
        surface.lineTo(k * g.colW, height);
    }
    for (int k = 1; k <= 13; ++k) {
        surface.moveTo(0, k * g.rowH);
        surface.lineTo(width, k * g.rowH);
    }

    const SurfaceObject keptFont = surface.select(surface.stockObject(StockObject::SystemFont));
    const TextAlign right{HAlign::Right, VAlign::Top, false};
    surface.setTextAlign(right);
    surface.setTextColor(plain);

    for (int k = 0; k < 5; ++k) {
        const std::string title = text(PreviewColumnFirst + k);
        // Titles of eight or more characters sit closer to the column's right rule (4 * cx instead
        // of 8 * cx) to fit.
        const int inset = codePoints(title) >= 8 ? 4 * g.cx : 8 * g.cx;
        surface.textOut((k + 2) * g.colW - inset, g.yH, title);
    }
    surface.textOut(input.language.is("greek") ? width - width / 16 : width - width / 8, g.yH,
                    text(PreviewRemarksCaption));
    surface.textOut(g.xM, g.yH, std::to_string(serviceYearEnd(input.dates, input.previousServiceYear)));

    const PublisherTable* table = input.table;
    // Record 0 is never shown, nor a negative selection; the grid and labels are drawn without
    // figures.
    const bool haveRecord = table && selection >= 1;
    for (int row = 0; row < 12; ++row) {
        const int month = rowMonth(row);
        const int slot = rowYearSlot(input.dates, input.previousServiceYear, row);
        const int top = g.rowTop(row);
        surface.setTextColor(plain);
        surface.textOut(g.xM, top, text(PreviewMonthFirst + month));

        // Months after the report month of the current service year have
        // nothing to show yet.
        const bool showFigures = haveRecord && !(current && row >= input.dates.monthsElapsed);
        if (showFigures) {
            const PublisherRecord record = table->record(selection);
            // A month whose box is on turns black; otherwise its figures keep the plain colour.
            if (input.monthOn[row])
                surface.setTextColor(Color::black());
            for (int k = 0; k < 5; ++k)
                if (auto cell = figureCellText(record, k, month, slot))
                    surface.textOut(g.figureRight(k), top, *cell);
            const std::string remark = remarksCellText(record, input.remarks, month, slot, input.language);
            if (!remark.empty()) {
                surface.setTextAlign({HAlign::Left, VAlign::Top, false});
                // Clipped to the row's remark cell, from xR to the box's right edge and down to
                // the next row's top.
                surface.textOutClipped(g.xR, top, {g.xR, top, width, g.rowTop(row + 1)}, remark);
                // Back to right alignment for the next row's figures.
                surface.setTextAlign(right);
            }
        }
        // Reset so the next row's month label starts in the plain colour, whatever this row's box
        // set.
        surface.setTextColor(plain);
    }

    surface.textOut(g.xM, g.yT, text(PreviewTotalCaption));
    if (haveRecord) {
        const PublisherRecord record = table->record(selection);
        surface.setTextColor(input.totalsOn ? Color::black() : Color::grey());
        for (int k = 0; k < 5; ++k) {
            // Totals follow previousServiceYear, the handled value; current-year totals run over
            // the elapsed months only.
            const std::string total = input.previousServiceYear
                                          ? previousYearTotal(record, input.dates, k)
                                          : serviceYearTotal(record, input.dates, k, input.dates.monthsElapsed);
            surface.textOut(g.figureRight(k), g.yT, total);
        }
    }

    surface.select(keptFont);
    surface.select(keptPen);
    surface.select(keptBrush);
}

} // namespace quorvel
