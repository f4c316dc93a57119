// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardBodyRenderer.h"

#include "print/CardGeometry.h"
#include "print/CardGrid.h"
#include "print/MonthlyFigures.h"

namespace quorvel {

void renderCardBody(DrawingSurface& surface, const CardData& card)
{
    // Without a publisher table nothing is drawn, and the surface's mapping and fonts are left
    // untouched.
    if (!card.table)
        return;
    surface.setOneToOneMapping();
    const CardGeometry g(surface, card);
    const BodyGeometry b = bodyGeometry(card, g);
    const bool full = card.fullCard;
    const bool current = !card.previousServiceYear;
    const CardDates& dates = card.dates;
    const PublisherRecord record = card.table->record(card.selectedRecord);
    const int h = b.rowHeight;
    const int Lm = g.left;

    // On the complete card each figure's right edge sits a tenth of an inch left of the next
    // column's grid line (b.column[kind + 1]). On a pre-printed card it sits at the layout's
    // column slot. Both rely on the right alignment set below.
    const auto figureX = [&](int kind) { return full ? Lm + b.column[kind + 1] - g.rx / 10 : Lm + g.x(columnX(kind)); };
    const int remarksX = full ? Lm + b.column[5] + g.rx / 15 : Lm + g.x(columnX(6));

    const SurfaceObject figureFont = surface.createFont(
        {"Arial", bodyFigureFontHeight(g.ry), 400, card.language.charset, kDefaultPitch | kSwissFamily});
    // The previous font is kept so it can be selected again before the figure font is deleted at
    // the end.
    const SurfaceObject previousFont = surface.select(figureFont);
    GridFonts gridFonts;
    if (full) {
        gridFonts = createGridFonts(surface, card, g);
        drawGridCaptions(surface, card, g, b, gridFonts);
    }

    const TextAlign right{HAlign::Right, VAlign::Top, false};
    // The figure font and right alignment are set again after the captions, and after each month
    // name, so figures are never drawn in a grid font.
    surface.select(figureFont);
    surface.setTextAlign(right);

    for (int i = 0; i < 12; ++i) {
        const int month = rowMonth(i);
        const int slot = rowYearSlot(dates, card.previousServiceYear, i);
        if (full) {
            drawGridMonthName(surface, g, b, gridFonts, i);
            surface.select(figureFont);
            surface.setTextAlign(right);
        }

        // On a pre-printed card, previous-year rows before monthsElapsed and rows whose month box
        // is off are skipped. For the current year, rows from monthsElapsed on are skipped on both
        // kinds of card. With monthsElapsed 3, only rows 0..2 print.
        bool rowOn = true;
        if (!full && ((!current && i < dates.monthsElapsed) || !card.monthOn[static_cast<std::size_t>(i)]))
            rowOn = false; // the pre-printed card already holds those months, or the box is off
        if (current && i >= dates.monthsElapsed)
            rowOn = false; // months still to come
        if (!rowOn)
            continue;

        // Rows are h apart from b.y0, and the totals line takes the slot of a thirteenth row (12 *
        // h).
        const int y = b.y0 + i * h;
        for (int kind = 0; kind < 5; ++kind)
            if (const auto text = figureCellText(record, kind, month, slot))
                surface.textOut(figureX(kind), y, *text);

        const std::string remarks = remarksCellText(record, card.remarks, month, slot, card.language);
        if (!remarks.empty()) {
            // Remarks read left to right from their column, then right alignment is restored for
            // the next row's figures.
            surface.setTextAlign({HAlign::Left, VAlign::Top, false});
            surface.textOut(remarksX, y, remarks);
            surface.setTextAlign(right);
        }
    }

    // Current-year totals count only the months up to the report month.
    if (card.totalsOn) {
        for (int kind = 0; kind < 5; ++kind) {
            const std::string text = current ? serviceYearTotal(record, dates, kind, dates.monthsElapsed)
                                             : previousYearTotal(record, dates, kind);
            surface.textOut(figureX(kind), b.y0 + 12 * h, text);
        }
    }

    // The figure font is deselected before it is deleted. The grid fonts exist only on the
    // complete card, and the grid lines are drawn after all the text.
    surface.select(previousFont);
    surface.deleteObject(figureFont);
    if (full) {
        surface.deleteObject(gridFonts.caption);
        surface.deleteObject(gridFonts.formCode);
        drawGridLines(surface, g, b);
    }
}

} // namespace quorvel
