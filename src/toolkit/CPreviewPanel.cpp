// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CPreviewPanel.h"

#include "print/qt/QtDrawingSurface.h"

#include <QPaintEvent>
#include <QPainter>

namespace quorvel {

CPreviewPanel::CPreviewPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPreviewPanel::paintEvent(QPaintEvent* event)
{
    if (event->region().isEmpty())
        return;
    if (!m_rectCached) {
        m_clientRect = {0, 0, width(), height()};
        m_rectCached = true;
    }
    if (!m_painter)
        return;
    QPainter painter(this);
    QtDrawingSurface surface(painter);
    m_painter(surface, m_clientRect);
}

} // namespace quorvel
