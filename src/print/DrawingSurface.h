// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
    static constexpr Color black() { return {0, 0, 0}; }
    static constexpr Color grey() { return {128, 128, 128}; }
};

// Pitch and family byte of a font request, as the card's fonts name them.
constexpr int kDefaultPitch = 0x00;
constexpr int kVariablePitch = 0x02;
constexpr int kRomanFamily = 0x10;
constexpr int kSwissFamily = 0x20;

struct FontSpec {
    std::string face; // "Arial", "Times New Roman"
    int height = 0;   // em height in device units
    int weight = 400; // 400 normal, 700 bold
    int charset = 0;
    int pitchAndFamily = 0;
    bool operator==(const FontSpec&) const = default;
};

enum class StockObject { WhiteBrush, NullPen, BlackPen, SystemFont };

// A drawing object owned by the surface. Selecting one returns the object of
// the same kind that was selected before, which the caller puts back.
struct SurfaceObject {
    enum class Kind : std::uint8_t { None, Font, Pen, Brush };
    Kind kind = Kind::None;
    int id = 0;
    bool operator==(const SurfaceObject&) const = default;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Bottom };

struct TextAlign {
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool followCurrentPosition = false;
    bool operator==(const TextAlign&) const = default;
};

// What a card is drawn on: a printer page, a PDF or image, a preview panel,
// or the recording surface of the tests. Whole device units, origin top
// left, y downwards.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual int unitsPerInchX() const = 0;
    virtual int unitsPerInchY() const = 0;
    virtual void setOneToOneMapping() = 0;

    virtual SurfaceObject createFont(const FontSpec& request) = 0;
    virtual SurfaceObject createPen(int width) = 0; // solid black
    // A solid pen in another colour, for marks that must stay in the
    // background; surfaces that only know black draw it black.
    virtual SurfaceObject createColoredPen(int width, Color color)
    {
        (void)color;
        return createPen(width);
    }
    virtual SurfaceObject stockObject(StockObject which) = 0;
    virtual SurfaceObject select(SurfaceObject object) = 0;
    virtual void deleteObject(SurfaceObject object) = 0;

    virtual void setTextAlign(TextAlign align) = 0;
    virtual TextAlign textAlign() const = 0;
    // With following on, x and y are ignored: the text starts (left) or ends
    // (right) at the current position, which moves to its other end.
    virtual void textOut(int x, int y, std::string_view utf8) = 0;
    virtual void textOutClipped(int x, int y, const Rect& clip, std::string_view utf8) = 0;
    virtual int textWidth(std::string_view utf8) = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual Point currentPosition() const = 0;
    virtual void rectangle(int left, int top, int right, int bottom) = 0;

    virtual void setTextColor(Color color) = 0;
    virtual void setTransparentBackground() = 0;

    virtual int borderWidth() const { return 1; }
    virtual int borderHeight() const { return 1; }

    // Printer surfaces only; the others accept and ignore them.
    virtual bool startDocument(std::string_view name) { return true; }
    virtual bool startPage() { return true; }
    virtual bool endPage() { return true; }
    virtual bool endDocument() { return true; }
};

} // namespace quorvel
