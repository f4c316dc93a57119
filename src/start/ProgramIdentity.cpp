// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/ProgramIdentity.h"

#include <QGuiApplication>
#include <QString>

#include <ostream>

namespace quorvel {

std::optional<int> answerBeforeToolkit(const std::vector<std::string>& arguments, std::ostream& out)
{
    for (const std::string& argument : arguments) {
        // Past "--" every word is a folder, even one named like an option.
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            out << "usage: quorvel [DATA-FOLDER]\n"
                   "Prints the publisher record cards of the congregation whose data files are in\n"
                   "DATA-FOLDER (else the working directory, the folder opened last, or the one\n"
                   "chosen in a dialog).\n"
                   "\n"
                   "  -h, --help     show this help and exit\n"
                   "      --version  show the version and the licence, and exit\n"
                   "\n"
                   "Quorvel is free software under the GNU General Public License, version 3 or later.\n";
            return 0;
        }
        if (argument == "--version") {
            out << "quorvel " QUORVEL_VERSION
                   "\n"
                   "License GPL-3.0-or-later: GNU GPL version 3 or later.\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n";
            return 0;
        }
    }
    return std::nullopt;
}

void identifyToDesktop()
{
    // Wayland compositors take the app id from the desktop file name: it is
    // the desktop entry's name, so the window gets its launcher's icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopAppId));
    // X11 desktops match the window class, which is the application name,
    // against the entry's StartupWMClass; screen readers say the same name
    // when the user switches to the program, so it is the program's own
    // name, not the entry's reverse-domain id. No display name is set, since
    // the toolkit would append it to every title.
    QGuiApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
}

} // namespace quorvel
