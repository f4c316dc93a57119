// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardFrame.h"

#include "app/StringTable.h"
#include "print/MonthlyFigures.h"

#include <algorithm>
#include <string>

namespace quorvel {

void drawCheckBox(DrawingSurface& surface, int x, int y, bool crossed)
{
    const int a = surface.unitsPerInchX() / 13;
    const int b = surface.unitsPerInchY() / 13;
    const SurfaceObject pen = surface.createPen(surface.unitsPerInchX() / 120);
    const SurfaceObject previous = surface.select(pen);
    surface.moveTo(x, y);
    surface.lineTo(x - a, y);
    surface.lineTo(x - a, y - b);
    surface.lineTo(x, y - b);
    surface.lineTo(x, y);
    if (crossed) {
        surface.lineTo(x - a, y - b);
        surface.moveTo(x, y - b);
        surface.lineTo(x - a, y);
    }
    restoreAndDelete(surface, previous, pen);
}

HeaderFrame drawFrameTitle(DrawingSurface& surface, const CardData& card, const CardGeometry& g)
{
    const int charset = card.language.charset;
    const int W = g.cardWidth();

    const int titleTenths = card.language.is("Ita") ? 105 : 110;
    const SurfaceObject titleFont = surface.createFont(
        {"Times New Roman", fontHeightForTenths(titleTenths, g.ry), 700, charset, kVariablePitch | kRomanFamily});
    SurfaceObject previous = surface.select(titleFont);
    surface.setTextAlign({HAlign::Center, VAlign::Top, false});
    surface.textOut(g.left + W / 2, g.top, loadString(CardTitle));
    restoreAndDelete(surface, previous, titleFont);

    HeaderFrame frame;
    frame.captionFont
        = surface.createFont({"Arial", fontHeightForTenths(70, g.ry), 400, charset, kVariablePitch | kSwissFamily});
    previous = surface.select(frame.captionFont);
    surface.setTextAlign({HAlign::Left, VAlign::Top, false});
    const int labelX = g.left + W - tableEntryToUnits(loadString(CardFrameOffset), 0, g.rx);
    surface.textOut(labelX, g.top, loadString(MaleText));
    surface.textOut(labelX, g.top + g.ry / 9, loadString(FemaleText));

    const PublisherRecord record = card.table->record(card.selectedRecord);
    // Each box shows its own bit: a record with both bits gets two crosses.
    drawCheckBox(surface, g.left + W, g.top + g.ry / 12, record.isMale());
    drawCheckBox(surface, g.left + W, g.top + g.ry / 9 + g.ry / 12, record.isFemale());
    surface.select(previous);
    return frame;
}

void drawFrameAppointments(DrawingSurface& surface, const CardData& card, const CardGeometry& g, HeaderFrame& frame,
                           SurfaceObject dataFont)
{
    const PublisherRecord record = card.table->record(card.selectedRecord);
    const int appointment = record.appointment();
    const int rx = g.rx;
    const int ry = g.ry;

    surface.select(frame.captionFont);
    surface.setTextAlign({HAlign::Right, VAlign::Top, true});
    // The appointment row was measured on a slightly taller inch.
    surface.moveTo(g.left + g.cardWidth(), g.top + inchesToUnits(card.layout.value(ServantY), ry + ry / 20));
    surface.textOut(0, 0, loadString(CardServantCaption));
    const Point p = surface.currentPosition();
    drawCheckBox(surface, p.x - rx / 18, p.y + ry / 12, appointment == 1);

    surface.moveTo(p.x - rx / 5, p.y);
    surface.textOut(0, 0, loadString(CardElderCaption));
    const Point q = surface.currentPosition();
    drawCheckBox(surface, q.x - rx / 18, q.y + ry / 12, appointment == 2);

    const Point r{q.x, q.y + ry / 8};
    surface.moveTo(r.x, r.y);
    // The pioneer box follows the report month, whichever year the body shows.
    const bool regularPioneer
        = pioneerMonthStatus(record, card.dates.reportMonth, ((card.dates.reportYear % 2) + 2) % 2) == 2;
    drawCheckBox(surface, r.x - rx / 18, r.y + ry / 12, regularPioneer);
    surface.setTextAlign({HAlign::Left, VAlign::Top, false});
    surface.textOut(r.x, r.y, loadString(CardRegularPioneerCaption));

    surface.select(dataFont);
    frame.xlim = r.x - rx / 4;
    const int w1 = surface.textWidth(loadString(CardBaptismDateCaption));
    const int w2 = surface.textWidth(loadString(CardAnointedCaption));
    // With captions wider than the room left of xlim the formula would turn
    // negative and draw the rule backwards: the rule then has no length.
    frame.gap = std::max(0, (frame.xlim - g.left - w1 - w2) / 2 + rx / 3);
}

namespace {

// A caption drawn from a start point; its rule runs from just right of the
// caption's end, a little lower, to endX. Returns the caption's end.
Point captionWithRule(DrawingSurface& surface, const CardGeometry& g, Point start, int captionId, int endX)
{
    surface.moveTo(start.x, start.y);
    surface.textOut(0, 0, loadString(captionId));
    const Point end = surface.currentPosition();
    const int ruleY = end.y + g.ry / 12;
    const int startX = end.x + g.rx / 20;
    surface.moveTo(startX, ruleY);
    // A caption that reaches past the rule's end gets no rule, never one
    // drawn backwards across its own text.
    surface.lineTo(std::max(startX, endX), ruleY);
    return end;
}

} // namespace

void drawFrameCaptions(DrawingSurface& surface, const CardData& card, const CardGeometry& g, const HeaderFrame& frame)
{
    const int rx = g.rx;
    const int ry = g.ry;
    const int Lm = g.left;
    const int Tm = g.top;
    const int W = g.cardWidth();
    const bool cr = card.language.is("CR");

    surface.select(frame.captionFont);
    const SurfaceObject rulePen = surface.createPen(2);
    const SurfaceObject previousPen = surface.select(rulePen);
    surface.setTextAlign({HAlign::Left, VAlign::Top, true});

    captionWithRule(surface, g, {Lm, Tm + g.y(NameY) + ry / 20}, CardNameCaption, Lm + W);
    captionWithRule(surface, g, {Lm, Tm + g.y(AddressY) + ry / 15}, CardAddressCaption, Lm + W);
    const int yt = Tm + g.y(PhoneY) + ry / 15;
    if (cr) {
        // One telephone line holds both numbers: no mobile caption.
        captionWithRule(surface, g, {Lm, yt}, CardPhoneCaption, Lm + W / 2);
        captionWithRule(surface, g, {Lm + W / 2 + rx / 20, yt}, CardBirthDateCaption, Lm + W);
    } else {
        captionWithRule(surface, g, {Lm, yt}, CardPhoneCaption, Lm + W / 3);
        captionWithRule(surface, g, {Lm + W / 3 + rx / 20, yt}, CardMobileCaption, Lm + 2 * (W / 3));
        captionWithRule(surface, g, {Lm + 2 * (W / 3) + rx / 20, yt}, CardBirthDateCaption, Lm + W);
    }
    const int yb = Tm + inchesToUnits(card.layout.value(BaptismDateY), ry + ry / 20) + ry / 15;
    // The baptism rule's end depends on where its own caption ends.
    surface.moveTo(Lm, yb);
    surface.textOut(0, 0, loadString(CardBaptismDateCaption));
    const Point e = surface.currentPosition();
    surface.moveTo(e.x + rx / 20, e.y + ry / 12);
    surface.lineTo(e.x + rx / 20 + frame.gap, e.y + ry / 12);
    captionWithRule(surface, g, {e.x + 2 * (rx / 20) + frame.gap, yb}, CardAnointedCaption, frame.xlim);

    restoreAndDelete(surface, previousPen, rulePen);
}

} // namespace quorvel
