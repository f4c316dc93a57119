// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QFont>
#include <QLine>
#include <QPaintDevice>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace quorvel::bench {

// The drawing that reached a painter, as plain QPainter calls: texts at
// their baselines in their fonts and colours, lines, outlined and filled
// rectangles. Replaying it is the least any surface can do to draw the same
// page, so it is the floor the benchmarks measure the real drawing against.
// Pens and fonts are set only where the next call needs another one.
class PaintRecording {
public:
    struct Op {
        enum Kind { Font, Pen, Brush, Text, Line, Rect, Fill } kind = Text;
        QFont font = {};
        QPen pen = {};
        QBrush brush = {};
        QPoint point = {};
        QString text = {};
        QLine line = {};
        QRect rect = {};
    };

    void replay(QPainter& painter) const;
    const std::vector<Op>& ops() const { return m_ops; }
    int count(Op::Kind kind) const;

    // Recording side, used by RecordingDevice.
    void text(const QPointF& baseline, const QString& text, const QFont& font, const QColor& color);
    void line(const QLine& line, const QPen& pen);
    void rect(const QRect& rect, const QPen& pen, const QBrush& brush);

private:
    void usePen(const QPen& pen);
    std::vector<Op> m_ops;
    bool m_havePen = false, m_haveBrush = false, m_haveFont = false;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
};

// A paint device of a given size and resolution that draws nothing and
// records what is painted on it.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize pixels, int dpiX, int dpiY);
    ~RecordingDevice() override;

    // What was painted since the last take.
    PaintRecording take();

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_pixels;
    int m_dpiX, m_dpiY;
    std::unique_ptr<Engine> m_engine;
};

} // namespace quorvel::bench
