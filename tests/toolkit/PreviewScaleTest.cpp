// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/BodyPreview.h"
#include "toolkit/CPreviewPanel.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// A body preview panel where the card window has it: a little off its
// window's corner, so that at a fractional scale its first pixel does not
// start on a whole pixel of the screen.
constexpr int kLeft = 107;
constexpr int kTop = 75;
constexpr int kWidth = 525;
constexpr int kHeight = 200;

struct ScaleRow {
    const char* name;
    double ratio;
};
void PrintTo(const ScaleRow& row, std::ostream* out) { *out << row.name; }

const ScaleRow kScaleRows[] = {
    {"Whole", 1.0}, {"Quarter", 1.25}, {"Half", 1.5}, {"ThreeQuarters", 1.75}, {"Double", 2.0},
};

// The window drawn as a screen scaled by `ratio` shows it, the empty body
// preview (no publisher) in its place.
QImage windowAt(double ratio)
{
    QWidget window;
    window.setFixedSize(kLeft + kWidth + 20, kTop + kHeight + 20);
    auto* panel = new CPreviewPanel(&window);
    panel->setGeometry(kLeft, kTop, kWidth, kHeight);
    panel->setPainter([](DrawingSurface& surface, const Rect& box) {
        BodyPreviewInput input;
        input.language = LanguageProfile::fromCode("french");
        input.dates = CardDates::fromToday(2024, 12);
        paintBodyPreview(surface, box, input);
    });
    QImage image(static_cast<int>(std::ceil(window.width() * ratio)),
                 static_cast<int>(std::ceil(window.height() * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    window.render(&image);
    return image;
}

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

// Lengths of the runs of dark pixels along a row or a column of pixels.
std::vector<int> runs(const QImage& image, bool alongRow, int at)
{
    std::vector<int> found;
    const int length = alongRow ? image.width() : image.height();
    int run = 0;
    for (int i = 0; i < length; ++i) {
        if (alongRow ? dark(image, i, at) : dark(image, at, i)) {
            ++run;
        } else if (run > 0) {
            found.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        found.push_back(run);
    return found;
}

class PreviewPanelAtScale : public ::testing::TestWithParam<ScaleRow> {};

TEST_P(PreviewPanelAtScale, FrameAndGridLinesEachOneDeviceLine)
{
    const double ratio = GetParam().ratio;
    const QImage image = windowAt(ratio);
    // Across the ninth month row, between its texts: the left edge, six
    // column lines, the right edge.
    const int rowH = kHeight / 14;
    const int y = static_cast<int>(std::lround((kTop + 9 * rowH + rowH / 2) * ratio));
    EXPECT_EQ(runs(image, true, y), std::vector<int>(8, 1));
    // Down the remarks column, right of its title: top edge, thirteen row
    // lines, bottom edge.
    const int colW = kWidth / 9;
    const int x = static_cast<int>(std::lround((kLeft + 6 * colW + colW / 3) * ratio));
    EXPECT_EQ(runs(image, false, x), std::vector<int>(15, 1));
}

INSTANTIATE_TEST_SUITE_P(BodyPreview, PreviewPanelAtScale, ::testing::ValuesIn(kScaleRows),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace
} // namespace quorvel
