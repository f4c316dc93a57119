// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/DrawingSurface.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace quorvel {

// What a preview panel shows, told in words for a screen reader: a text,
// or a table with headed rows and columns.
struct PanelTable {
    QString caption;
    QStringList columns;
    QStringList rows;
    std::vector<QStringList> cells; // [row][column]
};

// A disabled, owner-drawn panel of the card window that draws through the
// DrawingSurface interface, like the printed card. The client rectangle is
// taken at the first paint and kept; the window makes the panel forget it
// when it opens.
class CPreviewPanel : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(DrawingSurface& surface, const Rect& box)>;
    using TextSource = std::function<QString()>;
    using TableSource = std::function<PanelTable()>;

    explicit CPreviewPanel(QWidget* parent = nullptr);

    void setPainter(Painter painter) { m_painter = std::move(painter); }

    // The next paint takes the client rectangle afresh.
    void forgetRect() { m_rectCached = false; }

    // What a screen reader reads of the panel: one of the two, asked each
    // time it reads, so it always matches the drawing.
    void setTextSource(TextSource source) { m_textSource = std::move(source); }
    void setTableSource(TableSource source) { m_tableSource = std::move(source); }
    bool showsTable() const { return static_cast<bool>(m_tableSource); }
    QString contentText() const { return m_textSource ? m_textSource() : QString(); }
    PanelTable contentTable() const { return m_tableSource ? m_tableSource() : PanelTable(); }
    // Tells a listening screen reader that the panel shows something new.
    void announceContentChange();

signals:
    // Sent by every announcement, a screen reader listening or not.
    void contentAnnounced();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
    TextSource m_textSource;
    TableSource m_tableSource;
    QString m_announcedText; // what the last announcement told
    bool m_rectCached = false;
    Rect m_clientRect;
};

} // namespace quorvel
