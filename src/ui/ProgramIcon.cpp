#include "ui/ProgramIcon.h"

#include <QCoreApplication>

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
        madeIcon->addFile(QStringLiteral(":/quorvel/icon128-32.png"), QSize(32, 32));
        madeIcon->addFile(QStringLiteral(":/quorvel/icon128-16.png"), QSize(16, 16));
        qAddPostRoutine(dropIcon);
    }
    return *madeIcon;
}

} // namespace quorvel
