// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "ui/LayoutViewItems.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace quorvel {

// The card at its true size on the screen: the complete card's rules and
// captions drawn light, as the pre-printed stock carries them, and over
// them the current publisher's data where the layout prints it. The data
// items can be picked with the mouse or Tab and moved by dragging or with
// the arrow keys; the canvas asks its owner to make every change, so the
// layout and its undo history live in one place.
class CLayoutCanvas : public QWidget {
    Q_OBJECT
public:
    // Units per inch the cards are drawn in before being scaled to the
    // screen: fine enough that every hundredth of an inch is its own place.
    static constexpr int kUnitsPerInch = 600;

    explicit CLayoutCanvas(QWidget* parent = nullptr);

    // The card whose data is shown (drawn data only, header and sex mark
    // on, no margins) and the blank complete card behind it. The layout is
    // read from `layout` at every drawing; it must outlive the canvas.
    void setCards(const CardData& data, const CardData& background, const CardLayout* layout);
    // The names of the items, in the order of layoutViewItems().
    void setItemNames(const QStringList& names) { m_names = names; }
    // Screen pixels per inch; the default is the screen's physical
    // resolution.
    void setPixelsPerInch(double pixelsPerInch);

    int selectedItem() const { return m_selected; }
    void selectItem(int item);
    // Where an item stands on the canvas, in widget pixels; empty before
    // the first layout pass.
    QRect itemRect(int item) const;
    // The item under a widget point, -1 for none.
    int itemAt(QPoint point) const;
    // The layout or the card changed: measure and draw again.
    void refresh();

    // The text that describes the selected item's place, as a screen
    // reader reads it and as the canvas shows it beside the item.
    QString positionText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectionChanged(int item);
    // Arrow keys: a move by whole hundredths of an inch.
    void moveRequested(int item, int dxHundredths, int dyHundredths);
    // A drag: begins on an item, asks for absolute places while the mouse
    // moves, ends when the button is released.
    void dragStarted(int item);
    void dragMoved(int item, int xHundredths, int yHundredths);
    void dragFinished(int item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Draws the card on a painter set up for card units and finds where
    // each item's texts fall (card units). Without `paint` only measures.
    void drawCard(QPainter& painter, bool paint);
    QPointF toWidget(double unitsX, double unitsY) const;
    double padding() const { return 0.25 * m_ppi; }
    void updateAccessibleText();

    CardData m_data;
    CardData m_background;
    PublisherTable m_blankTable; // the blank record the background is drawn from
    const CardLayout* m_layout = nullptr;
    QStringList m_names;
    double m_ppi = 96.0;
    int m_selected = 0;
    // Each item's box in card units, from the last layout pass.
    std::array<QRect, kLayoutViewItemCount> m_boxes{};
    QRect m_extent; // everything drawn, card units

    bool m_dragging = false;
    QPoint m_pressAt;
    int m_startX = 0; // the dragged item's place when the drag began, hundredths
    int m_startY = 0;
};

} // namespace quorvel
