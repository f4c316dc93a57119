// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/RecordingSurface.h"

#include <algorithm>

namespace quorvel {
namespace {

// Stock objects have fixed negative ids so that they can never collide
// with created ones.
constexpr int stockId(StockObject which) { return -1 - static_cast<int>(which); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t codePoints(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string describe(SurfaceObject object)
{
    static constexpr const char* kKinds[] = {"none", "font", "pen", "brush"};
    // The name is taken by the kind's numeric value, and the id is printed as is, so stock objects
    // show their negative ids.
    return std::string(kKinds[static_cast<int>(object.kind)]) + " #" + std::to_string(object.id);
}

const char* alignName(TextAlign a)
{
    static constexpr const char* kNames[] = {"left", "center", "right"};
    return kNames[static_cast<int>(a.horizontal)];
}

} // namespace

// The four stock objects are registered before any handle is given out; stockObject and the
// initial selections depend on their being in m_objects.
RecordingSurface::RecordingSurface(int unitsPerInchX, int unitsPerInchY) : m_rx(unitsPerInchX), m_ry(unitsPerInchY)
{
    const auto addStock = [this](StockObject which, SurfaceObject::Kind kind) {
        Object o;
        o.kind = kind;
        o.stock = true;
        if (which == StockObject::SystemFont)
            o.font = FontSpec{"System", 16, 700, 0, 0};
        if (which == StockObject::BlackPen)
            o.penWidth = 1;
        // Width -1 marks the null pen, the value LineOp and RectOp then record for its strokes.
        if (which == StockObject::NullPen)
            o.penWidth = -1;
        o.whiteBrush = which == StockObject::WhiteBrush;
        m_objects[stockId(which)] = o;
    };
    addStock(StockObject::WhiteBrush, SurfaceObject::Kind::Brush);
    addStock(StockObject::NullPen, SurfaceObject::Kind::Pen);
    addStock(StockObject::BlackPen, SurfaceObject::Kind::Pen);
    addStock(StockObject::SystemFont, SurfaceObject::Kind::Font);
    // A fresh device context starts with the system font, the black pen and the white brush.
    m_font = m_initialFont = {SurfaceObject::Kind::Font, stockId(StockObject::SystemFont)};
    m_pen = m_initialPen = {SurfaceObject::Kind::Pen, stockId(StockObject::BlackPen)};
    m_brush = m_initialBrush = {SurfaceObject::Kind::Brush, stockId(StockObject::WhiteBrush)};
}

void RecordingSurface::setOneToOneMapping() { m_log.push_back("mapping one-to-one"); }

SurfaceObject RecordingSurface::createFont(const FontSpec& request)
{
    Object o;
    o.kind = SurfaceObject::Kind::Font;
    o.font = request;
    // Created ids start at 1 and only grow, so they never repeat and never meet the negative stock
    // ids.
    const SurfaceObject handle{SurfaceObject::Kind::Font, m_nextId++};
    m_objects[handle.id] = o;
    ++m_fontsCreated;
    m_log.push_back("create font " + describe(handle) + " " + request.face + " " + std::to_string(request.height) + " w"
                    + std::to_string(request.weight));
    return handle;
}

SurfaceObject RecordingSurface::createPen(int width)
{
    Object o;
    o.kind = SurfaceObject::Kind::Pen;
    o.penWidth = width;
    const SurfaceObject handle{SurfaceObject::Kind::Pen, m_nextId++};
    m_objects[handle.id] = o;
    ++m_pensCreated;
    m_log.push_back("create pen " + describe(handle) + " width " + std::to_string(width));
    return handle;
}

SurfaceObject RecordingSurface::stockObject(StockObject which)
{
    const int id = stockId(which);
    // at() throws std::out_of_range for an id that is not registered; the constructor registers
    // four stock objects.
    return {m_objects.at(id).kind, id};
}

const RecordingSurface::Object* RecordingSurface::lookup(SurfaceObject object) const
{
    const auto it = m_objects.find(object.id);
    // A handle whose id exists under another kind is treated as unknown; deleted objects are still
    // found, with their flag set.
    if (it == m_objects.end() || it->second.kind != object.kind)
        return nullptr;
    return &it->second;
}

SurfaceObject& RecordingSurface::selectedSlot(SurfaceObject::Kind kind)
{
    switch (kind) {
    case SurfaceObject::Kind::Font:
        return m_font;
    case SurfaceObject::Kind::Pen:
        return m_pen;
    default:
        // Brush and any other kind share the brush slot; select rejects None before reaching here.
        return m_brush;
    }
}

SurfaceObject RecordingSurface::select(SurfaceObject object)
{
    const Object* o = lookup(object);
    // An unknown handle changes no selection and returns an empty handle, so restoring with it
    // later is reported too.
    if (!o || object.kind == SurfaceObject::Kind::None) {
        m_problems.push_back("selected unknown object " + describe(object));
        return {};
    }
    // A deleted object is still selected, only noted, so the rest of the log stays as the caller
    // asked.
    if (o->deleted)
        m_problems.push_back("selected deleted object " + describe(object));
    SurfaceObject& slot = selectedSlot(object.kind);
    const SurfaceObject previous = slot;
    slot = object;
    m_log.push_back("select " + describe(object));
    // Returning the previous handle lets a caller reselect it, which is what keeps objectProblems
    // free of "not restored".
    return previous;
}

void RecordingSurface::deleteObject(SurfaceObject object)
{
    const auto it = m_objects.find(object.id);
    // Logged before any check, so every call appears in the log even when it is refused.
    m_log.push_back("delete " + describe(object));
    if (it == m_objects.end() || it->second.kind != object.kind) {
        m_problems.push_back("deleted unknown object " + describe(object));
        return;
    }
    if (it->second.stock)
        return; // deleting a stock object is harmless and does nothing
    if (it->second.deleted)
        m_problems.push_back("deleted twice " + describe(object));
    if (selectedSlot(object.kind) == object)
        m_problems.push_back("deleted while selected " + describe(object));
    it->second.deleted = true;
}

std::vector<std::string> RecordingSurface::objectProblems() const
{
    // Recorded problems come first, then leaks in ascending id order (std::map), then selections
    // not restored.
    std::vector<std::string> problems = m_problems;
    for (const auto& [id, o] : m_objects)
        if (!o.stock && !o.deleted)
            problems.push_back("not deleted " + describe({o.kind, id}));
    if (m_font != m_initialFont)
        problems.push_back("font not restored: " + describe(m_font));
    if (m_pen != m_initialPen)
        problems.push_back("pen not restored: " + describe(m_pen));
    if (m_brush != m_initialBrush)
        problems.push_back("brush not restored: " + describe(m_brush));
    return problems;
}

void RecordingSurface::setTextAlign(TextAlign align)
{
    m_align = align;
    m_log.push_back(std::string("align ") + alignName(align) + (align.vertical == VAlign::Top ? " top" : " bottom")
                    + (align.followCurrentPosition ? " follow" : ""));
}

int RecordingSurface::widthFor(std::string_view utf8, int emHeight)
{
    // "Nom" at em height 50 is 3 × 25 = 75 units; an em height of 0 or 1 still advances one unit
    // per code point.
    return static_cast<int>(codePoints(utf8)) * std::max(1, emHeight / 2);
}

int RecordingSurface::textWidth(std::string_view utf8)
{
    const Object* font = lookup(m_font);
    // With no valid font selected the height is 0, which widthFor turns into one unit per code
    // point.
    return widthFor(utf8, font ? font->font.height : 0);
}

void RecordingSurface::drawText(int x, int y, std::string_view utf8, const Rect* clip)
{
    TextOp op;
    op.given = {x, y};
    op.text = std::string(utf8);
    // An unknown font leaves op.font at its default; a deleted one is still used and noted.
    if (const Object* font = lookup(m_font)) {
        op.font = font->font;
        if (font->deleted)
            m_problems.push_back("drew text \"" + op.text + "\" with a deleted font");
    }
    op.align = m_align;
    op.color = m_color;
    if (clip) {
        op.clipped = true;
        op.clip = *clip;
    }
    // The same metric as textWidth, so a caller measuring a text with the same font finds the box
    // recorded here.
    const int width = widthFor(utf8, op.font.height);
    // When following, the x and y passed in are ignored and the current position is the anchor.
    op.anchor = m_align.followCurrentPosition ? m_position : op.given;
    switch (m_align.horizontal) {
    case HAlign::Left:
        op.left = op.anchor.x;
        op.right = op.anchor.x + width;
        break;
    case HAlign::Center:
        // Centring at x 100 with width 75 gives left 100 − 37 = 63 and right 138; the odd unit
        // falls to the right.
        op.left = op.anchor.x - width / 2;
        op.right = op.left + width;
        break;
    case HAlign::Right:
        op.right = op.anchor.x;
        op.left = op.anchor.x - width;
        break;
    }
    if (m_align.followCurrentPosition) {
        // The position moves to the other end of the text; centred text leaves it where it is.
        if (m_align.horizontal == HAlign::Left)
            m_position.x = op.right;
        else if (m_align.horizontal == HAlign::Right)
            m_position.x = op.left;
    }
    m_log.push_back("text " + std::to_string(op.anchor.x) + "," + std::to_string(op.anchor.y) + " " + alignName(m_align)
                    + " \"" + op.text + "\"");
    m_texts.push_back(std::move(op));
}

void RecordingSurface::textOut(int x, int y, std::string_view utf8) { drawText(x, y, utf8, nullptr); }

void RecordingSurface::textOutClipped(int x, int y, const Rect& clip, std::string_view utf8)
{
    drawText(x, y, utf8, &clip);
}

SurfaceObject RecordingSurface::createColoredPen(int width, Color color)
{
    // Going through createPen means the pen is counted and logged as created, then logged again
    // with its colour.
    const SurfaceObject handle = createPen(width);
    m_objects[handle.id].penColor = color;
    m_log.push_back("pen " + describe(handle) + " color " + std::to_string(color.r) + "," + std::to_string(color.g)
                    + "," + std::to_string(color.b));
    return handle;
}

Color RecordingSurface::currentPenColor() const
{
    const Object* pen = lookup(m_pen);
    // Black when no valid pen is selected.
    return pen ? pen->penColor : Color::black();
}

int RecordingSurface::currentPenWidth() const
{
    const Object* pen = lookup(m_pen);
    return pen ? pen->penWidth : 0;
}

void RecordingSurface::moveTo(int x, int y)
{
    m_position = {x, y};
    m_log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
}

void RecordingSurface::lineTo(int x, int y)
{
    // The line is still recorded with a deleted pen, only noted.
    if (const Object* pen = lookup(m_pen); pen && pen->deleted)
        m_problems.push_back("drew a line with a deleted pen");
    m_lines.push_back({m_position, {x, y}, currentPenWidth(), currentPenColor()});
    m_log.push_back("line " + std::to_string(m_position.x) + "," + std::to_string(m_position.y) + " -> "
                    + std::to_string(x) + "," + std::to_string(y) + " pen " + std::to_string(currentPenWidth()));
    // Ending at the new point makes consecutive lineTo calls draw a connected path.
    m_position = {x, y};
}

void RecordingSurface::rectangle(int left, int top, int right, int bottom)
{
    const Object* brush = lookup(m_brush);
    // whiteBrush is true only while the white stock brush is selected.
    m_rects.push_back({{left, top, right, bottom}, currentPenWidth(), brush && brush->whiteBrush});
    m_log.push_back("rectangle " + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(right) + ","
                    + std::to_string(bottom));
}

void RecordingSurface::setTextColor(Color color)
{
    m_color = color;
    m_log.push_back("color " + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b));
}

void RecordingSurface::setTransparentBackground() { m_log.push_back("transparent background"); }

bool RecordingSurface::startDocument(std::string_view name)
{
    // Each call replaces the name and never fails, so documentName is that of the last document
    // started.
    m_documentName = std::string(name);
    ++m_documentsStarted;
    m_log.push_back("start document " + m_documentName);
    return true;
}

bool RecordingSurface::startPage()
{
    ++m_pagesStarted;
    m_log.push_back("start page");
    return true;
}

bool RecordingSurface::endPage()
{
    ++m_pagesEnded;
    m_log.push_back("end page");
    return true;
}

bool RecordingSurface::endDocument()
{
    ++m_documentsEnded;
    m_log.push_back("end document");
    return true;
}

// -1 selects the lines drawn with the null pen.
std::vector<RecordingSurface::LineOp> RecordingSurface::linesWithPen(int width) const
{
    std::vector<LineOp> out;
    for (const LineOp& l : m_lines)
        if (l.penWidth == width)
            out.push_back(l);
    return out;
}

const RecordingSurface::TextOp* RecordingSurface::findText(std::string_view text) const
{
    // The pointer points into m_texts, so a later draw call that makes the vector grow may
    // invalidate it.
    for (const TextOp& t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

std::vector<const RecordingSurface::TextOp*> RecordingSurface::findTexts(std::string_view text) const
{
    std::vector<const TextOp*> out;
    for (const TextOp& t : m_texts)
        if (t.text == text)
            out.push_back(&t);
    return out;
}

std::vector<const RecordingSurface::TextOp*> RecordingSurface::textsInFace(std::string_view face) const
{
    std::vector<const TextOp*> out;
    for (const TextOp& t : m_texts)
        if (t.font.face == face)
            out.push_back(&t);
    return out;
}

} // namespace quorvel
