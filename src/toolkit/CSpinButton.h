// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QToolButton;

namespace quorvel {

// A pair of arrows that steps a number shown by a partner control. The
// range runs from bottom to top, and the upper arrow always moves towards
// top, so a range given upside down turns the arrows round. Each press asks
// first (stepRequested with the signed step); the owner decides whether the
// position moves.
class CSpinButton : public QWidget {
    Q_OBJECT
public:
    // Steps of one Page Up or Page Down.
    static constexpr int kPageSteps = 10;

    explicit CSpinButton(QWidget* parent = nullptr);

    void setRange(int bottom, int top);
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }
    // The position is a 16-bit value, as the platform's was.
    void setPosition(int position);
    int position() const { return m_position; }
    // Moves by a step within the range.
    void moveBy(int step);

    void setBuddy(QWidget* buddy) { m_buddy = buddy; }
    QWidget* buddy() const { return m_buddy; }

    QToolButton* upArrow() const { return m_up; }
    QToolButton* downArrow() const { return m_down; }

signals:
    void stepRequested(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int towardsTop() const { return m_top >= m_bottom ? 1 : -1; }
    // The arrows take the highlight colour while the spin button has the
    // focus: it draws nothing else a keyboard user could see.
    void showFocus(bool focused);

    QToolButton* m_up;
    QToolButton* m_down;
    QWidget* m_buddy = nullptr;
    int m_bottom = 100; // the platform's default range runs downwards
    int m_top = 0;
    int m_position = 0;
};

} // namespace quorvel
