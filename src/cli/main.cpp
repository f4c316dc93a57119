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
#include <iterator>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal as it was before the prompt hid the echo, for the signal
// handlers that must give it back before the program ends.
termios g_terminalBefore{};
volatile std::sig_atomic_t g_echoHidden = 0;

constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Ctrl+C (or any ending signal) at the prompt: the echo comes back, then the
// signal does what it would have done.
extern "C" void restoreTerminalAndEnd(int signal)
{
    if (g_echoHidden)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_terminalBefore);
    const char newline = '\n';
    (void)!write(STDERR_FILENO, &newline, 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Asks for the data password on the terminal. The echo is switched off
// before the prompt shows, so that nothing typed at the prompt appears, and
// without flushing, so that a password typed ahead is kept. The terminal
// is given back on every way out: a line, the end of input, a signal.
bool askPasswordOnTerminal(std::string& typed)
{
    if (!isatty(STDIN_FILENO))
        return false;
    struct sigaction ending {};
    ending.sa_handler = restoreTerminalAndEnd;
    sigemptyset(&ending.sa_mask);
    struct sigaction before[std::size(kPromptSignals)]{};
    for (std::size_t i = 0; i < std::size(kPromptSignals); ++i)
        sigaction(kPromptSignals[i], &ending, &before[i]);

    if (tcgetattr(STDIN_FILENO, &g_terminalBefore) == 0) {
        termios quiet = g_terminalBefore;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL; // the Enter still moves to the next line
        g_echoHidden = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    std::cerr << "Data password: " << std::flush;
    const bool ok = static_cast<bool>(std::getline(std::cin, typed));
    if (g_echoHidden) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_terminalBefore);
        g_echoHidden = 0;
    }
    for (std::size_t i = 0; i < std::size(kPromptSignals); ++i)
        sigaction(kPromptSignals[i], &before[i], nullptr);
    if (!ok)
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
        const ExportResult result
            = exportCards(*options, options->dataDirectory, profile.path, askPasswordOnTerminal, profile.defaults);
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
