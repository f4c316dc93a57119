// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ProgramIcon.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>

#include <mutex>

namespace quorvel {

namespace {

QIcon* madeIcon = nullptr;

void dropIcon()
{
    delete madeIcon;
    madeIcon = nullptr;
}

} // namespace

const std::vector<QImage>& programIconImages()
{
    static std::once_flag decoded;
    static std::vector<QImage> images;
    std::call_once(decoded, [] {
        // Named as PNG, the pictures are read by the built-in reader: a file
        // name alone would have every image plugin loaded to guess its kind.
        for (const char* name : {":/quorvel/icon128-32.png", ":/quorvel/icon128-16.png"}) {
            QImageReader reader(QString::fromLatin1(name), "png");
            reader.setAutoDetectImageFormat(false);
            QImage image = reader.read();
            if (!image.isNull())
                images.push_back(std::move(image));
        }
    });
    return images;
}

QIcon programIcon()
{
    // Made once, the first time a window asks for it, and let go with the
    // application (pixmaps must not outlive it).
    if (!madeIcon) {
        madeIcon = new QIcon;
        for (const QImage& image : programIconImages())
            madeIcon->addPixmap(QPixmap::fromImage(image));
        qAddPostRoutine(dropIcon);
    }
    return *madeIcon;
}

} // namespace quorvel
