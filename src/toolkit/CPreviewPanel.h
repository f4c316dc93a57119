// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/DrawingSurface.h"

#include <QWidget>

#include <functional>

namespace quorvel {

// A disabled, owner-drawn panel of the card window that draws through the
// DrawingSurface interface, like the printed card. The client rectangle is
// taken at the first paint and kept; the window makes the panel forget it
// when it opens.
class CPreviewPanel : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(DrawingSurface& surface, const Rect& box)>;

    explicit CPreviewPanel(QWidget* parent = nullptr);

    void setPainter(Painter painter) { m_painter = std::move(painter); }

    // The next paint takes the client rectangle afresh.
    void forgetRect() { m_rectCached = false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
    bool m_rectCached = false;
    Rect m_clientRect;
};

} // namespace quorvel
