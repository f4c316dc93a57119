// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CLayoutCanvas.h"

#include "app/ProgramTexts.h"
#include "print/CardBodyRenderer.h"
#include "print/CardGeometry.h"
#include "print/CardHeaderRenderer.h"
#include "print/InchConversion.h"
#include "print/qt/QtDrawingSurface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace quorvel {
namespace {

constexpr int U = CLayoutCanvas::kUnitsPerInch;

// A text the renderers drew, where it fell.
struct CaughtText {
    int phase = 0; // 0 header, 1 body
    int x = 0;     // the reference point as given
    int y = 0;
    HAlign align = HAlign::Left;
    QRect box; // card units
};

// Passes every call on to the surface that draws, and notes each text with
// the box it covers, so the canvas knows which item each drawn text belongs
// to without drawing anything a second way.
class CatchingSurface : public DrawingSurface {
public:
    explicit CatchingSurface(DrawingSurface& target) : m_target(target) {}

    int phase = 0;
    std::vector<CaughtText> texts;

    int unitsPerInchX() const override { return m_target.unitsPerInchX(); }
    int unitsPerInchY() const override { return m_target.unitsPerInchY(); }
    void setOneToOneMapping() override { m_target.setOneToOneMapping(); }

    SurfaceObject createFont(const FontSpec& request) override
    {
        const SurfaceObject font = m_target.createFont(request);
        m_heights[font.id] = request.height;
        return font;
    }
    SurfaceObject createPen(int width) override { return m_target.createPen(width); }
    SurfaceObject stockObject(StockObject which) override { return m_target.stockObject(which); }
    SurfaceObject select(SurfaceObject object) override
    {
        if (object.kind == SurfaceObject::Kind::Font)
            m_font = object.id;
        return m_target.select(object);
    }
    void deleteObject(SurfaceObject object) override { m_target.deleteObject(object); }

    void setTextAlign(TextAlign align) override { m_target.setTextAlign(align); }
    TextAlign textAlign() const override { return m_target.textAlign(); }
    void textOut(int x, int y, std::string_view utf8) override
    {
        note(x, y, utf8);
        m_target.textOut(x, y, utf8);
    }
    void textOutClipped(int x, int y, const Rect& clip, std::string_view utf8) override
    {
        note(x, y, utf8);
        m_target.textOutClipped(x, y, clip, utf8);
    }
    int textWidth(std::string_view utf8) override { return m_target.textWidth(utf8); }

    void moveTo(int x, int y) override { m_target.moveTo(x, y); }
    void lineTo(int x, int y) override { m_target.lineTo(x, y); }
    Point currentPosition() const override { return m_target.currentPosition(); }
    void rectangle(int left, int top, int right, int bottom) override { m_target.rectangle(left, top, right, bottom); }
    void setTextColor(Color color) override { m_target.setTextColor(color); }
    void setTransparentBackground() override { m_target.setTransparentBackground(); }

private:
    void note(int x, int y, std::string_view utf8)
    {
        const TextAlign align = m_target.textAlign();
        if (utf8.empty() || align.followCurrentPosition)
            return;
        const int width = m_target.textWidth(utf8);
        const auto height = m_heights.find(m_font);
        // The text cell: ascent and descent of the faces used come to
        // about 1.15 em.
        const int cell = (height != m_heights.end() ? height->second : U / 7) * 115 / 100;
        int left = x;
        if (align.horizontal == HAlign::Center)
            left = x - width / 2;
        else if (align.horizontal == HAlign::Right)
            left = x - width;
        const int top = align.vertical == VAlign::Top ? y : y - cell;
        texts.push_back({phase, x, y, align.horizontal, QRect(left, top, std::max(width, 1), cell)});
    }

    DrawingSurface& m_target;
    std::map<int, int> m_heights;
    int m_font = 0;
};

// Whether a text the renderers drew is one of the item's.
bool belongsTo(const CaughtText& text, const LayoutViewItem& item, const CardGeometry& g)
{
    using K = LayoutViewItem::Kind;
    switch (item.kind) {
    case K::Text:
    case K::Mark:
        return text.phase == 0 && text.align == HAlign::Left && text.x == g.x(item.x) && text.y == g.y(item.y);
    case K::Anointed: {
        // On the baptism line; an anointed mark in the "cz" build stands a
        // twelfth of an inch higher.
        const int line = g.y(BaptismDateY);
        return text.phase == 0 && text.align == HAlign::Left && text.x == g.x(item.x) && text.y <= line
               && text.y >= line - g.ry / 12;
    }
    case K::Figures:
        return text.phase == 1 && text.align == HAlign::Right && text.x == g.x(item.x);
    case K::Remarks:
        return text.phase == 1 && text.align == HAlign::Left && text.x == g.x(item.x);
    }
    return false;
}

// Screen pixels per inch of widget coordinates: the screen's physical
// density, in the device-independent pixels widgets are placed in. A
// screen that reports nothing sensible gets the logical resolution.
double screenPixelsPerInch(const QWidget* widget)
{
    QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double ratio = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
    const double physical = screen->physicalDotsPerInchX() / ratio;
    if (std::isfinite(physical) && physical >= 40.0 && physical <= 600.0)
        return physical;
    return screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96.0;
}

// A plain widget reads to a screen reader as a filler, which it may skip:
// the card is an interactive picture, a canvas.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Canvas) {}
};

QAccessibleInterface* canvasAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String(CLayoutCanvas::staticMetaObject.className()) && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

CLayoutCanvas::CLayoutCanvas(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(canvasAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_ppi = screenPixelsPerInch(this);
}

void CLayoutCanvas::setCards(const CardData& cardData, const CardData& background, const CardLayout* layout)
{
    m_data = cardData;
    m_background = background;
    m_background.table = &m_blankTable;
    m_background.remarks = nullptr;
    m_background.selectedRecord = 0;
    m_background.displayName.clear();
    m_background.mobileText.clear();
    if (!m_data.table || m_data.selectedRecord < 1) {
        // No publisher chosen: every item shows as its placeholder.
        m_data.table = &m_blankTable;
        m_data.remarks = nullptr;
        m_data.selectedRecord = 0;
        m_data.displayName.clear();
        m_data.mobileText.clear();
    }
    m_layout = layout;
    refresh();
}

void CLayoutCanvas::setPixelsPerInch(double pixelsPerInch)
{
    if (pixelsPerInch > 0) {
        m_ppi = pixelsPerInch;
        refresh();
    }
}

QPointF CLayoutCanvas::toWidget(double unitsX, double unitsY) const
{
    return {padding() + unitsX * m_ppi / U, padding() + unitsY * m_ppi / U};
}

void CLayoutCanvas::drawCard(QPainter& painter, bool paint)
{
    if (!m_layout)
        return;
    painter.save();
    painter.translate(padding(), padding());
    painter.scale(m_ppi / U, m_ppi / U);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (paint) {
        // The pre-printed card: light, so the data stands out against it.
        painter.save();
        painter.setOpacity(0.35);
        QtDrawingSurface form(painter, U, U);
        renderCardHeader(form, m_background);
        renderCardBody(form, m_background);
        painter.restore();
    }

    CardData shown = m_data;
    shown.layout = *m_layout;
    QtDrawingSurface target(painter, U, U);
    CatchingSurface surface(target);
    surface.phase = 0;
    renderCardHeader(surface, shown);
    surface.phase = 1;
    renderCardBody(surface, shown);

    const CardGeometry g(surface, shown);
    const auto& items = layoutViewItems();
    QRect extent(0, 0, g.cardWidth(), U * 15 / 4); // 5.5 by 3.75 inches at least
    for (int i = 0; i < kLayoutViewItemCount; ++i) {
        QRect box;
        for (const CaughtText& text : surface.texts)
            if (belongsTo(text, items[static_cast<std::size_t>(i)], g))
                box = box.united(text.box);
        m_boxes[static_cast<std::size_t>(i)] = box;
    }

    // Items this publisher leaves blank are shown in grey at the place and
    // in the alignment their shown would take.
    const SurfaceObject font = surface.createFont({"Arial", fontHeightForTenths(100, U), 400, 1, kDefaultPitch});
    const SurfaceObject previousFont = surface.select(font);
    target.setTextColor({150, 150, 150});
    for (int i = 0; i < kLayoutViewItemCount; ++i) {
        const LayoutViewItem& item = items[static_cast<std::size_t>(i)];
        if (!m_boxes[static_cast<std::size_t>(i)].isEmpty())
            continue;
        const bool right = item.kind == LayoutViewItem::Kind::Figures;
        target.setTextAlign({right ? HAlign::Right : HAlign::Left, VAlign::Top, false});
        // Marks show the "x" they print; a figure column a two-digit figure,
        // as narrow as its column; the others their name.
        const std::string text = item.kind == LayoutViewItem::Kind::Mark      ? std::string("x")
                                 : item.kind == LayoutViewItem::Kind::Figures ? std::string("00")
                                 : i < m_names.size()                         ? m_names[i].toStdString()
                                                                              : std::string("?");
        const int y = item.kind == LayoutViewItem::Kind::Anointed ? g.y(BaptismDateY) : g.y(item.y);
        surface.texts.clear();
        surface.textOut(g.x(item.x), y, text);
        if (!surface.texts.empty())
            m_boxes[static_cast<std::size_t>(i)] = surface.texts.back().box;
    }
    target.setTextColor(Color::black());
    surface.select(previousFont);
    surface.deleteObject(font);

    for (const QRect& box : m_boxes)
        extent = extent.united(box);
    m_extent = extent;
    painter.restore();
}

void CLayoutCanvas::refresh()
{
    // A pass on a tiny image measures the texts as the screen draws them
    // (font sizes are in card units, whatever the device), so the boxes
    // are known before the first paint and after every change.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    drawCard(painter, false);
    painter.end();
    updateGeometry();
    resize(sizeHint().expandedTo(size()));
    update();
    updateAccessibleText();
}

QSize CLayoutCanvas::sizeHint() const
{
    const QPointF far = toWidget(m_extent.right(), m_extent.bottom());
    return {static_cast<int>(std::ceil(far.x() + padding())), static_cast<int>(std::ceil(far.y() + padding()))};
}

QRect CLayoutCanvas::itemRect(int item) const
{
    if (item < 0 || item >= kLayoutViewItemCount)
        return {};
    const QRect& box = m_boxes[static_cast<std::size_t>(item)];
    if (box.isEmpty())
        return {};
    const QPointF a = toWidget(box.left(), box.top());
    const QPointF b = toWidget(box.left() + box.width(), box.top() + box.height());
    return QRectF(a, b).toAlignedRect();
}

int CLayoutCanvas::itemAt(QPoint point) const
{
    // Boxes overlap (the male and female marks stand a tenth of an inch
    // apart, less than a line of text; an "x" may sit inside a long name):
    // the item whose middle is nearest to the point wins.
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < kLayoutViewItemCount; ++i) {
        const QRect r = itemRect(i).adjusted(-2, -2, 2, 2);
        if (!r.contains(point))
            continue;
        const QPoint off = point - r.center();
        const long long distance
            = static_cast<long long>(off.x()) * off.x() + static_cast<long long>(off.y()) * off.y();
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void CLayoutCanvas::selectItem(int item)
{
    if (item < 0 || item >= kLayoutViewItemCount || item == m_selected)
        return;
    m_selected = item;
    update();
    updateAccessibleText();
    emit selectionChanged(item);
}

QString CLayoutCanvas::positionText() const
{
    if (!m_layout)
        return {};
    const LayoutViewItem& item = layoutViewItems()[static_cast<std::size_t>(m_selected)];
    const LayoutSlot ySlot = item.movesVertically() ? item.y : BaptismDateY;
    const int x = printedHundredths(m_layout->value(item.x));
    const int y = printedHundredths(m_layout->value(ySlot));
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    const QString name = m_selected < m_names.size() ? m_names[m_selected] : QString();
    return QString::fromUtf8(programText(ProgramText::LayoutViewPosition))
        .arg(name, text(layoutValueText(x)), text(millimetresText(x)), text(layoutValueText(y)),
             text(millimetresText(y)));
}

void CLayoutCanvas::updateAccessibleText()
{
    // The selected item and its place are the canvas's name, so a screen
    // reader says them on every change, as it does for a list's current item.
    setAccessibleName(positionText());
}

void CLayoutCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QPointF origin = toWidget(0, 0);
    const QPointF far = toWidget(m_extent.right(), m_extent.bottom());
    // The sheet of card stock, white, with the margins' corner at its origin.
    painter.fillRect(
        QRectF(origin - QPointF(padding() / 2, padding() / 2), far + QPointF(padding() / 2, padding() / 2)), Qt::white);
    drawCard(painter, true);

    const QRect box = itemRect(m_selected);
    if (box.isEmpty())
        return;
    const bool focused = hasFocus();
    QPen frame(focused ? palette().color(QPalette::Highlight) : QColor(120, 120, 120));
    frame.setWidth(focused ? 2 : 1);
    frame.setStyle(focused ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(-3, -3, 3, 3));

    // The place, beside the item: right of it when there is room, else left.
    const QString label = positionText();
    const QFontMetrics metrics(font());
    QRect tag = metrics.boundingRect(label).adjusted(-4, -2, 4, 2);
    tag.moveTopLeft(QPoint(box.right() + 8, box.top() - 2));
    if (tag.right() > width())
        tag.moveTopRight(QPoint(box.left() - 8, box.top() - 2));
    if (tag.left() < 0)
        tag.moveTopLeft(QPoint(box.left(), box.bottom() + 6));
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(255, 250, 205));
    painter.drawRect(tag);
    painter.setPen(Qt::black);
    painter.drawText(tag, Qt::AlignCenter, label);

    if (focused) {
        QPen dotted(palette().color(QPalette::Highlight));
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CLayoutCanvas::keyPressEvent(QKeyEvent* event)
{
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    emit moveRequested(m_selected, dx, dy);
    event->accept();
}

bool CLayoutCanvas::focusNextPrevChild(bool next)
{
    // Tab walks the items; past the last one (or before the first) it
    // leaves the canvas for the next control, so nothing is a trap.
    if (hasFocus()) {
        const int to = m_selected + (next ? 1 : -1);
        if (to >= 0 && to < kLayoutViewItemCount) {
            selectItem(to);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void CLayoutCanvas::focusInEvent(QFocusEvent* event)
{
    // Coming in by Tab starts at the first item, by Shift+Tab at the last.
    if (event->reason() == Qt::TabFocusReason)
        selectItem(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        selectItem(kLayoutViewItemCount - 1);
    update();
    QWidget::focusInEvent(event);
}

void CLayoutCanvas::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void CLayoutCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int item = itemAt(event->position().toPoint());
    if (item < 0 || !m_layout)
        return;
    selectItem(item);
    const LayoutViewItem& it = layoutViewItems()[static_cast<std::size_t>(item)];
    m_dragging = true;
    m_pressAt = event->position().toPoint();
    m_startX = printedHundredths(m_layout->value(it.x));
    m_startY = printedHundredths(m_layout->value(it.y));
    emit dragStarted(item);
}

void CLayoutCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // The pointer's way in whole hundredths of an inch from where the drag
    // began, so a drag back to the start puts the item back exactly.
    const QPoint way = event->position().toPoint() - m_pressAt;
    const int dx = static_cast<int>(std::lround(way.x() * 100.0 / m_ppi));
    const int dy = static_cast<int>(std::lround(way.y() * 100.0 / m_ppi));
    emit dragMoved(m_selected, m_startX + dx, m_startY + dy);
}

void CLayoutCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        mouseMoveEvent(event);
        m_dragging = false;
        emit dragFinished(m_selected);
    }
}

} // namespace quorvel
