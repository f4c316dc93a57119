// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/DrawingSurface.h"

#include <map>
#include <string>
#include <vector>

namespace quorvel {

// A drawing surface that draws nothing and remembers everything, so tests
// can assert exact coordinates, texts, fonts and pens. Text widths are
// deterministic: every code point advances by half the em height of the
// selected font (at least one unit), so following the current position is
// testable. It also keeps the books on drawing objects: every created font
// or pen must be deleted, never while selected, never twice, and the
// objects selected at the start must be selected again at the end.
class RecordingSurface : public DrawingSurface {
public:
    struct TextOp {
        Point given;  // x, y as passed to textOut (ignored when following)
        Point anchor; // the reference point actually used
        int left = 0; // left and right ends of the text box
        int right = 0;
        std::string text;
        FontSpec font;
        TextAlign align;
        Color color;
        bool clipped = false;
        Rect clip;
    };
    struct LineOp {
        Point from;
        Point to;
        int penWidth = 0; // -1 for the null pen
        Color color;
    };
    struct RectOp {
        Rect rect;
        int penWidth = 0;
        bool whiteBrush = false;
    };
    explicit RecordingSurface(int unitsPerInchX = 600, int unitsPerInchY = 600);

    int unitsPerInchX() const override { return m_rx; }
    int unitsPerInchY() const override { return m_ry; }
    void setOneToOneMapping() override;

    SurfaceObject createFont(const FontSpec& request) override;
    SurfaceObject createPen(int width) override;
    SurfaceObject createColoredPen(int width, Color color) override;
    SurfaceObject stockObject(StockObject which) override;
    SurfaceObject select(SurfaceObject object) override;
    void deleteObject(SurfaceObject object) override;

    void setTextAlign(TextAlign align) override;
    TextAlign textAlign() const override { return m_align; }
    void textOut(int x, int y, std::string_view utf8) override;
    void textOutClipped(int x, int y, const Rect& clip, std::string_view utf8) override;
    int textWidth(std::string_view utf8) override;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    Point currentPosition() const override { return m_position; }
    void rectangle(int left, int top, int right, int bottom) override;

    void setTextColor(Color color) override;
    void setTransparentBackground() override;

    bool startDocument(std::string_view name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDocument() override;

    // What was drawn.
    const std::vector<TextOp>& texts() const { return m_texts; }
    const std::vector<LineOp>& lines() const { return m_lines; }
    const std::vector<RectOp>& rectangles() const { return m_rects; }
    std::vector<LineOp> linesWithPen(int width) const;
    // The first text op with exactly this text, or null.
    const TextOp* findText(std::string_view text) const;
    std::vector<const TextOp*> findTexts(std::string_view text) const;
    bool hasText(std::string_view text) const { return findText(text) != nullptr; }
    // Texts drawn in a font of this face, in order.
    std::vector<const TextOp*> textsInFace(std::string_view face) const;

    // Every call in order, in a readable form ("text 10,20 \"Nom\"").
    const std::vector<std::string>& log() const { return m_log; }
    // The name of the last document started, and the counts of the calls.
    const std::string& documentName() const { return m_documentName; }
    int documentsStarted() const { return m_documentsStarted; }
    int documentsEnded() const { return m_documentsEnded; }
    int pagesStarted() const { return m_pagesStarted; }
    int pagesEnded() const { return m_pagesEnded; }
    int fontsCreated() const { return m_fontsCreated; }

    // Problems with the drawing objects, empty when the books balance:
    // leaks, deleted-while-selected, double deletes, selecting deleted or
    // unknown objects, and objects other than the initial ones still
    // selected at the end.
    std::vector<std::string> objectProblems() const;

    // Width in this surface's metric for a text in a given em height.
    static int widthFor(std::string_view utf8, int emHeight);

private:
    struct Object {
        SurfaceObject::Kind kind = SurfaceObject::Kind::None;
        FontSpec font;
        int penWidth = 0;
        Color penColor;
        bool stock = false;
        bool whiteBrush = false;
        bool deleted = false;
    };

    const Object* lookup(SurfaceObject object) const;
    SurfaceObject& selectedSlot(SurfaceObject::Kind kind);
    void drawText(int x, int y, std::string_view utf8, const Rect* clip);
    int currentPenWidth() const;
    Color currentPenColor() const;

    int m_rx;
    int m_ry;
    int m_nextId = 1;
    std::map<int, Object> m_objects;
    SurfaceObject m_font, m_pen, m_brush;
    SurfaceObject m_initialFont, m_initialPen, m_initialBrush;
    std::vector<std::string> m_problems;

    TextAlign m_align;
    Point m_position;
    Color m_color = Color::black();
    std::vector<TextOp> m_texts;
    std::vector<LineOp> m_lines;
    std::vector<RectOp> m_rects;

    std::vector<std::string> m_log;
    std::string m_documentName;
    int m_documentsStarted = 0;
    int m_documentsEnded = 0;
    int m_pagesStarted = 0;
    int m_pagesEnded = 0;
    int m_fontsCreated = 0;
    int m_pensCreated = 0;
};

} // namespace quorvel
