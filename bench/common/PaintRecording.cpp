// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintRecording.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

namespace quorvel::bench {

// Linear scan of the recorded ops; each match adds 1 because the comparison converts to 1 or 0.
int PaintRecording::count(Op::Kind kind) const
{
    int n = 0;
    for (const Op& op : m_ops)
        n += op.kind == kind;
    return n;
}

// Emits a Pen op only when the pen differs from the last one recorded. The first call always emits
// one, because m_havePen starts false.
void PaintRecording::usePen(const QPen& pen)
{
    if (m_havePen && m_pen == pen)
        return;
    m_ops.push_back({.kind = Op::Pen, .pen = pen});
    m_pen = pen;
    m_havePen = true;
}

void PaintRecording::text(const QPointF& baseline, const QString& text, const QFont& font, const QColor& color)
{
    // Only the colour of the pen shows in text.
    if (!m_havePen || m_pen.style() != Qt::SolidLine || m_pen.color() != color)
        usePen(QPen(color));
    if (!m_haveFont || m_font != font) {
        m_ops.push_back({.kind = Op::Font, .font = font});
        m_font = font;
        m_haveFont = true;
    }
    Op op{Op::Text};
    // The baseline is rounded to whole device pixels.
    op.point = baseline.toPoint();
    op.text = text;
    m_ops.push_back(std::move(op));
}

void PaintRecording::line(const QLine& line, const QPen& pen)
{
    usePen(pen);
    Op op{Op::Line};
    op.line = line;
    m_ops.push_back(std::move(op));
}

void PaintRecording::rect(const QRect& rect, const QPen& pen, const QBrush& brush)
{
    // Pen-less rectangles become Fill ops that carry their own brush. They leave the recorded pen
    // and brush state untouched, because replaying them uses fillRect, which does not read the
    // painter's pen or brush.
    if (pen.style() == Qt::NoPen) {
        Op op{Op::Fill};
        op.rect = rect;
        op.brush = brush;
        m_ops.push_back(std::move(op));
        return;
    }
    usePen(pen);
    // Brush changes are deduplicated like pens, so outlined rectangles sharing a brush emit only
    // one Brush op.
    if (!m_haveBrush || m_brush != brush) {
        m_ops.push_back({.kind = Op::Brush, .brush = brush});
        m_brush = brush;
        m_haveBrush = true;
    }
    Op op{Op::Rect};
    op.rect = rect;
    m_ops.push_back(std::move(op));
}

// Ops are replayed in recording order, so each Font, Pen or Brush op sets the painter state that
// the drawing ops after it use.
void PaintRecording::replay(QPainter& painter) const
{
    for (const Op& op : m_ops) {
        switch (op.kind) {
        case Op::Font:
            painter.setFont(op.font);
            break;
        case Op::Pen:
            painter.setPen(op.pen);
            break;
        case Op::Brush:
            painter.setBrush(op.brush);
            break;
        case Op::Text:
            painter.drawText(op.point, op.text);
            break;
        case Op::Line:
            painter.drawLine(op.line);
            break;
        case Op::Rect:
            painter.drawRect(op.rect);
            break;
        case Op::Fill:
            painter.fillRect(op.rect, op.brush);
            break;
        }
    }
}

// Takes the painter's calls as they reach a device: the state that is
// current at each drawing call, and the call.
class RecordingDevice::Engine : public QPaintEngine {
public:
    // Advertises every paint-engine feature so the painter passes its calls straight to this
    // engine.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Caches only the parts of the state marked dirty. The transform is applied at draw time, so
    // recorded positions are in device pixels.
    void updateState(const QPaintEngineState& changed) override
    {
        const DirtyFlags dirty = changed.state();
        if (dirty & DirtyPen)
            m_pen = changed.pen();
        if (dirty & DirtyBrush)
            m_brush = changed.brush();
        if (dirty & DirtyFont)
            m_font = changed.font();
        if (dirty & DirtyTransform)
            m_transform = changed.transform();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Text takes its colour from the current pen; only the position goes through the
        // transform, and the item's font is recorded unchanged.
        recording.text(m_transform.map(p), item.text(), item.font(), m_pen.color());
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            recording.line(m_transform.map(lines[i]), m_pen);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            recording.line(m_transform.map(lines[i]).toLine(), m_pen);
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            recording.rect(m_transform.mapRect(rects[i]), m_pen, m_brush);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            recording.rect(m_transform.mapRect(rects[i]).toRect(), m_pen, m_brush);
    }
    // Pixmaps are accepted and dropped, so they never appear in a recording.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    PaintRecording recording;

private:
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
};

RecordingDevice::RecordingDevice(QSize pixels, int dpiX, int dpiY)
    : m_pixels(pixels), m_dpiX(dpiX), m_dpiY(dpiY), m_engine(std::make_unique<Engine>())
{
}

RecordingDevice::~RecordingDevice() = default;

// Swaps in an empty recording. Its dedup state starts over too, so the next recording always opens
// with its own Pen, Font and Brush ops.
PaintRecording RecordingDevice::take() { return std::exchange(m_engine->recording, {}); }

QPaintEngine* RecordingDevice::paintEngine() const { return m_engine.get(); }

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_pixels.width();
    case PdmHeight:
        return m_pixels.height();
    case PdmWidthMM:
        // Millimetres come from pixels and resolution: 4961 pixels at 600 dpi gives 4961 × 25.4 /
        // 600 ≈ 210.01, which rounds to 210.
        return qRound(m_pixels.width() * 25.4 / m_dpiX);
    case PdmHeightMM:
        return qRound(m_pixels.height() * 25.4 / m_dpiY);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_dpiY;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // With a pixel ratio of 1, the scaled ratio equals the scale factor itself.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace quorvel::bench
