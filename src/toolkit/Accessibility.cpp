// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Accessibility.h"

#include "toolkit/CPreviewPanel.h"
#include "toolkit/CSpinButton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include <algorithm>
#include <map>
#include <memory>

namespace quorvel {

namespace {

// The three static text kinds are the only controls taken as labels for a neighbouring control.
bool isStaticText(ControlKind kind)
{
    return kind == ControlKind::LText || kind == ControlKind::CText || kind == ControlKind::RText;
}

// A control whose own text says nothing: it needs a label's.
bool showsNoTextOfItsOwn(const ControlTemplate& control, const QWidget* widget)
{
    // Edit fields, lists, spin buttons and owner-drawn controls always need a label; buttons need
    // one only when their text is empty, such as a button showing just a picture; every other kind
    // speaks for itself.
    switch (control.kind) {
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::Spin:
    case ControlKind::OwnerDraw:
        return true;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        return button && button->text().isEmpty();
    }
    default:
        return false;
    }
}

// ---- spin buttons: one control with a value, as a spin box is ----

class SpinButtonAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinButtonAccessible(CSpinButton* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    CSpinButton* spin() const { return static_cast<CSpinButton*>(widget()); }

    // Besides the plain widget interface, a reader may ask the spin button for a value interface,
    // as it would of a spin box.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // The arrows are the spin button's own parts, not controls to visit.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // The Value text prefers the buddy's display: a label's text, else an edit field's text, else
    // the bare step position as a number.
    QString text(QAccessible::Text t) const override
    {
        // The value a reader speaks is what the partner display shows.
        if (t == QAccessible::Value) {
            if (auto* label = qobject_cast<QLabel*>(spin()->buddy()))
                return label->text();
            if (auto* edit = qobject_cast<QLineEdit*>(spin()->buddy()))
                return edit->text();
            return QString::number(spin()->position());
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return spin()->position(); }
    // Moves one step at a time by asking the owner through stepRequested. From position 3 with
    // target 5, it asks +1 twice. A step that leaves the position unchanged means a refusal and
    // ends the loop; the guard caps the walk at 1000 steps.
    void setCurrentValue(const QVariant& value) override
    {
        // Each step goes through the owner, which may refuse it.
        const int target = value.toInt();
        for (int guard = 0; guard < 1000 && spin()->position() != target; ++guard) {
            const int before = spin()->position();
            emit spin()->stepRequested(target > before ? 1 : -1);
            if (spin()->position() == before)
                break;
        }
    }
    // The two bounds may come in either order, so the larger is the maximum and the smaller the
    // minimum.
    QVariant maximumValue() const override { return std::max(spin()->bottom(), spin()->top()); }
    QVariant minimumValue() const override { return std::min(spin()->bottom(), spin()->top()); }
    QVariant minimumStepSize() const override { return 1; }
};

// ---- preview panels ----

class PreviewAccessible;

// One cell of the body preview, row and column headers included in what a
// reader can ask of it.
class PreviewCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // A cell has no object of its own; it keeps its table and its place, and every answer is read
    // from the table when asked.
    PreviewCellAccessible(PreviewAccessible* table, int row, int column) : m_table(table), m_row(row), m_column(column)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    // Only the table cell interface is offered; any other kind is refused outright.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    PreviewAccessible* m_table;
    int m_row;
    int m_column;
};

// A preview panel read as what it shows: a text (the header) or a table
// (the body: rows the months and the totals, columns the figure kinds and
// the remarks). The panel may be asked for before its owner has said which.
class PreviewAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleTableInterface {
public:
    // The StaticText role given here is only the start; role() answers from what the panel
    // currently shows.
    explicit PreviewAccessible(CPreviewPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}
    // The cells were registered with the toolkit's accessibility registry, so they are removed
    // through it when the panel's interface goes.
    ~PreviewAccessible() override
    {
        for (const auto& [key, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    CPreviewPanel* panel() const { return static_cast<CPreviewPanel*>(widget()); }
    PanelTable content() const { return panel()->contentTable(); }

    bool isTable() const { return panel()->showsTable(); }

    QAccessible::Role role() const override { return isTable() ? QAccessible::Table : QAccessible::StaticText; }
    // The table interface exists only while the panel shows a table, and the text interface only
    // while it does not, so a reader never sees both.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface && isTable())
            return static_cast<QAccessibleTableInterface*>(this);
        if (type == QAccessible::TextInterface && !isTable())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // The panel is disabled only so that it takes no clicks; what it shows
    // is there to be read.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = false;
        s.readOnly = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (isTable() && t == QAccessible::Description)
            return content().caption;
        if (!isTable() && t == QAccessible::Value)
            return panel()->contentText();
        // As text, the description is the first line of the content alone.
        if (!isTable() && t == QAccessible::Description)
            return panel()->contentText().section(u'\n', 0, 0);
        return QAccessibleWidget::text(t);
    }

    // ---- as text ----
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are clamped to the content, and a negative end means up to its end. With "abc", (1,
    // -1) gives "bc"; (5, 2) clamps the start to 3 and the end to 3, giving "".
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = panel()->contentText();
        const int size = static_cast<int>(all.size());
        const int start = std::clamp(startOffset, 0, size);
        const int end = endOffset < 0 ? size : std::clamp(endOffset, start, size);
        return all.mid(start, end - start);
    }
    QRect characterRect(int) const override { return {}; }
    int characterCount() const override { return static_cast<int>(panel()->contentText().size()); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

    // ---- as a table ----
    int childCount() const override { return isTable() ? rowCount() * columnCount() : 0; }
    // Children are numbered row by row: with 6 columns, index 13 is row 2, column 1.
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columns, index % columns);
    }
    // Reverses the numbering of child(), using the cell's own row and column; an interface that is
    // not a cell gets -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::Cell)
            return -1;
        auto* cell = static_cast<QAccessibleTableCellInterface*>(
            const_cast<QAccessibleInterface*>(child)->interface_cast(QAccessible::TableCellInterface));
        return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Cells are made on first request and cached by row and column, so the same place always gives
    // the same registered interface. The cache is mutable because the table interface asks for
    // cells through const methods.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        const auto key = std::make_pair(row, column);
        auto found = m_cells.find(key);
        if (found == m_cells.end()) {
            auto* cell = new PreviewCellAccessible(const_cast<PreviewAccessible*>(this), row, column);
            found = m_cells.emplace(key, QAccessible::registerAccessibleInterface(cell)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    // value() gives an empty string for a column or row outside the headings.
    QString columnDescription(int column) const override { return content().columns.value(column); }
    QString rowDescription(int row) const override { return content().rows.value(row); }
    int columnCount() const override { return static_cast<int>(content().columns.size()); }
    int rowCount() const override { return static_cast<int>(content().rows.size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Rows are checked here; an out-of-range column already yields an empty string through
    // value().
    QString cellText(int row, int column) const
    {
        const PanelTable table = content();
        if (row < 0 || row >= static_cast<int>(table.cells.size()))
            return {};
        return table.cells[static_cast<std::size_t>(row)].value(column);
    }
    // With a width of 900, a height of 140 and 13 rows: unitW is 100 and unitH is 10. Column 2
    // starts at 300 and is 100 wide. Column 5 starts at 600 and takes the remaining 300. Row 0
    // sits one unit down, below the title row.
    QRect cellRect(int row, int column) const
    {
        // The drawing's own grid: nine column units, fourteen row units,
        // the title row first.
        const QRect whole = rect();
        const int rows = rowCount() + 1;
        const int unitW = whole.width() / 9;
        const int unitH = rows > 0 ? whole.height() / rows : 0;
        const int left = column < 5 ? (column + 1) * unitW : 6 * unitW;
        const int width = column < 5 ? unitW : whole.width() - 6 * unitW;
        return {whole.left() + left, whole.top() + (row + 1) * unitH, width, unitH};
    }

private:
    // One id for each cell made so far, kept until the panel's interface is destroyed.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
};

// A cell stays valid only as long as its table does.
bool PreviewCellAccessible::isValid() const { return m_table && m_table->isValid(); }
QWindow* PreviewCellAccessible::window() const { return m_table->window(); }
QAccessibleInterface* PreviewCellAccessible::parent() const { return m_table; }
QAccessibleInterface* PreviewCellAccessible::table() const { return m_table; }
QRect PreviewCellAccessible::rect() const { return m_table->cellRect(m_row, m_column); }
// Name and Value are both the cell's text. The Description joins the row heading and the column
// heading with a comma, so a reader can tell where the cell stands.
QString PreviewCellAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name || t == QAccessible::Value)
        return m_table->cellText(m_row, m_column);
    if (t == QAccessible::Description)
        return m_table->rowDescription(m_row) + QStringLiteral(", ") + m_table->columnDescription(m_column);
    return {};
}

// Every other object gets nothing here, so the toolkit's own interfaces apply to it.
QAccessibleInterface* toolkitAccessible(const QString&, QObject* object)
{
    if (auto* spin = qobject_cast<CSpinButton*>(object))
        return new SpinButtonAccessible(spin);
    if (auto* panel = qobject_cast<CPreviewPanel*>(object))
        return new PreviewAccessible(panel);
    return nullptr;
}

} // namespace

// "&&" becomes "&", "&x" becomes "x", and a lone "&" at the end is dropped. "Save && &Close "
// gives "Save & Close" once trimmed.
QString withoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                plain += u'&';
            ++i;
            if (i < text.size() && text[i] != u'&')
                plain += text[i];
            continue;
        }
        plain += text[i];
    }
    return plain.trimmed();
}

// Controls and widgets are paired by index, up to the shorter of the two lists.
void nameControlsFromLabels(const std::vector<ControlTemplate>& controls, const std::vector<QWidget*>& widgets)
{
    const std::size_t count = std::min(controls.size(), widgets.size());
    for (std::size_t i = 0; i < count; ++i) {
        QWidget* widget = widgets[i];
        const ControlTemplate& control = controls[i];
        // Widgets that already have a name, or that show a text of their own, are left alone.
        if (!widget || !widget->accessibleName().isEmpty() || !showsNoTextOfItsOwn(control, widget))
            continue;
        // A spin button's neighbour is the display it steps; its label
        // stands before that.
        std::size_t at = i;
        // For a spin button, the label is looked for two places back, before the display it steps.
        if (control.kind == ControlKind::Spin && at > 0)
            --at;
        // A label must be the static text control just before; the first control has none to take.
        if (at == 0 || !isStaticText(controls[at - 1].kind))
            continue;
        auto* label = qobject_cast<QLabel*>(widgets[at - 1]);
        if (!label)
            continue;
        // An edit field reads its label's text whenever asked, so a label
        // the dialog fills in later (the password prompt's) still names it;
        // other controls take the text the label has now.
        label->setBuddy(widget);
        const QString name = withoutMnemonic(label->text());
        // An edit field gets no fixed name, so that its label's current text keeps naming it.
        if (!qobject_cast<QLineEdit*>(widget) && !name.isEmpty())
            widget->setAccessibleName(name);
    }
}

void addKeyboardContextMenu(QWidget* window)
{
    // The shortcut belongs to the window, so it lives and works only as long as that window does.
    auto* key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    QObject::connect(key, &QShortcut::activated, window, [window] {
        // The menu goes to the focused control when it is in this window; otherwise to the window
        // itself.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        // Where the Menu key would open it: at the control, not the mouse.
        const QPoint local = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, local, target->mapToGlobal(local));
        QCoreApplication::sendEvent(target, &event);
    });
}

void installAccessibleInterfaces()
{
    // The factory is installed the first time this runs; later calls find the static already set
    // and install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(toolkitAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace quorvel
