// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QString>

namespace quorvel {

// The publisher list: typing letters jumps to the first name that begins
// with the letters typed since the list got the focus. A selection made by
// typing is reported through typedSelection(), not through the usual
// selection-changed signal, so the window can tell it apart from a choice
// made with the mouse or the arrow keys.
class CTypeAheadListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kMaxPrefixLength = 31;

    explicit CTypeAheadListBox(QWidget* parent = nullptr);

    int prefixLength() const { return m_prefixLength; }

    // One typed character (a Unicode code point) as the keyboard delivers it.
    void typeCharacter(char32_t ch);

signals:
    // After every typed character, whether it moved the selection or not.
    void typedSelection();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Like the platform's single-selection list box: a click always selects
    // the item under it, and a click beside the items changes nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    bool selectQuietly(const QString& prefix);

    int m_prefixLength = 0;
    QString m_typedPrefix;
};

} // namespace quorvel
