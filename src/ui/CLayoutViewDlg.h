// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/CardLayout.h"
#include "print/CardData.h"

#include <QDialog>
#include <QString>

#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class CLayoutCanvas;

// The visual layout view: the card at true size with the current
// publisher's data on it, each item moved by hand or typed in. It works on
// a copy of a card version's layout like the details dialog does and hands
// it back on OK; Cancel keeps nothing. Every change can be undone.
class CLayoutViewDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLayoutViewDlg(QWidget* parent = nullptr);
    ~CLayoutViewDlg() override;

    // The layout to edit; after OK, the edited layout.
    void setLayout(const CardLayout& layout);
    const CardLayout& layout() const { return m_layout; }
    // The card version whose name the title shows.
    void setCardVersion(int cardVersion);
    // The card of the current publisher, as the window would print it.
    void setCard(const CardData& card);

    CLayoutCanvas* canvas() const { return m_canvas; }
    QComboBox* itemBox() const { return m_itemBox; }
    QLineEdit* xField() const { return m_xEdit; }
    QLineEdit* yField() const { return m_yEdit; }
    // The same places in millimetres, which can be typed too.
    QLineEdit* xMillimetres() const { return m_xMm; }
    QLineEdit* yMillimetres() const { return m_yMm; }
    // Shown while the window prints the complete card, whose own columns
    // leave most of these positions unused.
    QLabel* fullCardNote() const { return m_fullCardNote; }
    QPushButton* undoButton() const { return m_undoButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    int selectedItem() const;
    void selectItem(int item);
    // Moves the selected item by whole hundredths of an inch, as the arrow
    // keys do.
    void moveSelected(int dxHundredths, int dyHundredths);
    // Takes back the last change; false when there is none.
    bool undo();

    // The item names in the order of layoutViewItems().
    static QStringList itemNames();

public slots:
    void accept() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the layout as it is before a change, for undo.
    void rememberForUndo();
    void changed();
    void showSelected();
    // Checks a typed position of an item, in inches as the details dialog
    // checks its fields, in millimetres within the same limits; on
    // acceptance the value goes into the layout. On refusal the message is
    // shown, the typed text stays and the field gets the focus.
    bool applyTyped(QLineEdit* field, int item, const QString& typed);
    void refuseTyped(QLineEdit* field, int item, const QString& typed, const QString& message);
    bool isPositionField(const QObject* field) const;

    CardLayout m_layout;
    int m_cardVersion = 0;
    std::vector<CardLayout> m_undo;
    CardLayout m_dragStart; // the layout when the current drag began
    bool m_dragRemembered = false;
    // Typed texts whose check was posted when their field lost the focus:
    // the item they were typed for and the text, so a selection changed in
    // the meantime cannot send them to another item.
    struct PendingCheck {
        int item = 0;
        QString text;
    };
    std::map<QLineEdit*, PendingCheck> m_pending;

    CLayoutCanvas* m_canvas = nullptr;
    QComboBox* m_itemBox = nullptr;
    QLineEdit* m_xEdit = nullptr;
    QLineEdit* m_yEdit = nullptr;
    QLineEdit* m_xMm = nullptr;
    QLineEdit* m_yMm = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_fullCardNote = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace quorvel
