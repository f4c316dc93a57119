// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrueSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorvel {

namespace {

// What real screens span, with room: a projector to a phone-like panel.
constexpr double kLowestDpi = 30.0;
constexpr double kHighestDpi = 1200.0;

} // namespace

double trueSizeZoom(double physicalDpi, double logicalDpi)
{
    if (!(logicalDpi > 0.0) || !(physicalDpi >= kLowestDpi && physicalDpi <= kHighestDpi))
        return 1.0;
    return physicalDpi / logicalDpi;
}

double trueSizeZoomFor(const QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    return trueSizeZoom(screen->physicalDotsPerInchY(), widget.logicalDpiY());
}

} // namespace quorvel
