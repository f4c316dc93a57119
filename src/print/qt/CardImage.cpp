// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/qt/CardImage.h"

#include "print/PrintJob.h"
#include "print/qt/QtDrawingSurface.h"

#include <QPainter>

namespace quorvel {

QImage cardImage(const CardData& card, const QPageSize& pageSize, int dpi)
{
    // Sized in pixels at dpi; a size that cannot be allocated gives a null image, returned as is.
    QImage image(pageSize.sizePixels(dpi), QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    // Converts dots per inch to dots per metre: 600 gives 23622.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    bool printed = false;
    {
        // The painter is scoped so it has finished before the image is returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QtDrawingSurface surface(painter, dpi, dpi);
        printed = printCard(surface, card);
    }
    // A card that printed nothing gives a null image.
    return printed ? image : QImage();
}

} // namespace quorvel
