#include "ui/ProgramIcon.h"

namespace quorvel {

QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/quorvel/icon128-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/quorvel/icon128-16.png"), QSize(16, 16));
    return icon;
}

} // namespace quorvel
