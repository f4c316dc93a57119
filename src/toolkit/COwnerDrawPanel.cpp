// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/COwnerDrawPanel.h"

#include "toolkit/CDialog.h"

#include <QPaintEvent>
#include <QPainter>

namespace quorvel {

COwnerDrawPanel::COwnerDrawPanel(QWidget* parent) : QWidget(parent)
{
    // The program paints every pixel itself; nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void COwnerDrawPanel::setOwner(CDialog* dialog, int controlId)
{
    m_owner = dialog;
    m_controlId = controlId;
}

void COwnerDrawPanel::paintEvent(QPaintEvent* event)
{
    if (!m_owner || event->region().isEmpty())
        return;
    QPainter painter(this);
    m_owner->paintPanel(m_controlId, painter);
}

} // namespace quorvel
