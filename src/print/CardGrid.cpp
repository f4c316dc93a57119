// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardGrid.h"

#include "app/StringTable.h"
#include "print/MonthlyFigures.h"

#include <string>

namespace quorvel {
namespace {

// Byte offset of code point `n` of a UTF-8 text (its size when shorter).
std::size_t codePointOffset(std::string_view text, int n)
{
    // Only lead bytes, those whose top two bits are not 10, are counted, so a multi-byte character
    // counts once. For "aé b" with é stored as two bytes, n = 2 returns 3, the offset of the
    // space.
    std::size_t i = 0;
    for (int seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == n)
                return i;
            ++seen;
        }
    }
    // This is reached when n is at or past the number of code points, for any negative n (seen
    // never equals it), and for empty text.
    return text.size();
}

} // namespace

BodyGeometry bodyGeometry(const CardData& card, const CardGeometry& g)
{
    BodyGeometry b;
    const std::string_view columns = loadString(CardColumnWidths);
    for (int j = 0; j < 6; ++j)
        b.column[j] = tableEntryToUnits(columns, j, g.rx);
    // The last edge is not read from the table. It is 550 hundredths of rx, so with rx = 600 it is
    // 3300.
    b.column[6] = g.rx * 550 / 100;
    // On the complete card the first row starts one fiftieth of ry lower.
    b.y0 = g.top + g.y(BodyTop) + (card.fullCard ? g.ry / 50 : 0);
    // Integer division spreads the body height over twelve month rows. The totals row and the form
    // code line are drawn below them, at 12h and 13h.
    b.rowHeight = g.y(BodyHeight) / 12;
    return b;
}

GridFonts createGridFonts(DrawingSurface& surface, const CardData& card, const CardGeometry& g)
{
    const int charset = card.language.charset;
    const int family = kVariablePitch | kRomanFamily;
    // Both fonts use the card language's charset, unlike the header's data font. Nothing here
    // deletes them, so they stay with the caller.
    return {surface.createFont({"Times New Roman", fontHeightForTenths(65, g.ry), 400, charset, family}),
            surface.createFont({"Times New Roman", fontHeightForTenths(70, g.ry), 400, charset, family})};
}

void drawGridCaptions(DrawingSurface& surface, const CardData& card, const CardGeometry& g, const BodyGeometry& b,
                      const GridFonts& fonts)
{
    const int Lm = g.left;
    const int h = b.rowHeight;
    // Both caption lines lie above the first row. With ry = 600 and h = 100, y1 = y0 - 150 and y2
    // = y0 + 15 + 100 - 200 = y0 - 85.
    const int y1 = b.y0 + g.ry / 12 - 2 * h;
    const int y2 = b.y0 + g.ry / 40 + g.ry / 6 - 2 * h;
    const int c0 = b.column[0];

    surface.select(fonts.caption);
    surface.setTextAlign({HAlign::Center, VAlign::Top, false});
    // A number of zero or less keeps the caption on one line, centred over the month-name column.
    const int split = loadStringNumber(CardGridRows);
    const std::string_view caption = loadString(CardServiceYearCaption);
    const std::string year = std::to_string(serviceYearEnd(card.dates, card.previousServiceYear));
    if (split >= 1) {
        // Two left-aligned lines; the character at the split is left out.
        surface.setTextAlign({HAlign::Left, VAlign::Top, false});
        // For the caption "ABCDEF" with split 3, the offsets are 3 and 4, so the lines are "ABC"
        // and "EF".
        const std::size_t firstEnd = codePointOffset(caption, split);
        const std::size_t secondStart = codePointOffset(caption, split + 1);
        surface.textOut(Lm, y1, caption.substr(0, firstEnd));
        surface.textOut(Lm, y2, caption.substr(secondStart));
        surface.textOut(Lm + c0 / 2 + g.rx / 10, y2, year);
        // Centre alignment is put back for the column captions below.
        surface.setTextAlign({HAlign::Center, VAlign::Top, false});
    } else {
        surface.textOut(Lm + c0 / 2, y1, caption);
        surface.textOut(Lm + c0 / 2, y2, year);
    }

    for (int j = 0; j < 6; ++j) {
        // The midpoint is relative to the left margin, and c6 closes the sixth column.
        const int mid = b.column[j] + (b.column[j + 1] - b.column[j]) / 2;
        const std::string_view text = loadString(CardColumnFirst + j);
        // A caption splits at its first space, or failing that at its first hyphen, and the
        // separator is not drawn. One-word captions go once at y0 + ry/8 - 2h, which lies between
        // y1 and y2 (y0 - 125 in the example above).
        std::size_t at = text.find(' ');
        if (at == std::string_view::npos)
            at = text.find('-');
        if (at == std::string_view::npos) {
            surface.textOut(Lm + mid, b.y0 + g.ry / 8 - 2 * h, text);
        } else {
            surface.textOut(Lm + mid, y1, text.substr(0, at));
            surface.textOut(Lm + mid, y2, text.substr(at + 1));
        }
    }
}

void drawGridMonthName(DrawingSurface& surface, const CardGeometry& g, const BodyGeometry& b, const GridFonts& fonts,
                       int row)
{
    const int h = b.rowHeight;
    surface.select(fonts.caption);
    surface.setTextAlign({HAlign::Left, VAlign::Top, false});
    // Each name sits a seventh of a row below its row's top, and rowMonth picks which month a row
    // shows.
    surface.textOut(g.left, b.y0 + row * h + h / 7, loadString(CardMonthFirst + rowMonth(row)));
    if (row == 11) {
        surface.textOut(g.left, b.y0 + 12 * h + h / 7, loadString(CardTotalCaption));
        surface.select(fonts.formCode);
        surface.textOut(g.left, b.y0 + 13 * h + h / 7, loadString(CardFormCode));
        // The caption font is selected again so that it stays selected after the call.
        surface.select(fonts.caption);
    }
}

void drawGridLines(DrawingSurface& surface, const CardGeometry& g, const BodyGeometry& b)
{
    const int Lm = g.left;
    const int h = b.rowHeight;
    const int right = Lm + b.column[6];
    // Because ry/18 < ry/12, the thick top rule lies above both caption lines.
    const int yTop = b.y0 + g.ry / 18 - 2 * h;
    const int e = g.ry / 80;
    const int yBottom = b.y0 + 13 * h - e;

    const SurfaceObject thick = surface.createPen(8);
    const SurfaceObject thin = surface.createPen(2);
    const SurfaceObject previous = surface.select(thick);
    surface.moveTo(Lm, yTop);
    surface.lineTo(right, yTop);

    surface.select(thin);
    // Fourteen rules mark the tops of the twelve month rows, the top of the totals row and its
    // bottom. Each is raised by e.
    for (int r = 0; r <= 13; ++r) {
        surface.moveTo(Lm, b.y0 + r * h - e);
        surface.lineTo(right, b.y0 + r * h - e);
    }
    // The bottom of the totals row is drawn again, heavier, back to the left.
    surface.select(thick);
    // The current position is still (right, yBottom), so this retraces the last rule.
    surface.lineTo(Lm, yBottom);
    surface.select(thin);

    for (int j = 0; j < 6; ++j) {
        surface.moveTo(Lm + b.column[j], yTop);
        surface.lineTo(Lm + b.column[j], yBottom);
    }
    // The earlier pen is put back first, so that neither pen is deleted while selected.
    surface.select(previous);
    surface.deleteObject(thick);
    surface.deleteObject(thin);
}

} // namespace quorvel
