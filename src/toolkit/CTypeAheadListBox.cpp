// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CTypeAheadListBox.h"

#include "toolkit/CDialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace quorvel {

CTypeAheadListBox::CTypeAheadListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Every item is one line of text in the list's font: measuring one item
    // stands for all, instead of laying out every name of a full table
    // before the window can first paint.
    setUniformItemSizes(true);
}

bool CTypeAheadListBox::selectQuietly(const QString& prefix)
{
    // The window hears about this selection through typedSelection() only.
    const QSignalBlocker quiet(this);
    const bool found = selectFirstWithPrefix(this, prefix);
    viewport()->update();
    return found;
}

void CTypeAheadListBox::typeCharacter(char32_t ch)
{
    if (QChar::isLetter(ch)) {
        const QString letter = QString::fromUcs4(&ch, 1);
        m_typedPrefix = m_typedPrefix.left(m_prefixLength) + letter;
        ++m_prefixLength;
        if (!selectQuietly(m_typedPrefix)) {
            // The letters so far lead nowhere: start again from this one.
            m_typedPrefix = letter;
            m_prefixLength = 1;
            if (!selectQuietly(m_typedPrefix))
                m_prefixLength = 0;
        }
        if (QListWidgetItem* selected = currentItem(); selected && selected->isSelected())
            scrollItemToTop(this, row(selected));
        if (m_prefixLength >= kMaxPrefixLength)
            m_prefixLength = 0;
        if (m_prefixLength == 0)
            m_typedPrefix.clear();
    }
    emit typedSelection();
}

void CTypeAheadListBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that steer the dialog (Enter prints, Esc closes, Tab moves on)
    // and keys without a character (arrows, paging) keep their usual sense.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QListWidget::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QListWidget::keyPressEvent(event);
        return;
    }
    for (char32_t ch : text.toUcs4())
        typeCharacter(ch);
    event->accept();
}

QItemSelectionModel::SelectionFlags CTypeAheadListBox::selectionCommand(const QModelIndex& index,
                                                                        const QEvent* event) const
{
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
               ? QItemSelectionModel::NoUpdate
               : QItemSelectionModel::ClearAndSelect;
}

void CTypeAheadListBox::focusInEvent(QFocusEvent* event)
{
    m_prefixLength = 0;
    m_typedPrefix.clear();
    QListWidget::focusInEvent(event);
}

} // namespace quorvel
