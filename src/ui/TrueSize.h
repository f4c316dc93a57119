// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace quorvel {

// The zoom of a print preview at which one inch of paper is one inch of
// the screen. A preview at zoom 1 draws the page at the toolkit's logical
// resolution (96 dots an inch on most desktops), which is true size only on
// a screen that happens to have 96 real dots an inch.
//
// physicalDpi: the screen's dots per real inch, in the same (logical)
// pixels as logicalDpi. A screen that reports no usable size (0, or beyond
// any real screen) gives 1: the logical resolution is then the best guess.
double trueSizeZoom(double physicalDpi, double logicalDpi);

// The same for the screen a widget is shown on.
double trueSizeZoomFor(const QWidget& widget);

} // namespace quorvel
