// SPDX-License-Identifier: GPL-3.0-or-later
// The QPainter surface measures each text once and keeps the pen while it
// can. These tests hold it to the plain way of drawing the same calls: a
// reference surface below that measures every text and sets the pen around
// every text, as the straightforward surface did. Pages, previews and PDF
// words must come out the same.
#include "support/CardKindRows.h"
#include "support/ProgramOutput.h"
#include "support/TempDir.h"

#include "DemoCongregation.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "print/BodyPreview.h"
#include "print/CardText.h"
#include "print/HeaderPreview.h"
#include "print/PrintJob.h"
#include "print/qt/CardImage.h"
#include "print/qt/QtDrawingSurface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <type_traits>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The reference: every operation straight on the painter, nothing kept
// between calls but the selected objects.
class PlainSurface : public DrawingSurface {
public:
    // Stock objects get ids -1 to -4, and stockObject maps enum value n to id -1 - n, so the order
    // here must follow StockObject. The system font is 13 units at 96 per inch and scales with ry:
    // 600 × 13 / 96 gives 81.
    PlainSurface(QPainter& painter, int rx, int ry, QPagedPaintDevice* paged = nullptr)
        : m_painter(painter), m_rx(rx), m_ry(ry), m_paged(paged)
    {
        QPen black(Qt::black);
        // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
        black.setWidth(0);
        m_objects[-1] = {SurfaceObject::Kind::Brush, {}, {}, QBrush(Qt::white)};
        m_objects[-2] = {SurfaceObject::Kind::Pen, {}, QPen(Qt::NoPen), {}};
        m_objects[-3] = {SurfaceObject::Kind::Pen, {}, black, {}};
        m_objects[-4] = {SurfaceObject::Kind::Font,
                         QtDrawingSurface::fontFor({"System", std::max(1, ry * 13 / 96), 400, 0, 0x22}),
                         {},
                         {}};
        m_painter.setPen(black);
        m_painter.setBrush(QBrush(Qt::white));
        m_painter.setBackgroundMode(Qt::TransparentMode);
        m_painter.setFont(m_objects[-4].font);
        // Each kind starts with its stock object selected, matching what the painter was just
        // given.
        m_selected = {{SurfaceObject::Kind::Font, {SurfaceObject::Kind::Font, -4}},
                      {SurfaceObject::Kind::Pen, {SurfaceObject::Kind::Pen, -3}},
                      {SurfaceObject::Kind::Brush, {SurfaceObject::Kind::Brush, -1}}};
    }

    int unitsPerInchX() const override { return m_rx; }
    int unitsPerInchY() const override { return m_ry; }
    // Does nothing here; the reference only has to take the call.
    void setOneToOneMapping() override {}
    SurfaceObject createFont(const FontSpec& request) override
    {
        // Ids count up from 1 and are never reused, so they never collide with the negative stock
        // ids.
        m_objects[m_next] = {SurfaceObject::Kind::Font, QtDrawingSurface::fontFor(request), {}, {}};
        return {SurfaceObject::Kind::Font, m_next++};
    }
    SurfaceObject createPen(int width) override
    {
        QPen pen(Qt::black);
        // A negative width is clamped to 0, the cosmetic pen.
        pen.setWidth(std::max(0, width));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        m_objects[m_next] = {SurfaceObject::Kind::Pen, {}, pen, {}};
        return {SurfaceObject::Kind::Pen, m_next++};
    }
    SurfaceObject stockObject(StockObject which) override
    {
        const int id = -1 - static_cast<int>(which);
        // at() throws for an enum value that has no stock entry.
        return {m_objects.at(id).kind, id};
    }
    SurfaceObject select(SurfaceObject object) override
    {
        // An unknown id returns an empty SurfaceObject and leaves both the selection and the
        // painter as they were.
        const auto it = m_objects.find(object.id);
        if (it == m_objects.end())
            return {};
        // Returns the object this one replaces in its kind's slot, so callers can put it back
        // later.
        const SurfaceObject previous = m_selected[object.kind];
        m_selected[object.kind] = object;
        if (object.kind == SurfaceObject::Kind::Font)
            m_painter.setFont(it->second.font);
        else if (object.kind == SurfaceObject::Kind::Pen)
            m_painter.setPen(it->second.pen);
        else
            m_painter.setBrush(it->second.brush);
        return previous;
    }
    // Objects stay in the map after deletion, so a later select of one still works.
    void deleteObject(SurfaceObject) override {}
    void setTextAlign(TextAlign align) override { m_align = align; }
    TextAlign textAlign() const override { return m_align; }
    void textOut(int x, int y, std::string_view utf8) override { draw(x, y, utf8, nullptr); }
    void textOutClipped(int x, int y, const Rect& clip, std::string_view utf8) override { draw(x, y, utf8, &clip); }
    int textWidth(std::string_view utf8) override
    {
        // Measured afresh on every call, with the painter's current font on its device.
        return QFontMetrics(m_painter.font(), m_painter.device()).horizontalAdvance(QString::fromUtf8(utf8));
    }
    void moveTo(int x, int y) override { m_position = {x, y}; }
    void lineTo(int x, int y) override
    {
        // A null pen draws nothing, but the position still moves to the end point.
        if (m_painter.pen().style() != Qt::NoPen)
            m_painter.drawLine(QPoint(m_position.x, m_position.y), QPoint(x, y));
        m_position = {x, y};
    }
    Point currentPosition() const override { return m_position; }
    void rectangle(int left, int top, int right, int bottom) override
    {
        const QRect area(left, top, right - left, bottom - top);
        // A null pen fills the whole area with the brush. A real pen outlines a rectangle one unit
        // smaller, so (0, 0, 200, 200) gives a 199 × 199 outline.
        if (m_painter.pen().style() == Qt::NoPen)
            m_painter.fillRect(area, m_painter.brush());
        else
            m_painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    void setTextColor(Color color) override { m_color = color; }
    void setTransparentBackground() override {}
    bool startPage() override
    {
        // The first call starts nothing, since the device already holds a page; later calls add
        // one when a paged device was given. It always succeeds.
        if (m_pages++ > 0 && m_paged)
            m_paged->newPage();
        return true;
    }

private:
    // Only the member of the object's kind is used; the others stay default.
    struct Object {
        SurfaceObject::Kind kind;
        QFont font;
        QPen pen;
        QBrush brush;
    };

    void draw(int x, int y, std::string_view utf8, const Rect* clip)
    {
        const QString text = QString::fromUtf8(utf8);
        const QFontMetrics metrics(m_painter.font(), m_painter.device());
        const int width = metrics.horizontalAdvance(text);
        // When following, the current position replaces the given point as the anchor.
        const Point at = m_align.followCurrentPosition ? m_position : Point{x, y};
        int left = at.x;
        // Integer halving: a width of 61 moves the text 30 units left.
        if (m_align.horizontal == HAlign::Center)
            left -= width / 2;
        else if (m_align.horizontal == HAlign::Right)
            left -= width;
        // A top anchor puts the cell's top at y, so the baseline is ascent lower. A bottom anchor
        // puts the descent line at y, so the baseline is descent higher.
        const int baseline = m_align.vertical == VAlign::Top ? at.y + metrics.ascent() : at.y - metrics.descent();
        // Left moves the position to the right end and Right moves it to the left edge. Centred
        // text leaves it where it is.
        if (m_align.followCurrentPosition && m_align.horizontal != HAlign::Center)
            m_position.x = m_align.horizontal == HAlign::Left ? left + width : left;
        const QPen before = m_painter.pen();
        m_painter.setPen(QColor(m_color.r, m_color.g, m_color.b));
        // save and restore bracket only the clip, so the clip never reaches later drawing; the pen
        // is put back separately afterwards.
        m_painter.save();
        if (clip)
            m_painter.setClipRect(QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top));
        m_painter.drawText(QPoint(left, baseline), text);
        m_painter.restore();
        m_painter.setPen(before);
    }

    QPainter& m_painter;
    int m_rx, m_ry;
    QPagedPaintDevice* m_paged;
    std::map<int, Object> m_objects;
    // The object selected for each kind; select returns the old entry so it can be restored.
    std::map<SurfaceObject::Kind, SurfaceObject> m_selected;
    int m_next = 1;
    // Counts startPage calls, so that only the second and later calls add a page.
    int m_pages = 0;
    TextAlign m_align;
    Point m_position;
    Color m_color = Color::black();
};

// The demo congregation: many publishers, long and short names, remarks,
// pioneers, so that every kind of text and line of a card turns up.
class SurfaceOutput : public testing::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        datawriter::DemoOptions options;
        // A fixed year and month make every run write the same demo data.
        options.year = 2026;
        options.month = 3;
        datawriter::makeDemoCongregation(options).writeTo(dir);
        loadPublisherData(table, groups, dir);
        extended.directory = dir;
        loadExtendedCount(extended);
        // Remarks are loaded after the table, which loadRemarks is given.
        loadRemarks(remarks, table, dir);
        // Records 1 to 3 are drawn below, so at least four records are needed.
        ASSERT_GE(table.recordCount, 4);
    }

    CardData card(int record, bool full)
    {
        CardData c;
        c.table = &table;
        c.remarks = &remarks;
        c.selectedRecord = record;
        c.language = LanguageProfile::fromCode("french");
        loadLayoutDefaults(c.layout, 0);
        c.dates = CardDates::fromToday(2026, 3);
        // Even records print the previous service year and odd ones the current year, so both
        // kinds of card turn up.
        c.previousServiceYear = record % 2 == 0;
        c.monthOn.fill(true);
        c.totalsOn = true;
        c.fullCard = full;
        c.printSexMark = true;
        // Settles the card's texts last, once every other field is set.
        settleCardTexts(c, table, extended, true);
        return c;
    }

    // Cards drawn one after another on one surface, the page wiped between
    // them; a picture of each.
    template <class Surface>
    std::vector<QImage> pages(const std::vector<CardData>& cards, int dpi)
    {
        // One page-sized image is reused for every card; copy() takes a snapshot before the next
        // card paints over it.
        QImage image(QPageSize(QPageSize::A4).sizePixels(dpi), QImage::Format_RGB32);
        image.fill(Qt::white);
        std::vector<QImage> out;
        QPainter painter(&image);
        // Both surfaces draw with antialiasing, so their edge pixels can be compared too.
        painter.setRenderHint(QPainter::Antialiasing);
        // One surface serves all the cards, so anything it keeps from one card carries into the
        // next.
        Surface surface(painter, dpi, dpi);
        for (const CardData& c : cards) {
            painter.fillRect(image.rect(), Qt::white);
            EXPECT_TRUE(printCard(surface, c));
            out.push_back(image.copy());
        }
        return out;
    }

    // The words of a PDF with their boxes, as pdftotext reports them.
    template <class Surface>
    std::string pdfWords(const std::vector<CardData>& cards, const std::string& name)
    {
        const fs::path path = dir / name;
        {
            QPdfWriter writer(QString::fromStdString(path.string()));
            writer.setResolution(600);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            // QtDrawingSurface is given the paged device through setPagedDevice, PlainSurface
            // through its constructor, so the two need separate branches.
            if constexpr (std::is_same_v<Surface, QtDrawingSurface>) {
                QtDrawingSurface surface(painter, 600, 600);
                surface.setPagedDevice(&writer);
                for (const CardData& c : cards)
                    printCard(surface, c);
            } else {
                PlainSurface surface(painter, 600, 600, &writer);
                for (const CardData& c : cards)
                    printCard(surface, c);
            }
        }
        std::istringstream bbox(testing::captureOutput("pdftotext -bbox '" + path.string() + "' -"));
        std::string words, line;
        // Only word and page lines are kept: the words, their boxes and the page breaks, without
        // the rest of the document.
        while (std::getline(bbox, line))
            if (line.find("<word") != std::string::npos || line.find("<page") != std::string::npos)
                words += line + "\n";
        return words;
    }

    PublisherTable table;
    GroupFile groups;
    RemarkTable remarks;
    ExtendedData extended;
};

// The card drawn with its data only and as the complete card.
using quorvel::testing::CardKindRow;
using quorvel::testing::kCardKindRows;

class SurfaceOutputOfCard : public SurfaceOutput, public ::testing::WithParamInterface<CardKindRow> {};

TEST_P(SurfaceOutputOfCard, CardPagesMatchThePlainDrawing)
{
    const bool full = GetParam().full;
    // The same publisher twice: the second page is drawn from what the
    // first one measured.
    const std::vector<CardData> cards{card(1, full), card(2, full), card(3, full), card(1, full)};
    const auto expected = pages<PlainSurface>(cards, 150);
    const auto actual = pages<QtDrawingSurface>(cards, 150);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        // QImage equality compares every pixel exactly.
        EXPECT_TRUE(actual[i] == expected[i]);
        // Not a blank page matching a blank page.
        int ink = 0;
        // Samples every third pixel; over 500 dark samples rule out an empty page.
        for (int y = 0; y < actual[i].height(); y += 3)
            for (int x = 0; x < actual[i].width(); x += 3)
                ink += qGray(actual[i].pixel(x, y)) < 128;
        EXPECT_GT(ink, 500);
    }
}

TEST_P(SurfaceOutputOfCard, PdfWordsAndPlacesMatchThePlainDrawing)
{
    if (!testing::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const bool full = GetParam().full;
    const std::vector<CardData> cards{card(1, full), card(2, full), card(3, full), card(1, full)};
    const std::string expected = pdfWords<PlainSurface>(cards, "plain.pdf");
    const std::string actual = pdfWords<QtDrawingSurface>(cards, "surface.pdf");
    // Over 80 word and page lines across four cards show that real text was compared.
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 4 * 20) << expected;
    EXPECT_EQ(actual, expected);
}

struct RecordRow {
    const char* name;
    int record;
};
// Lets gtest print a row by its name.
void PrintTo(const RecordRow& row, std::ostream* out) { *out << row.name; }

const RecordRow kRecordRows[] = {
    {"Record1", 1},
    {"Record2", 2},
    {"Record3", 3},
};

class SurfaceOutputOfRecord : public SurfaceOutput, public ::testing::WithParamInterface<RecordRow> {};

// The previews draw grey and black text, clipped text, white areas without
// an outline and lines: every switch of pen and colour the surface saves.
TEST_P(SurfaceOutputOfRecord, PreviewsMatchThePlainDrawing)
{
    // A generic lambda, so both surface types receive exactly the same calls in the same order.
    const auto draw = [&](auto& surface, int record) {
        HeaderPreviewInput header;
        header.table = &table;
        header.extended = &extended;
        header.selectedRecord = record;
        header.dates = CardDates::fromToday(2026, 3);
        header.language = LanguageProfile::fromCode("french");
        header.sexMarkOn = true;
        paintHeaderPreview(surface, Rect{0, 0, 550, 85}, header);
        BodyPreviewInput body;
        body.table = &table;
        body.remarks = &remarks;
        body.selection = record;
        body.monthOn.fill(true);
        body.totalsOn = true;
        body.dates = header.dates;
        body.language = header.language;
        surface.setOneToOneMapping();
        paintBodyPreview(surface, Rect{0, 90, 525, 306}, body);
    };
    const int record = GetParam().record;
    QImage expected(560, 310, QImage::Format_RGB32), actual(560, 310, QImage::Format_RGB32);
    // Both images start from the same background, so any difference comes from the drawing alone.
    expected.fill(Qt::darkGray);
    actual.fill(Qt::darkGray);
    {
        QPainter painter(&expected);
        PlainSurface surface(painter, 96, 96);
        draw(surface, record);
    }
    {
        QPainter painter(&actual);
        QtDrawingSurface surface(painter, 96, 96);
        draw(surface, record);
    }
    EXPECT_TRUE(actual == expected);
    bool grey = false, black = false;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            grey = grey || actual.pixel(x, y) == qRgb(128, 128, 128);
            black = black || actual.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(black);
}

INSTANTIATE_TEST_SUITE_P(SurfaceOutput, SurfaceOutputOfRecord, ::testing::ValuesIn(kRecordRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The PNG picture is drawn in 8-bit grey: every pixel must be the grey of
// the same card drawn in colour, antialiased edges included.
TEST_P(SurfaceOutputOfCard, GreyCardPictureHasThePixelsOfTheColourOne)
{
    const bool full = GetParam().full;
    const CardData c = card(2, full);
    const int dpi = 200;
    // cardImage gives an 8-bit grey image with the resolution stored in it.
    const QImage grey = cardImage(c, QPageSize(QPageSize::A4), dpi);
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    // 200 / 0.0254 ≈ 7874.02, rounded to 7874 dots per metre.
    EXPECT_EQ(grey.dotsPerMeterX(), qRound(dpi / 0.0254));

    QImage colour(QPageSize(QPageSize::A4).sizePixels(dpi), QImage::Format_RGB32);
    colour.fill(Qt::white);
    {
        QPainter painter(&colour);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Drawn in colour with the same hints and resolution, as the grey picture must match it.
        QtDrawingSurface surface(painter, dpi, dpi);
        ASSERT_TRUE(printCard(surface, c));
    }
    ASSERT_EQ(grey.size(), colour.size());
    int different = 0, ink = 0, edges = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* g = grey.constScanLine(y);
        // Each row of an RGB32 image is a run of QRgb values.
        const QRgb* rgb = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Each grey byte must equal qGray of the same pixel in colour.
            different += g[x] != qGray(rgb[x]);
            ink += g[x] < 128;
            // Values strictly between 0 and 255 are the antialiased edge pixels.
            edges += g[x] > 0 && g[x] < 255;
        }
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(ink, 1000);
    EXPECT_GT(edges, 100); // antialiasing is still on
}

INSTANTIATE_TEST_SUITE_P(SurfaceOutput, SurfaceOutputOfCard, ::testing::ValuesIn(kCardKindRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SurfaceOutput, NoGreyCardPictureWithNothingToPrint)
{
    // Nothing to print: no picture.
    EXPECT_TRUE(cardImage(card(0, true), QPageSize(QPageSize::A4), 100).isNull());
}

// A width asked for after a text was drawn in another alignment, and the
// same text in two fonts of one size: the remembered widths belong to the
// font they were measured in.
TEST(SurfaceMeasures, WidthsBelongToTheirFont)
{
    QImage image(400, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    QtDrawingSurface s(painter, 96, 96);
    const SurfaceObject sans = s.createFont({"Arial", 30, 400, 0, kSwissFamily});
    const SurfaceObject serif = s.createFont({"Times New Roman", 30, 700, 0, kRomanFamily});
    const SurfaceObject old = s.select(sans);
    // Drawing first lets the surface remember the sans width before the serif font asks for the
    // same text.
    s.textOut(0, 0, "Mmmm Www");
    const int sansWidth = s.textWidth("Mmmm Www");
    s.select(serif);
    const int serifWidth = s.textWidth("Mmmm Www");
    s.select(old);
    // The expected widths come from fresh QFontMetrics on the same image device.
    const QFontMetrics sansMetrics(QtDrawingSurface::fontFor({"Arial", 30, 400, 0, kSwissFamily}), &image);
    const QFontMetrics serifMetrics(QtDrawingSurface::fontFor({"Times New Roman", 30, 700, 0, kRomanFamily}), &image);
    EXPECT_EQ(sansWidth, sansMetrics.horizontalAdvance(QStringLiteral("Mmmm Www")));
    EXPECT_EQ(serifWidth, serifMetrics.horizontalAdvance(QStringLiteral("Mmmm Www")));
    // Different widths show the two fonts really differ, so a shared remembered width would be
    // caught.
    EXPECT_NE(sansWidth, serifWidth);
    s.deleteObject(sans);
    s.deleteObject(serif);
}

} // namespace
} // namespace quorvel
