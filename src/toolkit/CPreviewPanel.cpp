// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CPreviewPanel.h"

#include "print/qt/QtDrawingSurface.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

namespace quorvel {

CPreviewPanel::CPreviewPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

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

void CPreviewPanel::announceContentChange()
{
    emit contentAnnounced();
    if (!QAccessible::isActive())
        return;
    // A reader follows the description of what the panel shows; the table
    // or the text is read afresh on the next visit.
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    if (showsTable()) {
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    } else {
        const QString text = contentText();
        QAccessibleTextUpdateEvent changed(this, 0, m_announcedText, text);
        QAccessible::updateAccessibility(&changed);
        m_announcedText = text;
    }
}

} // namespace quorvel
