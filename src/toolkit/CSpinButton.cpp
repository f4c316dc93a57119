// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CSpinButton.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cstdint>

namespace quorvel {

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepRequested(towardsTop()); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepRequested(-towardsTop()); });
}

void CSpinButton::setRange(int bottom, int top)
{
    m_bottom = bottom;
    m_top = top;
}

void CSpinButton::setPosition(int position) { m_position = static_cast<std::int16_t>(position); }

void CSpinButton::moveBy(int step)
{
    const int low = std::min(m_bottom, m_top);
    const int high = std::max(m_bottom, m_top);
    setPosition(std::clamp(m_position + step, low, high));
}

void CSpinButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        emit stepRequested(towardsTop());
    else if (event->key() == Qt::Key_Down)
        emit stepRequested(-towardsTop());
    else
        QWidget::keyPressEvent(event);
}

void CSpinButton::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace quorvel
