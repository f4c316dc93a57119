#include "ui/ProgramIcon.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace quorvel {

namespace {

QIcon* madeIcon = nullptr;

void dropIcon()
{
    delete madeIcon;
    madeIcon = nullptr;
}

} // namespace

QIcon programIcon()
{
    // Decoded once, the first time a window asks for it, and let go with
    // the application (pixmaps must not outlive it).
    if (!madeIcon) {
        madeIcon = new QIcon;
        // Named as PNG, the pictures are read by the built-in reader: a file
        // name alone would have every image plugin loaded to guess its kind.
        for (const char* name : {":/quorvel/icon128-32.png", ":/quorvel/icon128-16.png"}) {
            QImageReader reader(QString::fromLatin1(name), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                madeIcon->addPixmap(QPixmap::fromImage(image));
        }
        qAddPostRoutine(dropIcon);
    }
    return *madeIcon;
}

} // namespace quorvel
