// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CDialog.h"

#include "toolkit/Accessibility.h"
#include "toolkit/COwnerDrawPanel.h"
#include "toolkit/CSpinButton.h"
#include "toolkit/ProgramIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace quorvel {

namespace {

const char* const kControlIdProperty = "quorvelControlId";
// Set on a button whose text is shown as written, ampersands included.
const char* const kAsWrittenProperty = "quorvelTextAsWritten";

CDialog::MessageHandler& messageHandler()
{
    static CDialog::MessageHandler handler;
    return handler;
}

// Counts the warning boxes shown, so that a field's check can tell whether
// it showed one.
int& boxesShown()
{
    static int count = 0;
    return count;
}

// A button's text as drawn: an ampersand marks the shortcut letter and
// takes no room; a doubled one draws one.
QString shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Check boxes and radio buttons of this toolkit draw a larger mark and
// wider spacing than the templates were measured for. A box without text is
// grown around its centre to show its whole mark; a box with text is
// widened to the right so that the text is not cut.
QRect fittedRect(QWidget* widget, QRect rect)
{
    // A one-line text that the wider font no longer fits keeps its one line
    // and reaches a little further to the right.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().contains(u'\n')) {
        const QFontMetrics metrics(label->font());
        const int needed = metrics.horizontalAdvance(label->text()) + 2 * label->frameWidth() + 1;
        if (rect.height() < 2 * metrics.height() && needed > rect.width()) {
            label->setWordWrap(false);
            if (label->alignment() & Qt::AlignLeft)
                rect.setWidth(needed);
        }
        return rect;
    }
    // A one-line push button is drawn with wider margins than the
    // template's: one whose text would be clipped reaches further right.
    // Only the text counts: the toolkit's size hint adds a minimum width of
    // its own style, which would stretch a small "OK" over its neighbours.
    if (auto* push = qobject_cast<QPushButton*>(widget); push && !push->text().contains(u'\n')) {
        if (!push->text().isEmpty()) {
            const int needed = QFontMetrics(push->font()).horizontalAdvance(shownText(push->text()))
                               + push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push)
                               + 2 * push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
            if (needed > rect.width())
                rect.setWidth(needed);
        }
        return rect;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !(qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)))
        return rect;
    const QSize hint = button->sizeHint();
    if (button->text().isEmpty()) {
        const QPoint centre = rect.center();
        rect.setSize(rect.size().expandedTo(hint));
        rect.moveCenter(centre);
        return rect;
    }
    // The mark, the space after it and the text; the size hint adds room
    // for a focus frame that would push the box into its neighbour.
    const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
    const QStyle* style = button->style();
    const int needed
        = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button)
          + style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
                               button)
          + QFontMetrics(button->font()).horizontalAdvance(shownText(button->text())) + 2;
    if (needed > rect.width())
        rect.setWidth(needed);
    return rect;
}

// A push button cannot wrap its text by itself: a multi-line button whose
// text is wider than the button gets a line break at the blank that leaves
// the two lines most even.
void wrapButtonText(QPushButton* button)
{
    const QString text = button->text();
    const QFontMetrics metrics(button->font());
    if (metrics.horizontalAdvance(text) <= button->width() - 8)
        return;
    int best = -1;
    int bestWidth = 0;
    for (int at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1)) {
        const int widest = qMax(metrics.horizontalAdvance(text.left(at)), metrics.horizontalAdvance(text.mid(at + 1)));
        if (best < 0 || widest < bestWidth) {
            best = at;
            bestWidth = widest;
        }
    }
    if (best >= 0)
        button->setText(text.left(best) + u'\n' + text.mid(best + 1));
}

// Give the focus back to the window that opened a modal box once the box is
// gone. A window manager would do it; without one nobody does, and the
// window stays deaf to its keys (F1, its accelerators) until clicked.
void giveFocusBack(const QPointer<QWidget>& opener)
{
    if (!opener)
        return;
    QWidget* window = opener->window();
    if (window->isVisible() && !window->isMinimized())
        window->activateWindow();
}

void setUpList(QListWidget* list, const ControlTemplate& control)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setVerticalScrollBarPolicy((control.style & StyleVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy((control.style & StyleTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
}

bool isTextControl(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QGroupBox*>(widget);
}

} // namespace

CDialog::CDialog(int templateId, QWidget* parent, const ControlMakers& makers) : QDialog(parent)
{
    // Before any control exists: a control asked for by a screen reader
    // while it is made keeps the interface it got then.
    installAccessibleInterfaces();
    if (auto loaded = loadDialogTemplate(templateId)) {
        m_template = std::move(*loaded);
        m_haveTemplate = true;
    }
    m_template.id = templateId;
    setFont(dialogFont(m_template));
    m_units = DialogUnits::forFont(font());
    setWindowTitle(m_template.title);
    setWindowIcon(programIcon());
    setFixedSize(m_units.x(m_template.width), m_units.y(m_template.height));
    setModal(true);
    showCloseButtonOnly(this);

    for (const ControlTemplate& control : m_template.controls)
        placeControl(control, makers);
    // A text widened beyond its box must not run under the control beside
    // it; that is known only once every control has its place.
    for (std::size_t i = 0; i < m_template.controls.size() && i < m_order.size(); ++i)
        fitToText(m_template.controls[i], m_order[i]);
    applyTabOrder();
    makeReadable();
}

void CDialog::makeReadable()
{
    nameControlsFromLabels(m_template.controls, m_order);
    addKeyboardContextMenu(this);
}

CDialog::~CDialog() = default;

void showCloseButtonOnly(QWidget* window)
{
    // Told nothing, a window manager gives a dialog the buttons of any
    // window; a modal dialog of fixed size can be neither minimised on its
    // own nor maximised, and the two buttons only crowd its title.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}

void CDialog::allowMinimising() { setWindowFlag(Qt::WindowMinimizeButtonHint, true); }

QWidget* CDialog::placeControl(const ControlTemplate& control, const ControlMakers& makers)
{
    QWidget* widget = createControl(control, makers);
    widget->setGeometry(fittedRect(widget, m_units.rect(control.x, control.y, control.width, control.height)));
    if (auto* button = qobject_cast<QPushButton*>(widget); button && (control.style & StyleMultiline))
        wrapButtonText(button);
    widget->setEnabled(!(control.style & StyleDisabled));
    if (control.style & StyleHidden)
        widget->setVisible(false);
    widget->setProperty(kControlIdProperty, control.id);
    if (control.id != -1) {
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        m_controls[control.id] = widget;
        connectControl(control.id, widget);
    }
    if (auto* spin = qobject_cast<CSpinButton*>(widget); spin && !m_order.empty()) {
        QWidget* buddy = m_order.back();
        spin->setBuddy(buddy);
        if (control.style & StyleAlignRight) {
            const QRect partner = buddy->geometry();
            spin->setGeometry(partner.right() + 1, partner.top(), spin->width(), partner.height());
        }
    }
    m_order.push_back(widget);
    return widget;
}

QWidget* CDialog::addControl(const ControlTemplate& control)
{
    if (control.id != -1 && m_controls.count(control.id))
        return m_controls[control.id];
    m_template.controls.push_back(control);
    QWidget* widget = placeControl(control);
    // A child made after its window was shown stays hidden until told.
    if (isVisible() && !(control.style & StyleHidden))
        widget->show();
    applyTabOrder();
    return widget;
}

QWidget* CDialog::createControl(const ControlTemplate& control, const ControlMakers& makers)
{
    const bool tabStop = control.style & StyleTabStop;
    // The program's own class is made in the first place: a plain control
    // made and thrown away would cost the window's opening its price twice.
    QWidget* made = nullptr;
    if (const auto maker = makers.find(control.id); maker != makers.end() && maker->second)
        made = maker->second();
    if (made) {
        made->setParent(this);
        if (auto* list = qobject_cast<QListWidget*>(made))
            setUpList(list, control);
        else if (auto* panel = qobject_cast<COwnerDrawPanel*>(made))
            panel->setOwner(this, control.id);
        return made;
    }
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(control.text, this);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(control.text, this);
        box->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        return box;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(control.text, this);
        radio->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        return radio;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(control.text, this);
        if (control.style & StylePassword)
            edit->setEchoMode(QLineEdit::Password);
        if (control.style & StyleCenter)
            edit->setAlignment(Qt::AlignHCenter);
        edit->setFrame(control.style & StyleBorder);
        edit->installEventFilter(this);
        return edit;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        setUpList(list, control);
        return list;
    }
    case ControlKind::LText:
    case ControlKind::CText:
    case ControlKind::RText: {
        auto* label = new QLabel(control.text, this);
        const Qt::Alignment horizontal = control.kind == ControlKind::CText   ? Qt::AlignHCenter
                                         : control.kind == ControlKind::RText ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        if (control.style & StyleBorder)
            label->setFrameShape(QFrame::Box);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(control.text, this);
    case ControlKind::Icon: {
        auto* label = new QLabel(this);
        const QRect box = m_units.rect(control.x, control.y, control.width, control.height);
        label->setPixmap(programIcon().pixmap(qMin(32, qMin(box.width(), box.height()))));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Spin: {
        auto* spin = new CSpinButton(this);
        // A spin button the arrow keys step is reached with Tab as well:
        // someone without a mouse has no other way to it.
        spin->setFocusPolicy((control.style & StyleArrowKeys) ? Qt::StrongFocus : Qt::NoFocus);
        return spin;
    }
    case ControlKind::OwnerDraw: {
        auto* panel = new COwnerDrawPanel(this);
        panel->setOwner(this, control.id);
        return panel;
    }
    }
    return new QWidget(this);
}

void CDialog::connectControl(int id, QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            if (id == kIdOk)
                onOK();
            else if (id == kIdCancel)
                onCancel();
            else
                onClicked(id);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this, [this, id] { onEditChanged(id); });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { onListSelChange(id); });
    } else if (auto* spin = qobject_cast<CSpinButton*>(widget)) {
        connect(spin, &CSpinButton::stepRequested, this, [this, id, spin](int step) {
            if (onSpinStep(id, step) == 0)
                spin->moveBy(step);
        });
    }
}

void CDialog::fitToText(int id, QWidget* widget)
{
    if (const ControlTemplate* placed = m_template.find(id))
        fitToText(*placed, widget);
}

void CDialog::fitToText(const ControlTemplate& placed, QWidget* widget)
{
    if (!widget
        || !(qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget)
             || qobject_cast<QRadioButton*>(widget)))
        return;
    const QRect box = m_units.rect(placed.x, placed.y, placed.width, placed.height);
    QRect rect = fittedRect(widget, box);
    if (rect.width() > box.width()) {
        // The extra width is taken on the right up to the next control on
        // the same line, or up to the frame of the group the control is in;
        // what is still lacking is taken on the left.
        int limit = width();
        for (QWidget* other : m_order) {
            if (other == widget)
                continue;
            const QRect there = other->geometry();
            if (qobject_cast<QGroupBox*>(other)) {
                // The frame is drawn along the group's right edge.
                if (there.contains(box) && box.right() < there.right())
                    limit = qMin(limit, there.right() - m_units.x(1));
                continue;
            }
            if (there.intersects(box))
                continue;
            // A pixel stays free between the two, so they never touch.
            if (there.left() > box.left() && there.top() <= rect.bottom() && there.bottom() >= rect.top())
                limit = qMin(limit, there.left() - 1);
        }
        if (rect.right() >= limit)
            rect.moveRight(limit - 1);
        if (rect.left() < 0)
            rect.moveLeft(0);
    }
    widget->setGeometry(rect);
}

void CDialog::applyTabOrder()
{
    QWidget* previous = nullptr;
    for (QWidget* widget : m_order) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

int CDialog::doModal()
{
    if (!create())
        return -1;
    if (m_ended)
        return m_endResult;
    centreIfOwnerNotShown();
    const QPointer<QWidget> opener = parentWidget();
    const int result = exec();
    giveFocusBack(opener);
    return result;
}

void CDialog::centreIfOwnerNotShown()
{
    // Centred on an owner that is not on screen yet (the password prompt
    // while the card window opens), the dialog would sit where that window
    // is going to be placed: the middle of the screen is what the user sees.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || owner->isVisible() || testAttribute(Qt::WA_Moved))
        return;
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void CDialog::showBlankTitleForNone()
{
    // Handed an empty title, the window system puts the program's name in
    // the title bar; a dialog without a title shows a blank one instead.
    // The dialog's own title stays empty.
    if (QWindow* window = windowHandle(); window && windowTitle().isEmpty() && window->title().isEmpty())
        window->setTitle(QStringLiteral(" "));
}

bool CDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowTitleChange)
        showBlankTitleForNone();
    return handled;
}

void CDialog::showEvent(QShowEvent* event)
{
    showBlankTitleForNone();
    QDialog::showEvent(event);
}

bool CDialog::create()
{
    if (!m_haveTemplate)
        return false;
    if (m_initialised)
        return true;
    m_initialised = true;
    if (onInitDialog() && !m_ended) {
        for (QWidget* widget : m_order) {
            if (widget->focusPolicy() & Qt::TabFocus && widget->isEnabled() && !widget->isHidden()) {
                widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return true;
}

void CDialog::endDialog(int result)
{
    m_ended = true;
    m_endResult = result;
    done(result);
}

void CDialog::accept() { onOK(); }

void CDialog::reject() { onCancel(); }

QWidget* CDialog::control(int id) const
{
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void CDialog::setControlText(int id, const QString& text)
{
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        fitToText(id, label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
        // A field the user is not in shows the start of its text.
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setProperty(kAsWrittenProperty, false);
        button->setText(text);
        fitToText(id, button);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (widget && !isTextControl(widget)) {
        widget->setWindowTitle(text);
    }
}

void CDialog::setControlTextAsWritten(int id, const QString& text)
{
    auto* button = qobject_cast<QAbstractButton*>(control(id));
    if (!button) {
        setControlText(id, text);
        return;
    }
    // A doubled ampersand draws one and marks no shortcut letter.
    button->setProperty(kAsWrittenProperty, true);
    button->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    fitToText(id, button);
}

QString CDialog::controlText(int id) const
{
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->property(kAsWrittenProperty).toBool())
            return QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        return button->text();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return widget ? widget->windowTitle() : QString();
}

QString CDialog::controlText(int id, int bufferSize) const
{
    if (bufferSize <= 0)
        return {};
    return controlText(id).left(bufferSize - 1);
}

void CDialog::showControl(int id, bool show)
{
    if (QWidget* widget = control(id))
        widget->setVisible(show);
}

bool CDialog::isControlShown(int id) const
{
    QWidget* widget = control(id);
    return widget && !widget->isHidden();
}

void CDialog::enableControl(int id, bool enable)
{
    if (QWidget* widget = control(id))
        widget->setEnabled(enable);
}

bool CDialog::isControlEnabled(int id) const
{
    QWidget* widget = control(id);
    return widget && widget->isEnabled();
}

void CDialog::focusControl(int id)
{
    if (QWidget* widget = control(id))
        widget->setFocus(Qt::OtherFocusReason);
}

void CDialog::repaintControl(int id)
{
    if (QWidget* widget = control(id))
        widget->update();
}

void CDialog::setChecked(int id, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control(id)))
        button->setChecked(checked);
}

bool CDialog::isChecked(int id) const
{
    auto* button = qobject_cast<QAbstractButton*>(control(id));
    return button && button->isChecked();
}

QListWidget* CDialog::list(int id) const { return qobject_cast<QListWidget*>(control(id)); }

void CDialog::listClear(int id)
{
    if (QListWidget* box = list(id)) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
}

int CDialog::listInsert(int id, int index, const QString& text)
{
    QListWidget* box = list(id);
    if (!box)
        return -1;
    const QSignalBlocker quiet(box);
    if (index < 0 || index > box->count())
        index = box->count();
    box->insertItem(index, text);
    return index;
}

void CDialog::listSetItemData(int id, int index, int value)
{
    QListWidget* box = list(id);
    if (!box || index < 0 || index >= box->count())
        return;
    const QSignalBlocker quiet(box);
    box->item(index)->setData(Qt::UserRole, value);
}

void CDialog::listAppend(int id, const QStringList& texts, const std::vector<int>& values)
{
    QListWidget* box = list(id);
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    const int first = box->count();
    box->addItems(texts);
    // The numbers are nobody's to show: the model need not tell its views
    // about each of them.
    const QSignalBlocker quietModel(box->model());
    const int count = std::min<int>(texts.size(), static_cast<int>(values.size()));
    for (int i = 0; i < count; ++i)
        box->item(first + i)->setData(Qt::UserRole, values[static_cast<std::size_t>(i)]);
}

int CDialog::listItemData(int id, int index) const
{
    QListWidget* box = list(id);
    if (!box || index < 0 || index >= box->count())
        return -1;
    return box->item(index)->data(Qt::UserRole).toInt();
}

int CDialog::listCount(int id) const
{
    QListWidget* box = list(id);
    return box ? box->count() : 0;
}

int CDialog::listSelectedIndex(int id) const
{
    QListWidget* box = list(id);
    if (!box || !box->selectionModel())
        return -1;
    const QModelIndexList rows = box->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CDialog::listSetSelectedIndex(int id, int index)
{
    QListWidget* box = list(id);
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    if (index < 0 || index >= box->count()) {
        box->clearSelection();
        box->setCurrentRow(-1);
    } else {
        box->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

bool CDialog::listSelectPrefix(int id, const QString& prefix)
{
    QListWidget* box = list(id);
    if (!box)
        return false;
    const QSignalBlocker quiet(box);
    return selectFirstWithPrefix(box, prefix);
}

void CDialog::listScrollToTop(int id, int index) { scrollItemToTop(list(id), index); }

bool selectFirstWithPrefix(QListWidget* list, const QString& prefix)
{
    if (!list)
        return false;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return false;
}

void scrollItemToTop(QListWidget* list, int index)
{
    if (!list || index < 0 || index >= list->count())
        return;
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
}

void CDialog::spinSetRange(int id, int bottom, int top)
{
    if (auto* spin = qobject_cast<CSpinButton*>(control(id)))
        spin->setRange(bottom, top);
}

void CDialog::spinSetPosition(int id, int position)
{
    if (auto* spin = qobject_cast<CSpinButton*>(control(id)))
        spin->setPosition(position);
}

int CDialog::spinPosition(int id) const
{
    auto* spin = qobject_cast<CSpinButton*>(control(id));
    return spin ? spin->position() : 0;
}

QWidget* CDialog::spinBuddy(int id) const
{
    auto* spin = qobject_cast<CSpinButton*>(control(id));
    return spin ? spin->buddy() : nullptr;
}

void CDialog::postPrivateMessage(int value)
{
    QMetaObject::invokeMethod(
        this, [this, value] { onPrivateMessage(value); }, Qt::QueuedConnection);
}

void CDialog::appendSystemMenuSeparator() { m_systemMenu.push_back({0, {}, {}}); }

void CDialog::appendSystemMenuItem(int command, const QString& text, const QKeySequence& shortcut)
{
    m_systemMenu.push_back({command, text, shortcut});
    if (!shortcut.isEmpty()) {
        auto* key = new QShortcut(shortcut, this);
        connect(key, &QShortcut::activated, this, [this, command] { onSysCommand(command); });
    }
}

void CDialog::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_systemMenu.empty()) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    for (const SystemMenuEntry& entry : m_systemMenu) {
        if (entry.command == 0) {
            menu.addSeparator();
        } else {
            const int command = entry.command;
            QAction* action = menu.addAction(entry.text, this, [this, command] { onSysCommand(command); });
            // Shown only: the window's own shortcut does the work.
            action->setShortcut(entry.shortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
    }
    menu.exec(event->globalPos());
}

bool CDialog::isUserMovingOn(const QFocusEvent* event) const
{
    // A box or another window taking the focus is no move within the
    // dialog: the field gets the focus back with its window. Nor is the
    // dialog closing, or the user heading for Cancel: what is thrown away
    // is not checked.
    if (m_ended || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    QWidget* next = QApplication::focusWidget();
    return !next || next != control(kIdCancel);
}

void CDialog::leaveField(QLineEdit* edit, int id, Qt::FocusReason reason)
{
    // Where the user is going: the focus has moved there already.
    const QPointer<QWidget> next = QApplication::focusWidget();
    const int boxesBefore = boxesShown();
    onEditKillFocus(id);
    // A long text shows its start once the user has left it, as the first
    // digits say most.
    if (!edit->hasFocus())
        edit->setCursorPosition(0);
    if (boxesShown() == boxesBefore || !next || next->window() != this)
        return;
    // A warning about the field left came up on the way. The field the
    // user moved to with Tab has its text selected, so that what is typed
    // next replaces it, as if the box had never been there.
    if (auto* nextEdit = qobject_cast<QLineEdit*>(next.data());
        nextEdit && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        // The dialog may get its focus back from the box only later.
        QMetaObject::invokeMethod(
            this,
            [this, nextEdit = QPointer<QLineEdit>(nextEdit)] {
                if (nextEdit && focusWidget() == nextEdit)
                    nextEdit->selectAll();
            },
            Qt::QueuedConnection);
    }
    // A button the user pressed reaches its press only after the box: its
    // release went to the box. The click is not lost: once the press has
    // arrived, the button is clicked, unless the mouse is still held and
    // will release it itself.
    if (auto* button = qobject_cast<QAbstractButton*>(next.data()); button && reason == Qt::MouseFocusReason) {
        QMetaObject::invokeMethod(
            this,
            [button = QPointer<QAbstractButton>(button)] {
                if (!button || !button->isDown() || QGuiApplication::mouseButtons() != Qt::NoButton)
                    return;
                button->setDown(false);
                if (button->isEnabled() && button->isVisible())
                    button->click();
            },
            Qt::QueuedConnection);
    }
}

bool CDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const QVariant id = watched->property(kControlIdProperty);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (id.isValid() && id.toInt() != -1 && edit && isUserMovingOn(focus))
            leaveField(edit, id.toInt(), focus->reason());
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        // Alt with a letter that no control carries is an accelerator that
        // matched nothing: it does nothing, and types nothing either. (The
        // key that picks a third character on some keyboards is not Alt.)
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord
            = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (chord == Qt::AltModifier && !key->text().isEmpty() && key->text().front().isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDialog::messageBox(QWidget* parent, const QString& text, const QString& title)
{
    ++boxesShown();
    if (const MessageHandler& handler = messageHandler()) {
        handler(parent, text);
        return;
    }
    QString shownTitle = title;
    if (shownTitle.isEmpty())
        shownTitle = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QPointer<QWidget> opener = parent;
    QMessageBox box(QMessageBox::Warning, shownTitle.isEmpty() ? QStringLiteral("quorvel") : shownTitle, text,
                    QMessageBox::Ok, parent);
    showCloseButtonOnly(&box);
    box.exec();
    giveFocusBack(opener);
}

CDialog::MessageHandler CDialog::setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(messageHandler());
    messageHandler() = std::move(handler);
    return previous;
}

} // namespace quorvel
