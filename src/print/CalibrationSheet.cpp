// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CalibrationSheet.h"

#include "app/ProgramTexts.h"
#include "print/CardFrame.h"
#include "print/CardGeometry.h"
#include "print/CardGrid.h"

#include <algorithm>
#include <string_view>

namespace quorvel {

namespace {

// The card's own rules stay in the background so that the scales, in black,
// are what the eye reads.
constexpr Color kLightRule{160, 160, 160};

// A surface that hands every pen the card's frame asks for out thin and
// light, and keeps its texts light, so the frame code draws the form as it
// always does, only in the background.
class LightFrameSurface : public DrawingSurface {
public:
    explicit LightFrameSurface(DrawingSurface& inner) : m_inner(inner) { m_inner.setTextColor(kLightRule); }
    ~LightFrameSurface() override { m_inner.setTextColor(Color::black()); }
    LightFrameSurface(const LightFrameSurface&) = delete;
    LightFrameSurface& operator=(const LightFrameSurface&) = delete;

    int unitsPerInchX() const override { return m_inner.unitsPerInchX(); }
    int unitsPerInchY() const override { return m_inner.unitsPerInchY(); }
    void setOneToOneMapping() override { m_inner.setOneToOneMapping(); }
    SurfaceObject createFont(const FontSpec& request) override { return m_inner.createFont(request); }
    SurfaceObject createPen(int) override
    {
        return m_inner.createColoredPen(std::max(1, m_inner.unitsPerInchX() / 300), kLightRule);
    }
    SurfaceObject createColoredPen(int width, Color) override { return createPen(width); }
    SurfaceObject stockObject(StockObject which) override { return m_inner.stockObject(which); }
    SurfaceObject select(SurfaceObject object) override { return m_inner.select(object); }
    void deleteObject(SurfaceObject object) override { m_inner.deleteObject(object); }
    void setTextAlign(TextAlign align) override { m_inner.setTextAlign(align); }
    TextAlign textAlign() const override { return m_inner.textAlign(); }
    void textOut(int x, int y, std::string_view utf8) override { m_inner.textOut(x, y, utf8); }
    void textOutClipped(int x, int y, const Rect& clip, std::string_view utf8) override
    {
        m_inner.textOutClipped(x, y, clip, utf8);
    }
    int textWidth(std::string_view utf8) override { return m_inner.textWidth(utf8); }
    void moveTo(int x, int y) override { m_inner.moveTo(x, y); }
    void lineTo(int x, int y) override { m_inner.lineTo(x, y); }
    Point currentPosition() const override { return m_inner.currentPosition(); }
    void rectangle(int left, int top, int right, int bottom) override { m_inner.rectangle(left, top, right, bottom); }
    void setTextColor(Color) override {}
    void setTransparentBackground() override { m_inner.setTransparentBackground(); }
    int borderWidth() const override { return m_inner.borderWidth(); }
    int borderHeight() const override { return m_inner.borderHeight(); }

private:
    DrawingSurface& m_inner;
};

// The complete card's header frame and body grid, without any publisher's
// data: a blank record leaves every box empty.
void drawCardFrame(DrawingSurface& surface, const CardData& blank)
{
    const CardGeometry g(surface, blank);
    HeaderFrame frame = drawFrameTitle(surface, blank, g);
    const SurfaceObject dataFont = surface.createFont({"Arial", fontHeightForTenths(100, g.ry), 400, 1, kDefaultPitch});
    const SurfaceObject previousFont = surface.select(dataFont);
    drawFrameAppointments(surface, blank, g, frame, dataFont);
    drawFrameCaptions(surface, blank, g, frame);
    surface.select(previousFont);
    surface.deleteObject(dataFont);
    surface.deleteObject(frame.captionFont);

    const BodyGeometry b = bodyGeometry(blank, g);
    const GridFonts fonts = createGridFonts(surface, blank, g);
    const SurfaceObject beforeGrid = surface.select(fonts.caption);
    drawGridCaptions(surface, blank, g, b, fonts);
    for (int row = 0; row < 12; ++row)
        drawGridMonthName(surface, g, b, fonts, row);
    surface.select(beforeGrid);
    surface.deleteObject(fonts.caption);
    surface.deleteObject(fonts.formCode);
    drawGridLines(surface, g, b);
}

struct SheetGeometry {
    CardGeometry g;
    BodyGeometry b;
    int gridTop = 0;  // the thick rule above the column captions
    int nameLine = 0; // the rule after "Nom :"
};

CardData completeCard(const CardData& card)
{
    CardData full = card;
    full.fullCard = true;
    return full;
}

SheetGeometry sheetGeometry(const DrawingSurface& surface, const CardData& full)
{
    SheetGeometry s{CardGeometry(surface, full), {}, 0, 0};
    s.b = bodyGeometry(full, s.g);
    s.gridTop = s.b.y0 + s.g.ry / 18 - 2 * s.b.rowHeight;
    s.nameLine = s.g.top + s.g.y(NameY) + s.g.ry / 20 + s.g.ry / 12;
    return s;
}

void drawLine(DrawingSurface& surface, int x0, int y0, int x1, int y1)
{
    surface.moveTo(x0, y0);
    surface.lineTo(x1, y1);
}

// One scale: a tick every half millimetre across the reference rule, the
// whole millimetres longer and numbered, every fifth longer still. The
// numbers alternate sides so that two neighbours never touch.
void drawScale(DrawingSurface& surface, const CalibrationScale& scale, SurfaceObject numberFont, int numberHeight,
               SurfaceObject letterFont)
{
    const bool across = scale.axis == ScaleAxis::Across;
    const int r = across ? surface.unitsPerInchX() : surface.unitsPerInchY();
    const int rAcross = across ? surface.unitsPerInchY() : surface.unitsPerInchX();
    const int halfShort = tenthsOfMillimetreToUnits(4, rAcross);
    const int halfMid = tenthsOfMillimetreToUnits(7, rAcross);
    const int halfLong = tenthsOfMillimetreToUnits(10, rAcross);
    const int gap = tenthsOfMillimetreToUnits(3, rAcross);
    // From the top of a text line to the middle of its digits, in Arial.
    const int digitMiddle = numberHeight * 55 / 100;

    SurfaceObject previousFont = surface.select(numberFont);
    for (int half = -2 * kScaleReach; half <= 2 * kScaleReach; ++half) {
        const int at = scale.reference + tenthsOfMillimetreToUnits(half * 5, r);
        const bool whole = half % 2 == 0;
        const int mm = half / 2;
        const int len = !whole ? halfShort : (mm % 5 == 0 ? halfLong : halfMid);
        if (across)
            drawLine(surface, at, scale.position - len, at, scale.position + len);
        else
            drawLine(surface, scale.position - len, at, scale.position + len, at);
        if (!whole)
            continue;
        const std::string number = std::to_string(mm);
        const bool firstSide = mm % 2 == 0;
        if (across) {
            surface.setTextAlign({HAlign::Center, firstSide ? VAlign::Bottom : VAlign::Top, false});
            surface.textOut(at, firstSide ? scale.position - halfLong - gap : scale.position + halfLong + gap, number);
        } else {
            surface.setTextAlign({firstSide ? HAlign::Right : HAlign::Left, VAlign::Top, false});
            surface.textOut(firstSide ? scale.position - halfLong - gap : scale.position + halfLong + gap,
                            at - digitMiddle, number);
        }
    }

    surface.select(letterFont);
    const std::string letter(1, scale.letter);
    const int end = scale.reference - tenthsOfMillimetreToUnits(kScaleReach * 10 + 25, r);
    if (across) {
        surface.setTextAlign({HAlign::Center, VAlign::Top, false});
        surface.textOut(end, scale.position - numberHeight * 2 / 3, letter);
    } else {
        surface.setTextAlign({HAlign::Center, VAlign::Top, false});
        surface.textOut(scale.position, end - numberHeight, letter);
    }
    surface.select(previousFont);
}

// The instructions, in the remarks column where a card has room for them.
void drawInstructions(DrawingSurface& surface, const SheetGeometry& s)
{
    const int height = fontHeightForTenths(55, s.g.ry);
    const SurfaceObject titleFont = surface.createFont({"Arial", height, 700, 0, kVariablePitch | kSwissFamily});
    const SurfaceObject textFont = surface.createFont({"Arial", height, 400, 0, kVariablePitch | kSwissFamily});
    const SurfaceObject previousFont = surface.select(titleFont);
    surface.setTextAlign({HAlign::Left, VAlign::Top, false});
    const int x = s.g.left + s.b.column[5] + s.g.rx / 12;
    int y = s.b.y0 + s.b.rowHeight / 4;
    const int pitch = height * 6 / 5;
    surface.textOut(x, y, programText(ProgramText::CalibrationSheetTitle));
    surface.select(textFont);
    std::string_view steps = programText(ProgramText::CalibrationSheetSteps);
    while (!steps.empty()) {
        const std::size_t end = steps.find('\n');
        y += pitch;
        surface.textOut(x, y, steps.substr(0, end));
        steps = end == std::string_view::npos ? std::string_view() : steps.substr(end + 1);
    }
    surface.select(previousFont);
    surface.deleteObject(titleFont);
    surface.deleteObject(textFont);
}

} // namespace

int tenthsOfMillimetreToUnits(int tenths, int resolution)
{
    // 254 tenths of a millimetre to the inch; rounded half away from zero.
    const long long scaled = static_cast<long long>(tenths) * resolution;
    return static_cast<int>(scaled >= 0 ? (scaled + 127) / 254 : -((-scaled + 127) / 254));
}

std::vector<CalibrationScale> calibrationScales(const DrawingSurface& surface, const CardData& card)
{
    const CardData full = completeCard(card);
    const SheetGeometry s = sheetGeometry(surface, full);
    const auto& c = s.b.column;
    const int h = s.b.rowHeight;
    const int left = s.g.left;
    return {
        // The rule that ends the month names, in the January row.
        {'A', ScaleAxis::Across, left + c[0], s.b.y0 + 4 * h + h / 2},
        // The thick rule over the column captions, in the hours column.
        {'B', ScaleAxis::Down, s.gridTop, left + (c[2] + c[3]) / 2},
        // The name line, just after "Nom :", left of the title.
        {'C', ScaleAxis::Down, s.nameLine, left + s.g.rx * 45 / 100},
        // The rule that starts the remarks, in the July row.
        {'D', ScaleAxis::Across, left + c[5], s.b.y0 + 10 * h + h / 2},
    };
}

std::vector<CalibrationScale> renderCalibrationSheet(DrawingSurface& surface, const CardData& card)
{
    surface.setOneToOneMapping();
    // No publisher: a blank table leaves every box of the frame empty.
    const PublisherTable blankTable;
    CardData full = completeCard(card);
    full.table = &blankTable;
    full.selectedRecord = 0;
    full.remarks = nullptr;
    {
        LightFrameSurface light(surface);
        drawCardFrame(light, full);
    }

    const SheetGeometry s = sheetGeometry(surface, full);
    const std::vector<CalibrationScale> scales = calibrationScales(surface, full);
    const int numberHeight = fontHeightForTenths(45, s.g.ry);
    const SurfaceObject numberFont = surface.createFont({"Arial", numberHeight, 400, 0, kVariablePitch | kSwissFamily});
    const SurfaceObject letterFont
        = surface.createFont({"Arial", fontHeightForTenths(80, s.g.ry), 700, 0, kVariablePitch | kSwissFamily});
    const SurfaceObject tickPen = surface.createPen(std::max(1, s.g.rx / 300));
    const SurfaceObject previousPen = surface.select(tickPen);
    for (const CalibrationScale& scale : scales)
        drawScale(surface, scale, numberFont, numberHeight, letterFont);
    restoreAndDelete(surface, previousPen, tickPen);
    surface.deleteObject(numberFont);
    surface.deleteObject(letterFont);

    drawInstructions(surface, s);
    return scales;
}

std::optional<std::string> correctedMargin(const std::string& margin, int readingTenths)
{
    // Hundredths of an inch in the reading, to the nearest.
    const int moved = tenthsOfMillimetreToUnits(readingTenths, 100);
    const int hundredths = inchesToUnits(margin, 100) + moved;
    if (hundredths < 0 || hundredths > 999)
        return std::nullopt;
    std::string out = std::to_string(hundredths / 100) + ".";
    out += static_cast<char>('0' + hundredths / 10 % 10);
    out += static_cast<char>('0' + hundredths % 10);
    return out;
}

} // namespace quorvel
