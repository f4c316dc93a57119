// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CSpinButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quorvel {

// Both arrows are children that never take the focus, so keyboard focus stays on the spin button
// itself. With auto-repeat on, holding an arrow down sends a run of clicks, and each click asks
// for one step.
CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    // The sign follows the range's direction. With the default range of bottom 100 and top 0,
    // towardsTop() is -1, so the up arrow asks for -1.
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepRequested(towardsTop()); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepRequested(-towardsTop()); });
}

// The current position is not clamped here; only moveBy keeps it inside the range.
void CSpinButton::setRange(int bottom, int top)
{
    m_bottom = bottom;
    m_top = top;
}

// The position is narrowed to 16 bits, so a value outside -32768..32767 wraps rather than
// saturates.
void CSpinButton::setPosition(int position) { m_position = static_cast<std::int16_t>(position); }

void CSpinButton::moveBy(int step)
{
    // std::clamp needs low <= high, so the bounds are ordered first. With range 100..0, position 5
    // and step -10, clamp(-5, 0, 100) gives 0.
    const int low = std::min(m_bottom, m_top);
    const int high = std::max(m_bottom, m_top);
    setPosition(std::clamp(m_position + step, low, high));
}

void CSpinButton::keyPressEvent(QKeyEvent* event)
{
    // Page Up and Page Down are a run of single steps, each asked of the
    // owner as an arrow press is: an owner that moves by one whatever the
    // step says still moves by a page.
    int steps = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        steps = 1;
        break;
    case Qt::Key_Down:
        steps = -1;
        break;
    case Qt::Key_PageUp:
        steps = kPageSteps;
        break;
    case Qt::Key_PageDown:
        steps = -kPageSteps;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Page Down with a normal range sends ten requests of -1, never one request of -10.
    const int direction = steps > 0 ? towardsTop() : -towardsTop();
    for (int i = 0; i < std::abs(steps); ++i)
        emit stepRequested(direction);
}

void CSpinButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showFocus(true);
}

void CSpinButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showFocus(false);
}

// Each arrow gets a fresh copy of the spin button's own palette, so losing the focus restores the
// plain Button colour.
void CSpinButton::showFocus(bool focused)
{
    for (QToolButton* arrow : {m_up, m_down}) {
        QPalette colours = palette();
        if (focused)
            colours.setColor(QPalette::Button, colours.color(QPalette::Highlight));
        arrow->setPalette(colours);
    }
}

void CSpinButton::resizeEvent(QResizeEvent*)
{
    // On an odd height the lower arrow takes the extra pixel: a height of 21 gives an upper arrow
    // of 10 and a lower arrow of 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace quorvel
