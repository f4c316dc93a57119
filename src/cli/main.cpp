// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-print: the card printer without the window, for scripts, PDFs
// and pictures of the card.

#include "cli/CardExport.h"
#include "cli/ExportOptions.h"

#include "app/AppSettings.h"
#include "app/ProfileLocation.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Asks for the data password on the terminal with the echo switched off.
bool askPasswordOnTerminal(std::string& typed)
{
    if (!isatty(STDIN_FILENO))
        return false;
    std::cerr << "Data password: " << std::flush;
    termios saved{};
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool ok = static_cast<bool>(std::getline(std::cin, typed));
    if (canHide)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quorvel;
    using namespace quorvel::exporter;

    // Over a file-size limit a write must fail (and the file stay whole), not
    // end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = parseOptions(args, error);
    if (!options) {
        std::cerr << "quorvel-print: " << error << "\n\n" << usageText();
        return ExitUsage;
    }
    if (options->help) {
        std::cout << usageText()
                  << "\nQuorvel is free software under the GNU General Public License, version 3 or later.\n";
        return ExitOk;
    }

    // Fonts need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    try {
        // The profile of the quorvel program installed beside this one, or
        // the user's own where that one is kept per user.
        const auto self = runningProgramPath(argv[0]);
        const auto profile = locateProfile(self.parent_path() / "quorvel", currentProfileEnvironment());
        const ExportResult result = exportCards(*options, {}, profile.path, askPasswordOnTerminal, profile.defaults);
        if (result.exitCode != ExitOk) {
            std::cerr << "quorvel-print: " << result.message << '\n';
            return result.exitCode;
        }
        std::cerr << "quorvel-print: " << result.pages << (result.pages == 1 ? " page" : " pages") << " written\n";
        return ExitOk;
    } catch (const std::exception& e) {
        std::cerr << "quorvel-print: " << e.what() << '\n';
        return ExitRuntimeFailure;
    }
}
