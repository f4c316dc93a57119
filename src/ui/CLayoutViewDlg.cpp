// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CLayoutViewDlg.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "layout/LayoutValue.h"
#include "toolkit/CDialog.h"
#include "ui/CLayoutCanvas.h"
#include "ui/LayoutViewItems.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace quorvel {

namespace {

QString text(ProgramText id) { return QString::fromUtf8(programText(id)); }
QString tableText(int id) { return QString::fromUtf8(loadString(id)); }

// Layout texts are single-byte characters, shown and read back one
// character per byte, as the details dialog does.
QString layoutText(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }

const LayoutViewItem& itemAt(int index) { return layoutViewItems()[static_cast<std::size_t>(index)]; }

} // namespace

QStringList CLayoutViewDlg::itemNames()
{
    QStringList names = text(ProgramText::LayoutViewItemNames).split(QLatin1Char('|'));
    while (names.size() < kLayoutViewItemCount)
        names << QString();
    return names;
}

CLayoutViewDlg::CLayoutViewDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    const QStringList names = itemNames();

    m_canvas = new CLayoutCanvas;
    m_canvas->setItemNames(names);
    m_canvas->setAccessibleDescription(text(ProgramText::LayoutViewHelp));
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    scroll->setWidgetResizable(false);
    scroll->setFocusPolicy(Qt::NoFocus);

    auto* help = new QLabel(text(ProgramText::LayoutViewHelp));
    help->setWordWrap(true);
    m_fullCardNote = new QLabel(text(ProgramText::LayoutViewFullCardNote));
    m_fullCardNote->setWordWrap(true);
    m_fullCardNote->setVisible(false);

    m_itemBox = new QComboBox;
    m_itemBox->addItems(names.mid(0, kLayoutViewItemCount));
    m_itemBox->setAccessibleName(text(ProgramText::LayoutViewItemLabel).remove(QLatin1Char('&')));
    auto* itemLabel = new QLabel(text(ProgramText::LayoutViewItemLabel));
    itemLabel->setBuddy(m_itemBox);

    m_xEdit = new QLineEdit;
    m_yEdit = new QLineEdit;
    m_xEdit->setAccessibleName(text(ProgramText::LayoutViewXName));
    m_yEdit->setAccessibleName(text(ProgramText::LayoutViewYName));
    m_xMm = new QLineEdit;
    m_yMm = new QLineEdit;
    m_xMm->setAccessibleName(text(ProgramText::LayoutViewXMmName));
    m_yMm->setAccessibleName(text(ProgramText::LayoutViewYMmName));
    auto* xLabel = new QLabel(text(ProgramText::LayoutViewXLabel));
    auto* yLabel = new QLabel(text(ProgramText::LayoutViewYLabel));
    xLabel->setBuddy(m_xEdit);
    yLabel->setBuddy(m_yEdit);
    for (QLineEdit* field : {m_xEdit, m_yEdit, m_xMm, m_yMm}) {
        field->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.000000")) + 16);
        field->installEventFilter(this);
    }

    m_note = new QLabel;
    m_note->setWordWrap(true);

    m_undoButton = new QPushButton(text(ProgramText::LayoutViewUndo));
    m_undoButton->setAccessibleName(text(ProgramText::LayoutViewUndoName));
    m_undoButton->setAutoDefault(false);
    m_undoButton->setEnabled(false);
    auto* undoAction = new QAction(this);
    undoAction->setShortcut(QKeySequence::Undo);
    addAction(undoAction);
    connect(undoAction, &QAction::triggered, this, [this] { undo(); });
    connect(m_undoButton, &QPushButton::clicked, this, [this] { undo(); });

    auto* buttons = new QDialogButtonBox;
    m_okButton = buttons->addButton(text(ProgramText::LayoutViewOk), QDialogButtonBox::AcceptRole);
    m_cancelButton = buttons->addButton(text(ProgramText::LayoutViewCancel), QDialogButtonBox::RejectRole);
    m_okButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLayoutViewDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLayoutViewDlg::reject);

    auto* place = new QGridLayout;
    place->addWidget(itemLabel, 0, 0);
    place->addWidget(m_itemBox, 0, 1, 1, 4);
    place->addWidget(xLabel, 1, 0);
    place->addWidget(m_xEdit, 1, 1);
    place->addWidget(new QLabel(QStringLiteral("=")), 1, 2);
    place->addWidget(m_xMm, 1, 3);
    place->addWidget(new QLabel(text(ProgramText::LayoutViewMillimetres)), 1, 4);
    place->addWidget(yLabel, 2, 0);
    place->addWidget(m_yEdit, 2, 1);
    place->addWidget(new QLabel(QStringLiteral("=")), 2, 2);
    place->addWidget(m_yMm, 2, 3);
    place->addWidget(new QLabel(text(ProgramText::LayoutViewMillimetres)), 2, 4);

    auto* side = new QVBoxLayout;
    side->addWidget(help);
    side->addWidget(m_fullCardNote);
    side->addLayout(place);
    side->addWidget(m_note);
    side->addWidget(m_undoButton, 0, Qt::AlignLeft);
    side->addStretch(1);
    side->addWidget(buttons);

    auto* sideBox = new QWidget;
    sideBox->setLayout(side);
    sideBox->setFixedWidth(fontMetrics().averageCharWidth() * 52);

    auto* main = new QHBoxLayout(this);
    main->addWidget(scroll, 1);
    main->addWidget(sideBox);

    setTabOrder(m_canvas, m_itemBox);
    setTabOrder(m_itemBox, m_xEdit);
    setTabOrder(m_xEdit, m_xMm);
    setTabOrder(m_xMm, m_yEdit);
    setTabOrder(m_yEdit, m_yMm);
    setTabOrder(m_yMm, m_undoButton);
    setTabOrder(m_undoButton, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    connect(m_canvas, &CLayoutCanvas::selectionChanged, this, [this](int item) {
        const QSignalBlocker quiet(m_itemBox);
        m_itemBox->setCurrentIndex(item);
        showSelected();
    });
    connect(m_itemBox, &QComboBox::currentIndexChanged, this, [this](int item) { m_canvas->selectItem(item); });
    connect(m_canvas, &CLayoutCanvas::moveRequested, this, [this](int, int dx, int dy) { moveSelected(dx, dy); });
    connect(m_canvas, &CLayoutCanvas::dragStarted, this, [this](int) {
        m_dragStart = m_layout;
        m_dragRemembered = false;
    });
    connect(m_canvas, &CLayoutCanvas::dragMoved, this, [this](int item, int x, int y) {
        // Every place of a drag is reckoned from the layout as it was when
        // the drag began, so a drag back to the start gives the start's
        // bytes back, and the whole drag is one change to undo.
        CardLayout next = m_dragStart;
        placeLayoutItem(next, itemAt(item), x, y);
        if (next == m_layout)
            return;
        if (!m_dragRemembered) {
            m_undo.push_back(m_dragStart);
            m_dragRemembered = true;
        }
        m_layout = next;
        changed();
    });
    connect(m_canvas, &CLayoutCanvas::dragFinished, this, [this](int) {
        // A drag that ended where it began is no change.
        if (m_dragRemembered && !m_undo.empty() && m_undo.back() == m_layout) {
            m_undo.pop_back();
            changed();
        }
        m_dragRemembered = false;
    });

    setCardVersion(0);
}

CLayoutViewDlg::~CLayoutViewDlg() = default;

void CLayoutViewDlg::setLayout(const CardLayout& layout)
{
    m_layout = layout;
    m_undo.clear();
    changed();
}

void CLayoutViewDlg::setCardVersion(int cardVersion)
{
    m_cardVersion = cardVersion;
    setWindowTitle(text(ProgramText::LayoutViewTitle) + QStringLiteral(" - ")
                   + tableText(CardVersionNameFirst + cardVersion));
}

void CLayoutViewDlg::setCard(const CardData& card)
{
    // The data as it prints on pre-printed stock, every item shown whatever
    // the window's header boxes say, measured from the margins' corner.
    m_fullCardNote->setVisible(card.fullCard);
    CardData shown = card;
    shown.fullCard = false;
    shown.printHeader = true;
    shown.printSexMark = true;
    shown.topMargin = "0.00";
    shown.leftMargin = "0.00";

    // The pre-printed card: the complete card's form as the program draws
    // it on plain paper, with the layout it was drawn for (the defaults of
    // the first card version) so it stays put while the shown moves.
    CardData form = shown;
    form.fullCard = true;
    form.cardVersion = 0;
    loadLayoutDefaults(form.layout, 0);
    form.monthOn.fill(true);
    form.totalsOn = false;

    m_canvas->setCards(shown, form, &m_layout);

    // Room for the whole card at its true size, as far as the screen allows.
    const QSize wanted = m_canvas->sizeHint() + QSize(4, 4);
    QSize room(1600, 1000);
    if (const QScreen* screen = this->screen())
        room = screen->availableGeometry().size() * 3 / 4;
    if (auto* scroll
        = qobject_cast<QScrollArea*>(m_canvas->parentWidget() ? m_canvas->parentWidget()->parentWidget() : nullptr))
        scroll->setMinimumSize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
    showSelected();
}

int CLayoutViewDlg::selectedItem() const { return m_canvas->selectedItem(); }

void CLayoutViewDlg::selectItem(int item) { m_canvas->selectItem(item); }

void CLayoutViewDlg::rememberForUndo() { m_undo.push_back(m_layout); }

void CLayoutViewDlg::changed()
{
    m_canvas->refresh();
    showSelected();
    m_undoButton->setEnabled(!m_undo.empty());
}

void CLayoutViewDlg::showSelected()
{
    const int index = selectedItem();
    const LayoutViewItem& item = itemAt(index);
    const LayoutSlot ySlot = item.movesVertically() ? item.y : BaptismDateY;
    m_xEdit->setText(layoutText(m_layout.value(item.x)));
    m_yEdit->setText(layoutText(m_layout.value(ySlot)));
    m_yEdit->setReadOnly(!item.movesVertically());
    m_yMm->setReadOnly(!item.movesVertically());
    const auto mm = [&](LayoutSlot slot) {
        return QString::fromStdString(millimetresText(printedHundredths(m_layout.value(slot))));
    };
    m_xMm->setText(mm(item.x));
    m_yMm->setText(mm(ySlot));
    QString note;
    if (!item.movesVertically())
        note = text(ProgramText::LayoutViewAnointedNote);
    else if (item.isBody())
        note = text(ProgramText::LayoutViewBodyNote);
    m_note->setText(note);
    m_yEdit->setAccessibleDescription(note);
    m_yMm->setAccessibleDescription(note);
}

void CLayoutViewDlg::moveSelected(int dxHundredths, int dyHundredths)
{
    const CardLayout before = m_layout;
    if (!moveLayoutItem(m_layout, itemAt(selectedItem()), dxHundredths, dyHundredths))
        return;
    m_undo.push_back(before);
    changed();
}

bool CLayoutViewDlg::undo()
{
    if (m_undo.empty())
        return false;
    m_layout = m_undo.back();
    m_undo.pop_back();
    changed();
    return true;
}

bool CLayoutViewDlg::isPositionField(const QObject* field) const
{
    return field && (field == m_xEdit || field == m_yEdit || field == m_xMm || field == m_yMm);
}

bool CLayoutViewDlg::applyTyped(QLineEdit* field, int item, const QString& typed)
{
    const LayoutViewItem& target = itemAt(item);
    const bool isX = field == m_xEdit || field == m_xMm;
    if (!isX && !target.movesVertically())
        return true;
    const LayoutSlot slot = isX ? target.x : target.y;
    CardLayout next = m_layout;
    if (field == m_xMm || field == m_yMm) {
        int hundredths = 0;
        if (!millimetresToHundredths(typed.toStdString(), hundredths)) {
            refuseTyped(field, item, typed, text(ProgramText::LayoutViewMillimetreMessage));
            return false;
        }
        // Millimetres become the inches they are nearest to, in the normal
        // form; a distance that prints where the value already does leaves
        // the value as it is.
        const int x = isX ? hundredths : printedHundredths(m_layout.value(target.x));
        const int y = isX ? printedHundredths(m_layout.value(target.y)) : hundredths;
        placeLayoutItem(next, target, x, y);
    } else {
        std::string value = typed.toLatin1().toStdString();
        if (!normalizeLayoutValue(value)) {
            refuseTyped(field, item, typed, tableText(MarginValueMessage));
            return false;
        }
        // Stored as the details dialog stores a field: the checked text, at
        // most seven characters and its NUL.
        next.setValue(slot, value.substr(0, kLayoutSlotSize - 1));
    }
    if (next != m_layout) {
        rememberForUndo();
        m_layout = next;
    }
    changed();
    return true;
}

void CLayoutViewDlg::refuseTyped(QLineEdit* field, int item, const QString& typed, const QString& message)
{
    CDialog::messageBox(this, message);
    // Back to the item and the text the user typed, to correct it.
    selectItem(item);
    field->setText(typed);
    field->setModified(true);
    field->setFocus(Qt::OtherFocusReason);
}

bool CLayoutViewDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && isPositionField(field)) {
        if (event->type() == QEvent::FocusOut) {
            // Checked once the focus has settled, like the details dialog's
            // fields; a box or menu that takes the focus for a moment is no
            // move of the user's.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (field->isModified() && !field->isReadOnly() && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::PopupFocusReason) {
                m_pending[field] = {selectedItem(), field->text()};
                QMetaObject::invokeMethod(
                    this,
                    [this, field] {
                        const auto pending = m_pending.find(field);
                        if (pending == m_pending.end())
                            return;
                        const PendingCheck check = pending->second;
                        m_pending.erase(pending);
                        applyTyped(field, check.item, check.text);
                    },
                    Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && field->isModified() && !field->isReadOnly()) {
                // Enter takes the typed value and stays in the field; the
                // dialog closes only by its buttons.
                m_pending.erase(field);
                applyTyped(field, selectedItem(), field->text());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CLayoutViewDlg::accept()
{
    // A value typed and not yet checked is checked now; a refusal keeps
    // the dialog open on its field.
    m_pending.clear();
    for (QLineEdit* field : {m_xEdit, m_xMm, m_yEdit, m_yMm})
        if (field->isModified() && !field->isReadOnly() && !applyTyped(field, selectedItem(), field->text()))
            return;
    QDialog::accept();
}

void CLayoutViewDlg::done(int result)
{
    // Checks posted before the end have nothing left to check.
    m_pending.clear();
    QDialog::done(result);
}

} // namespace quorvel
