// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/DrawingSurface.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QTransform>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

class QPainter;
class QPagedPaintDevice;

namespace quorvel {

// The drawing surface on a QPainter: a printer, a PDF writer, an image or
// a widget. One device unit is one unit of the reported resolution; by
// default that is the device's own logical resolution (for a PDF writer,
// the resolution it was given). Fonts are em heights in device pixels;
// "Arial" and "Times New Roman" are drawn with the metric-compatible faces
// fontconfig finds for them (Liberation where it is installed). Text
// references follow the old device-context rules: top is the top of the
// text cell, bottom is its descent line.
class QtDrawingSurface : public DrawingSurface {
public:
    // Resolution from the painter's device.
    explicit QtDrawingSurface(QPainter& painter);
    // A given resolution, for a panel whose pixels stand for some other
    // resolution; device units are still the device's pixels.
    QtDrawingSurface(QPainter& painter, int unitsPerInchX, int unitsPerInchY);
    ~QtDrawingSurface() override;

    // A paged device (printer, PDF writer) gets a new page for every page
    // after the first one this surface started, across documents, so that
    // several cards can follow each other in one file.
    void setPagedDevice(QPagedPaintDevice* device) { m_paged = device; }

    int unitsPerInchX() const override { return m_rx; }
    int unitsPerInchY() const override { return m_ry; }
    void setOneToOneMapping() override;

    SurfaceObject createFont(const FontSpec& request) override;
    SurfaceObject createPen(int width) override;
    SurfaceObject createColoredPen(int width, Color color) override;
    SurfaceObject stockObject(StockObject which) override;
    SurfaceObject select(SurfaceObject object) override;
    void deleteObject(SurfaceObject object) override;

    void setTextAlign(TextAlign align) override { m_align = align; }
    TextAlign textAlign() const override { return m_align; }
    void textOut(int x, int y, std::string_view utf8) override;
    void textOutClipped(int x, int y, const Rect& clip, std::string_view utf8) override;
    int textWidth(std::string_view utf8) override;

    void moveTo(int x, int y) override { m_position = {x, y}; }
    void lineTo(int x, int y) override;
    Point currentPosition() const override { return m_position; }
    void rectangle(int left, int top, int right, int bottom) override;

    void setTextColor(Color color) override { m_textColor = color; }
    void setTransparentBackground() override {}

    bool startDocument(std::string_view name) override;
    bool startPage() override;
    bool endPage() override { return true; }
    bool endDocument() override { return true; }

    // The Qt family drawn for a face the card asks for.
    static QString familyFor(const std::string& face);
    // The font realised for a request, as this surface draws it.
    static QFont fontFor(const FontSpec& request);

private:
    // What the text of one font measures on this device: its cell and the
    // widths of the texts asked for so far. Fonts of the same request share
    // it, so a card drawn again (the next page of an export) measures
    // nothing it measured before.
    // Looks a text up without copying it into a string first.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct FontMeasures {
        bool haveCell = false;
        int ascent = 0;
        int descent = 0;
        std::optional<QFontMetrics> metrics;
        std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths;
    };
    struct Object {
        SurfaceObject::Kind kind = SurfaceObject::Kind::None;
        QFont font;
        QPen pen;
        QBrush brush;
        FontMeasures* measures = nullptr; // fonts only
    };

    void drawText(int x, int y, std::string_view utf8, const Rect* clip);
    void applyFont();
    void applyBrush();
    FontMeasures& currentMeasures();
    const QFontMetrics& metricsOf(FontMeasures& measures);
    int measuredWidth(FontMeasures& measures, std::string_view utf8, const QString* text);
    FontMeasures* measuresFor(const FontSpec& request);
    // The painter's pen follows what is drawn, and changes only when the
    // next line or text needs another one: texts in the text colour, lines
    // and outlines in the selected pen.
    void useLinePen();
    void useTextPen();
    bool selectedPenDraws() const;
    // The device mapping when it scales by a fraction (a screen at 1.25,
    // 1.5 ...) and the selected pen is a one-pixel one; lines are then laid
    // on whole pixels by the surface itself.
    std::optional<QTransform> fractionalScale() const;
    void fillDeviceLine(const QTransform& device, Point from, Point to);

    QPainter& m_painter;
    QPagedPaintDevice* m_paged = nullptr;
    QTransform m_initialTransform;
    int m_rx;
    int m_ry;
    int m_nextId = 1;
    int m_pages = 0;
    std::map<int, Object> m_objects;
    std::map<std::tuple<std::string, int, int, int>, std::unique_ptr<FontMeasures>> m_measures;
    SurfaceObject m_font, m_pen, m_brush;
    // What the painter holds: a pen object's id, or kTextPenId for the pen
    // of m_paintedTextColor; the font and brush objects last applied; 0 for
    // a pen or brush the surface has not given it yet.
    static constexpr int kTextPenId = 0x7fffffff;
    int m_paintedPen = 0;
    Color m_paintedTextColor;
    int m_paintedFont = 0;
    const FontMeasures* m_paintedMeasures = nullptr;
    int m_paintedBrush = 0;
    TextAlign m_align;
    Point m_position;
    Color m_textColor = Color::black();
};

} // namespace quorvel
