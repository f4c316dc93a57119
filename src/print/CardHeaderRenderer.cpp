// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CardHeaderRenderer.h"

#include "app/StringTable.h"
#include "data/CodePage.h"
#include "data/NameFormat.h"
#include "print/CardFrame.h"
#include "print/CardGeometry.h"
#include "print/MonthlyFigures.h"

#include <string>

namespace quorvel {
namespace {

// The platform's default character set: the data font ignores the language's.
constexpr int kDefaultCharset = 1;
constexpr std::string_view kMarkText = "x";

std::string removeAll(std::string_view text, std::string_view what)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

// Draws one item at (Lm + x, Tm + y); empty texts leave their place blank.
void drawItem(DrawingSurface& surface, const CardGeometry& g, int x, int y, std::string_view text)
{
    if (!text.empty())
        surface.textOut(g.left + x, g.top + y, text);
}

} // namespace

void renderCardHeader(DrawingSurface& surface, const CardData& card)
{
    if (!card.table || (!card.printHeader && !card.fullCard))
        return;
    surface.setOneToOneMapping();
    const CardGeometry g(surface, card);
    const bool full = card.fullCard;
    const PublisherTable& table = *card.table;
    const int index = card.selectedRecord;
    const PublisherRecord record = table.record(index);
    const LanguageProfile& language = card.language;
    const char* codePage = language.codePage();

    // Fixed columns of the complete card; on pre-printed stock the layout's x.
    const std::string columns = full ? std::string(loadString(CardHeaderPositions)) : std::string();
    const auto itemX
        = [&](LayoutSlot slot, int column) { return full ? tableEntryToUnits(columns, column, g.rx) : g.x(slot); };

    HeaderFrame frame;
    if (full)
        frame = drawFrameTitle(surface, card, g);

    const SurfaceObject dataFont
        = surface.createFont({"Arial", fontHeightForTenths(100, g.ry), 400, kDefaultCharset, kDefaultPitch});
    const SurfaceObject previousFont = surface.select(dataFont);
    surface.setTextAlign({HAlign::Left, VAlign::Top, false});

    // 1. name
    drawItem(surface, g, itemX(NameX, 0), g.y(NameY), card.displayName);

    // 2. sex mark: female wins when both bits are set; an x of 0 means no mark.
    if (!full && card.printSexMark) {
        LayoutSlot sx = NameX, sy = NameY;
        bool mark = false;
        if (record.isFemale()) {
            sx = FemaleX, sy = FemaleY, mark = true;
        } else if (record.isMale()) {
            sx = MaleX, sy = MaleY, mark = true;
        }
        if (mark && g.x(sx) != 0)
            drawItem(surface, g, g.x(sx), g.y(sy), kMarkText);
    }

    // 3. address
    drawItem(surface, g, itemX(AddressX, 1), g.y(AddressY), decodeText(record.address(), codePage));

    // 4. telephone; "CR" puts both numbers on the one telephone line.
    std::string phone = decodeText(record.homePhone(), codePage);
    const bool cr = language.is("CR");
    if (cr) {
        if (!phone.empty() && !card.mobileText.empty())
            phone += " / ";
        phone += card.mobileText;
    }
    drawItem(surface, g, itemX(PhoneX, 2), g.y(PhoneY), phone);

    // 5. mobile
    if (!cr)
        drawItem(surface, g, itemX(MobileX, 3), g.y(MobileY), card.mobileText);

    // 6. date of birth
    drawItem(surface, g, itemX(BirthDateX, 4), g.y(BirthDateY),
             formatPublisherDate(table, index, PublisherDate::Birth, card.dateFormat, language));

    if (full)
        drawFrameAppointments(surface, card, g, frame, dataFont);

    // 7, 8. appointment marks
    if (!full && record.appointment() == 2)
        drawItem(surface, g, g.x(ElderX), g.y(ElderY), kMarkText);
    if (!full && record.appointment() == 1)
        drawItem(surface, g, g.x(ServantX), g.y(ServantY), kMarkText);

    // 9. date of baptism
    const int baptismY = g.y(BaptismDateY) + (full ? g.ry / 25 : 0);
    drawItem(surface, g, itemX(BaptismDateX, 5), baptismY,
             formatPublisherDate(table, index, PublisherDate::Baptism, card.dateFormat, language));

    // 10. anointed or other sheep, on the baptism line, only for the baptised
    if (hasBaptismDate(table, index)) {
        std::string text(loadString(record.isAnointed() ? AnointedMark : OtherSheepMark));
        int y = baptismY;
        if (language.is("cz")) {
            if (card.cardVersion == 0) {
                text = std::string(kMarkText);
                if (record.isAnointed())
                    y -= g.ry / 12;
            } else {
                text = removeAll(text, "[   ] ");
            }
        }
        drawItem(surface, g, itemX(AnointedX, 6), y, text);
    }

    // 11. pioneer mark of the report month
    const int reportSlot = ((card.dates.reportYear % 2) + 2) % 2;
    if (!full && pioneerMonthStatus(record, card.dates.reportMonth, reportSlot) == 2)
        drawItem(surface, g, g.x(PioneerX), g.y(PioneerY), kMarkText);

    if (full)
        drawFrameCaptions(surface, card, g, frame);

    surface.select(previousFont);
    surface.deleteObject(dataFont);
    if (full)
        surface.deleteObject(frame.captionFont);
}

} // namespace quorvel
