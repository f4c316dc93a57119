// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramOutput.h"
#include "support/TempDir.h"

#include "print/qt/QtDrawingSurface.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

class QtPdfSurface : public testing::TempDirTest {};

// Rows and columns of the image that hold dark pixels.
struct InkBox {
    // -1 marks a box that holds no ink yet; all four sides are set together, so testing left alone
    // is enough.
    int left = -1, top = -1, right = -1, bottom = -1;
    bool empty() const { return left < 0; }
};

// Scans every pixel and keeps the extremes of those whose grey value is below the threshold.
InkBox inkBox(const QImage& image, int threshold = 128)
{
    InkBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                if (box.empty()) {
                    // The first dark pixel sets all four sides; later ones only widen the box.
                    box = {x, y, x, y};
                } else {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
    return box;
}

QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Arial at 40 units, weight 400; tests rebuild the same font through fontFor to measure what the
// surface should have drawn.
const FontSpec kArial40{"Arial", 40, 400, 0, kSwissFamily};

TEST(QtDrawingSurface, FacesMapToTheirMetricCompatibleFonts)
{
    // QFontInfo reports the family the font resolved to, so these checks need the Liberation fonts
    // installed.
    EXPECT_EQ(QFontInfo(QtDrawingSurface::fontFor({"Arial", 20, 400, 0, 0})).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(QtDrawingSurface::fontFor({"Times New Roman", 20, 700, 0, 0x12})).family(), "Liberation Serif");
    const QFont bold = QtDrawingSurface::fontFor({"Times New Roman", 33, 700, 0, 0x12});
    EXPECT_TRUE(bold.bold());
    // The pixel size equals the requested height, so FontSpec heights are taken as pixels.
    EXPECT_EQ(bold.pixelSize(), 33);
}

struct ReferenceRow {
    const char* name;
    VAlign align;
};
// Lets gtest print a row by its name.
void PrintTo(const ReferenceRow& row, std::ostream* out) { *out << row.name; }

const ReferenceRow kReferenceRows[] = {
    {"Top", VAlign::Top},
    {"Bottom", VAlign::Bottom},
};

class QtDrawingSurfaceReference : public ::testing::TestWithParam<ReferenceRow> {};

TEST_P(QtDrawingSurfaceReference, TopAndBottomReferences)
{
    const VAlign v = GetParam().align;
    QImage image = whiteImage(400, 200);
    QPainter painter(&image);
    QtDrawingSurface s(painter, 96, 96);
    const SurfaceObject font = s.createFont(kArial40);
    const SurfaceObject old = s.select(font);
    s.setTextAlign({HAlign::Left, v, false});
    s.textOut(50, 100, "HEH"); // capitals: no descenders
    // The metrics use the same font on the same image device, so ascent and descent match what was
    // drawn.
    const QFontMetrics metrics(QtDrawingSurface::fontFor(kArial40), &image);
    s.select(old);
    s.deleteObject(font);
    // The painter is ended before the pixels are read.
    painter.end();
    const InkBox box = inkBox(image);
    ASSERT_FALSE(box.empty());
    // Five pixels of slack allow for the H's side bearing.
    EXPECT_NEAR(box.left, 50, 5);
    if (v == VAlign::Top) {
        // The cell's top is at y; capitals start a little below it.
        EXPECT_GE(box.top, 100);
        EXPECT_LE(box.top, 100 + metrics.ascent() - metrics.capHeight() + 2);
        // The capitals rest on the baseline, which is y plus the ascent.
        EXPECT_NEAR(box.bottom, 100 + metrics.ascent(), 2);
    } else {
        // The cell's bottom (the descent line) is at y: the baseline is above it.
        EXPECT_NEAR(box.bottom, 100 - metrics.descent(), 2);
        EXPECT_LT(box.bottom, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(QtDrawingSurface, QtDrawingSurfaceReference, ::testing::ValuesIn(kReferenceRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(QtDrawingSurface, FollowingTheCurrentPosition)
{
    QImage image = whiteImage(600, 100);
    QPainter painter(&image);
    QtDrawingSurface s(painter, 96, 96);
    const SurfaceObject font = s.createFont(kArial40);
    const SurfaceObject old = s.select(font);
    // Measured before any drawing, with the selected 40-unit Arial.
    const int width = s.textWidth("Ancien");
    EXPECT_GT(width, 60);
    s.moveTo(500, 20);
    s.setTextAlign({HAlign::Right, VAlign::Top, true});
    s.textOut(0, 0, "Ancien"); // x, y ignored
    // Right alignment while following moves the position to the text's left edge, one width left
    // of 500.
    EXPECT_EQ(s.currentPosition(), (Point{500 - width, 20}));
    s.setTextAlign({HAlign::Left, VAlign::Top, true});
    s.moveTo(10, 20);
    s.textOut(300, 300, "Nom :");
    // Left alignment while following moves the position to the right end of the text.
    EXPECT_EQ(s.currentPosition(), (Point{10 + s.textWidth("Nom :"), 20}));
    s.select(old);
    s.deleteObject(font);
    painter.end();
    const InkBox box = inkBox(image);
    // The ink runs from the second text's start at 10 to the first text's end at 500; neither
    // given point (0, 0) nor (300, 300) was used.
    EXPECT_NEAR(box.right, 500, 4); // the right-aligned text ends at the old position
    EXPECT_NEAR(box.left, 10, 4);
}

TEST(QtDrawingSurface, PensBrushesAndGreyText)
{
    QImage image = whiteImage(200, 200);
    // Black first, so the white rectangle must cover the whole area for the later pixel checks to
    // hold.
    image.fill(Qt::black);
    QPainter painter(&image);
    QtDrawingSurface s(painter, 96, 96);
    // White brush with the null pen clears an area without an outline.
    s.select(s.stockObject(StockObject::WhiteBrush));
    const SurfaceObject oldPen = s.select(s.stockObject(StockObject::NullPen));
    s.rectangle(0, 0, 200, 200);
    s.moveTo(0, 100);
    s.lineTo(200, 100); // null pen: nothing
    const SurfaceObject pen = s.createPen(8);
    s.select(pen);
    s.moveTo(20, 50);
    s.lineTo(180, 50);
    EXPECT_EQ(s.currentPosition(), (Point{180, 50}));
    s.select(oldPen);
    s.deleteObject(pen);
    s.setTextColor(Color::grey());
    const SurfaceObject font = s.createFont(kArial40);
    const SurfaceObject oldFont = s.select(font);
    s.textOut(20, 120, "I");
    s.select(oldFont);
    s.deleteObject(font);
    painter.end();

    // White on row 100 shows that the null-pen line drew nothing.
    EXPECT_EQ(qGray(image.pixel(100, 100)), 255);
    EXPECT_EQ(qGray(image.pixel(100, 50)), 0);
    // Three rows above the line's centre is still within the 8-unit stroke; ten rows above is
    // outside it.
    EXPECT_EQ(qGray(image.pixel(100, 47)), 0); // 8 units wide
    EXPECT_EQ(qGray(image.pixel(100, 40)), 255);
    // The grey text: some pixel of (128, 128, 128).
    bool grey = false;
    for (int y = 120; y < 170 && !grey; ++y)
        for (int x = 20; x < 40 && !grey; ++x)
            grey = image.pixel(x, y) == qRgb(128, 128, 128);
    EXPECT_TRUE(grey);
}

TEST(QtDrawingSurface, ResolutionOfTheDevice)
{
    QImage image = whiteImage(10, 10);
    // 150 / 0.0254 ≈ 5905.5, rounded to 5906 dots per metre; the surface must turn that back into
    // 150 per inch.
    image.setDotsPerMeterX(qRound(150 / 0.0254));
    image.setDotsPerMeterY(qRound(300 / 0.0254));
    QPainter painter(&image);
    QtDrawingSurface s(painter);
    EXPECT_EQ(s.unitsPerInchX(), 150);
    EXPECT_EQ(s.unitsPerInchY(), 300);
    // Resolutions given to the constructor take the place of the device's own.
    QtDrawingSurface given(painter, 600, 600);
    EXPECT_EQ(given.unitsPerInchX(), 600);
}

TEST_F(QtPdfSurface, PdfUnitsAreTheWritersResolutionAndTextIsReal)
{
    const auto path = dir / "surface.pdf";
    {
        // The writer and painter close at the end of this scope, so the file is complete before
        // pdftotext reads it.
        QPdfWriter writer(QString::fromStdString(path.string()));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With zero margins, coordinate 600 lies one inch from the page edge.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QtDrawingSurface s(painter);
        EXPECT_EQ(s.unitsPerInchX(), 600);
        // 83 units at 600 per inch is about 83 / 600 × 72 ≈ 10 points.
        const SurfaceObject font = s.createFont({"Arial", 83, 400, 0, 0});
        const SurfaceObject old = s.select(font);
        s.textOut(600, 600, "Réunion à Genève");
        s.setPagedDevice(&writer);
        s.startPage();
        // Two startPage calls must give two pages in all, so the first call does not add a page to
        // the one the writer already holds.
        s.startPage(); // a second page
        s.textOut(600, 600, "Seconde page");
        s.select(old);
        s.deleteObject(font);
    }
    if (!testing::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = testing::captureOutput("pdftotext -layout '" + path.string() + "' -");
    EXPECT_NE(text.find("Réunion à Genève"), std::string::npos) << text;
    EXPECT_NE(text.find("Seconde page"), std::string::npos) << text;
    // One inch from the left at 600 units per inch is 72 points.
    const std::string bbox = testing::captureOutput("pdftotext -bbox '" + path.string() + "' -");
    const auto at = bbox.find(">Réunion<");
    ASSERT_NE(at, std::string::npos) << bbox;
    // The last xMin before the word belongs to that word's entry; adding 6 skips xMin=" and stod
    // stops at the closing quote.
    const auto line = bbox.rfind("xMin=\"", at);
    const double xMin = std::stod(bbox.substr(line + 6));
    // 600 units at 600 per inch is one inch, 72 points; 1.5 points of slack allow for the glyph's
    // side bearing.
    EXPECT_NEAR(xMin, 72.0, 1.5);
    const std::string info = testing::captureOutput("pdfinfo '" + path.string() + "'");
    EXPECT_EQ(testing::pdfInfoPages(info), 2) << info;
}

} // namespace
} // namespace quorvel
