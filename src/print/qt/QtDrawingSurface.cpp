// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/qt/QtDrawingSurface.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

constexpr int stockId(StockObject which) { return -1 - static_cast<int>(which); }

QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

int deviceResolution(const QPainter& painter, bool horizontal)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return 96;
    const int r = horizontal ? device->logicalDpiX() : device->logicalDpiY();
    return r > 0 ? r : 96;
}

} // namespace

QtDrawingSurface::QtDrawingSurface(QPainter& painter)
    : QtDrawingSurface(painter, deviceResolution(painter, true), deviceResolution(painter, false))
{
}

QtDrawingSurface::QtDrawingSurface(QPainter& painter, int unitsPerInchX, int unitsPerInchY)
    : m_painter(painter), m_initialTransform(painter.worldTransform()), m_rx(unitsPerInchX), m_ry(unitsPerInchY)
{
    // The stock objects a fresh device context starts with.
    Object whiteBrush{SurfaceObject::Kind::Brush, {}, {}, QBrush(Qt::white)};
    Object nullPen{SurfaceObject::Kind::Pen, {}, QPen(Qt::NoPen), {}};
    QPen black(Qt::black);
    black.setWidth(0); // one device pixel, whatever the transform
    Object blackPen{SurfaceObject::Kind::Pen, {}, black, {}};
    // The variable-width system font: a small sans-serif sized for the
    // device, about what a 96-dpi screen shows as its 13-pixel default.
    FontSpec system{"System", std::max(1, m_ry * 13 / 96), 400, 0, kVariablePitch | kSwissFamily};
    Object systemFont{SurfaceObject::Kind::Font, fontFor(system), {}, {}, measuresFor(system)};
    m_objects[stockId(StockObject::WhiteBrush)] = whiteBrush;
    m_objects[stockId(StockObject::NullPen)] = nullPen;
    m_objects[stockId(StockObject::BlackPen)] = blackPen;
    m_objects[stockId(StockObject::SystemFont)] = systemFont;
    m_font = {SurfaceObject::Kind::Font, stockId(StockObject::SystemFont)};
    m_pen = {SurfaceObject::Kind::Pen, stockId(StockObject::BlackPen)};
    m_brush = {SurfaceObject::Kind::Brush, stockId(StockObject::WhiteBrush)};
    // The pen and brush reach the painter only when something is drawn
    // with them. A PDF writer writes out the pen and brush it holds at the
    // top of every page, so a card that never needs them (the data-only
    // card: texts in black) must not hand them over just in case.
    m_painter.setBackgroundMode(Qt::TransparentMode);
    applyFont();
}

QtDrawingSurface::~QtDrawingSurface() = default;

void QtDrawingSurface::setOneToOneMapping()
{
    // Every renderer asks for this at its start, usually with the mapping
    // already in place. Setting even the same transform again makes a PDF
    // writer restore its graphics state and write the pen and brush anew,
    // on every page.
    if (m_painter.worldTransform() != m_initialTransform)
        m_painter.setWorldTransform(m_initialTransform);
}

QString QtDrawingSurface::familyFor(const std::string& face)
{
    // The card is measured for these three faces. Asked for by these names,
    // fontconfig gives the face installed with the same metrics (Liberation,
    // else Arimo, Tinos and Cousine, or the like), so that the captions keep
    // their widths on any system that has one of them.
    if (face == "Arial" || face == "System" || face == "MS Sans Serif" || face.empty())
        return QStringLiteral("Arial");
    if (face == "Times New Roman")
        return QStringLiteral("Times New Roman");
    if (face == "Courier New")
        return QStringLiteral("Courier New");
    return QString::fromStdString(face);
}

QFont QtDrawingSurface::fontFor(const FontSpec& request)
{
    QFont font(familyFor(request.face));
    font.setPixelSize(std::max(1, request.height));
    font.setWeight(request.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    const int family = request.pitchAndFamily & 0xF0;
    font.setStyleHint(family == kRomanFamily ? QFont::Serif : QFont::SansSerif);
    // Exact metrics matter more than screen hinting: positions are measured.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

SurfaceObject QtDrawingSurface::createFont(const FontSpec& request)
{
    const SurfaceObject handle{SurfaceObject::Kind::Font, m_nextId++};
    m_objects[handle.id] = Object{SurfaceObject::Kind::Font, fontFor(request), {}, {}, measuresFor(request)};
    return handle;
}

QtDrawingSurface::FontMeasures* QtDrawingSurface::measuresFor(const FontSpec& request)
{
    // Everything fontFor reads from the request, and nothing else.
    auto key = std::make_tuple(request.face, std::max(1, request.height), request.weight >= 700 ? 700 : 400,
                               request.pitchAndFamily & 0xF0);
    auto& slot = m_measures[std::move(key)];
    if (!slot)
        slot = std::make_unique<FontMeasures>();
    return slot.get();
}

SurfaceObject QtDrawingSurface::createPen(int width)
{
    QPen pen(Qt::black);
    pen.setWidth(std::max(0, width));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const SurfaceObject handle{SurfaceObject::Kind::Pen, m_nextId++};
    m_objects[handle.id] = Object{SurfaceObject::Kind::Pen, {}, pen, {}};
    return handle;
}

SurfaceObject QtDrawingSurface::createColoredPen(int width, Color color)
{
    const SurfaceObject handle = createPen(width);
    m_objects[handle.id].pen.setColor(QColor(color.r, color.g, color.b));
    return handle;
}

SurfaceObject QtDrawingSurface::stockObject(StockObject which)
{
    const int id = stockId(which);
    return {m_objects.at(id).kind, id};
}

SurfaceObject QtDrawingSurface::select(SurfaceObject object)
{
    const auto it = m_objects.find(object.id);
    if (it == m_objects.end() || it->second.kind != object.kind)
        return {};
    SurfaceObject previous;
    switch (object.kind) {
    case SurfaceObject::Kind::Font:
        // Like the pen, the font reaches the painter when a text needs it:
        // the renderers put the old font back between texts.
        previous = m_font;
        m_font = object;
        break;
    case SurfaceObject::Kind::Pen:
        // The painter gets the pen when a line or outline needs it.
        previous = m_pen;
        m_pen = object;
        break;
    case SurfaceObject::Kind::Brush:
        previous = m_brush;
        m_brush = object;
        break;
    default:
        break;
    }
    return previous;
}

void QtDrawingSurface::deleteObject(SurfaceObject object)
{
    if (object.id < 0)
        return; // stock objects live as long as the surface
    // An object still selected stays usable until it is replaced, as a
    // device context would refuse to delete it.
    if (object == m_font || object == m_pen || object == m_brush)
        return;
    m_objects.erase(object.id);
}

void QtDrawingSurface::applyFont()
{
    const auto it = m_objects.find(m_font.id);
    if (it == m_objects.end())
        return;
    // Fonts of the same request are the same font to the painter.
    if (m_paintedFont == m_font.id || (m_paintedMeasures && m_paintedMeasures == it->second.measures))
        return;
    m_painter.setFont(it->second.font);
    m_paintedFont = m_font.id;
    m_paintedMeasures = it->second.measures;
}

void QtDrawingSurface::applyBrush()
{
    if (m_paintedBrush == m_brush.id)
        return;
    const auto it = m_objects.find(m_brush.id);
    if (it == m_objects.end())
        return;
    m_painter.setBrush(it->second.brush);
    m_paintedBrush = m_brush.id;
}

QtDrawingSurface::FontMeasures& QtDrawingSurface::currentMeasures()
{
    const auto it = m_objects.find(m_font.id);
    if (it != m_objects.end() && it->second.measures)
        return *it->second.measures;
    static FontMeasures none;
    none = {};
    return none;
}

const QFontMetrics& QtDrawingSurface::metricsOf(FontMeasures& measures)
{
    // Measured in the font as the painter holds it on this device.
    if (!measures.metrics) {
        applyFont();
        measures.metrics.emplace(m_painter.font(), m_painter.device());
    }
    return *measures.metrics;
}

int QtDrawingSurface::measuredWidth(FontMeasures& measures, std::string_view utf8, const QString* text)
{
    const auto found = measures.widths.find(utf8);
    if (found != measures.widths.end())
        return found->second;
    const int width = metricsOf(measures).horizontalAdvance(text ? *text : toQString(utf8));
    measures.widths.emplace(std::string(utf8), width);
    return width;
}

int QtDrawingSurface::textWidth(std::string_view utf8) { return measuredWidth(currentMeasures(), utf8, nullptr); }

void QtDrawingSurface::useLinePen()
{
    if (m_paintedPen == m_pen.id)
        return;
    const auto it = m_objects.find(m_pen.id);
    if (it == m_objects.end())
        return;
    m_painter.setPen(it->second.pen);
    m_paintedPen = m_pen.id;
}

void QtDrawingSurface::useTextPen()
{
    const QColor color(m_textColor.r, m_textColor.g, m_textColor.b);
    if (m_paintedPen == kTextPenId && m_paintedTextColor == m_textColor)
        return;
    // Text is filled with the pen's colour; its width and caps play no
    // part, so a solid line pen of the text colour draws the same text.
    if (m_paintedPen != kTextPenId && m_paintedPen != 0) {
        const QPen& current = m_painter.pen();
        if (current.style() == Qt::SolidLine && current.brush().style() == Qt::SolidPattern && current.color() == color)
            return;
    }
    m_painter.setPen(color);
    m_paintedPen = kTextPenId;
    m_paintedTextColor = m_textColor;
}

void QtDrawingSurface::drawText(int x, int y, std::string_view utf8, const Rect* clip)
{
    const QString text = toQString(utf8);
    FontMeasures& measures = currentMeasures();
    if (!measures.haveCell) {
        const QFontMetrics& metrics = metricsOf(measures);
        measures.ascent = metrics.ascent();
        measures.descent = metrics.descent();
        measures.haveCell = true;
    }
    const Point anchor = m_align.followCurrentPosition ? m_position : Point{x, y};
    // A left-aligned text that leaves the current position alone never
    // needs its width.
    const bool needWidth = m_align.horizontal != HAlign::Left || m_align.followCurrentPosition;
    const int width = needWidth ? measuredWidth(measures, utf8, &text) : 0;

    int left = anchor.x;
    if (m_align.horizontal == HAlign::Center)
        left = anchor.x - width / 2;
    else if (m_align.horizontal == HAlign::Right)
        left = anchor.x - width;
    // Top: the reference is the top of the cell (ascent above the baseline);
    // bottom: the reference is the bottom of the cell (the descent line).
    const int baseline = m_align.vertical == VAlign::Top ? anchor.y + measures.ascent : anchor.y - measures.descent;

    if (m_align.followCurrentPosition) {
        if (m_align.horizontal == HAlign::Left)
            m_position.x = left + width;
        else if (m_align.horizontal == HAlign::Right)
            m_position.x = left;
    }

    useTextPen();
    applyFont();
    if (clip) {
        m_painter.save();
        m_painter.setClipRect(QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top));
        m_painter.drawText(QPoint(left, baseline), text);
        m_painter.restore();
    } else {
        m_painter.drawText(QPoint(left, baseline), text);
    }
}

void QtDrawingSurface::textOut(int x, int y, std::string_view utf8) { drawText(x, y, utf8, nullptr); }

void QtDrawingSurface::textOutClipped(int x, int y, const Rect& clip, std::string_view utf8)
{
    drawText(x, y, utf8, &clip);
}

bool QtDrawingSurface::selectedPenDraws() const
{
    const auto it = m_objects.find(m_pen.id);
    return it != m_objects.end() && it->second.pen.style() != Qt::NoPen;
}

std::optional<QTransform> QtDrawingSurface::fractionalScale() const
{
    // A screen scaled by 1.25, 1.5 or 1.75 maps one unit onto a fraction of
    // a pixel more than one: a one-pixel line then falls between pixels and
    // is drawn twice as thick or not at all, depending on where it lies.
    // Whole scales, printers and files draw their lines as they are.
    const QTransform device = m_painter.deviceTransform();
    if (device.type() != QTransform::TxScale)
        return std::nullopt;
    const auto whole = [](qreal scale) { return scale == static_cast<qreal>(qRound(scale)); };
    if (whole(device.m11()) && whole(device.m22()))
        return std::nullopt;
    const auto it = m_objects.find(m_pen.id);
    if (it == m_objects.end() || it->second.pen.width() > 1)
        return std::nullopt;
    return device;
}

void QtDrawingSurface::fillDeviceLine(const QTransform& device, Point from, Point to)
{
    // The line of one unit becomes exactly one row or column of pixels: the
    // one where the unit's own top-left corner falls, rounded. Its length
    // runs up to the first pixel of the end point, which is not drawn.
    const auto pixel = [](qreal at) { return static_cast<int>(std::floor(at + 0.5)); };
    const int x0 = pixel(device.map(QPointF(std::min(from.x, to.x), 0)).x());
    const int x1 = pixel(device.map(QPointF(std::max(from.x, to.x), 0)).x());
    const int y0 = pixel(device.map(QPointF(0, std::min(from.y, to.y))).y());
    const int y1 = pixel(device.map(QPointF(0, std::max(from.y, to.y))).y());
    const QRect pixels
        = from.y == to.y ? QRect(x0, y0, std::max(1, x1 - x0), 1) : QRect(x0, y0, 1, std::max(1, y1 - y0));
    // Back to units: the rectangle covers the centres of exactly those pixels.
    const QTransform back = device.inverted();
    const QColor colour = m_objects.at(m_pen.id).pen.color();
    m_painter.fillRect(back.mapRect(QRectF(pixels)), colour);
}

void QtDrawingSurface::lineTo(int x, int y)
{
    if (selectedPenDraws()) {
        const auto device = fractionalScale();
        if (device && (x == m_position.x || y == m_position.y)) {
            fillDeviceLine(*device, m_position, {x, y});
        } else {
            useLinePen();
            m_painter.drawLine(QPoint(m_position.x, m_position.y), QPoint(x, y));
        }
    }
    m_position = {x, y};
}

void QtDrawingSurface::rectangle(int left, int top, int right, int bottom)
{
    const QRect area(left, top, right - left, bottom - top);
    applyBrush();
    if (!selectedPenDraws()) {
        m_painter.fillRect(area, m_painter.brush());
        return;
    }
    if (const auto device = fractionalScale()) {
        // The inside first, then the four sides as single pixel lines.
        m_painter.fillRect(area, m_painter.brush());
        const int r = right - 1;
        const int b = bottom - 1;
        fillDeviceLine(*device, {left, top}, {right, top});
        fillDeviceLine(*device, {left, b}, {right, b});
        fillDeviceLine(*device, {left, top}, {left, bottom});
        fillDeviceLine(*device, {r, top}, {r, bottom});
        return;
    }
    useLinePen();
    m_painter.drawRect(area.adjusted(0, 0, -1, -1));
}

bool QtDrawingSurface::startDocument(std::string_view) { return true; }

bool QtDrawingSurface::startPage()
{
    if (m_pages > 0 && m_paged)
        m_paged->newPage();
    ++m_pages;
    return true;
}

} // namespace quorvel
