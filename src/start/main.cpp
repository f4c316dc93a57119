// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "app/ProfileLocation.h"
#include "start/ProgramIdentity.h"
#include "start/StartFolder.h"
#include "start/StartupWarmUp.h"
#include "start/ToolkitTranslations.h"
#include "ui/CPublisherCardDlg.h"

#include <QApplication>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {

int runProgram(QApplication& app, int argc, char* argv[])
{
    // The letter tests of the list follow the language's locale.
    const quorvel::LanguageProfile language = quorvel::LanguageProfile::current();
    quorvel::applyLanguageLocale(language);
    // The standard dialogs (the printer set-up, the message boxes' buttons,
    // the edit fields' menus) speak the build's language too.
    quorvel::installToolkitTranslations(app, language);

    // Beside the program when the user may write there, else per user.
    const quorvel::ProfileLocation profile = quorvel::locateProfile(
        quorvel::runningProgramPath(argc > 0 ? argv[0] : nullptr), quorvel::currentProfileEnvironment());
    if (const auto exitCode
        = quorvel::enterDataFolder(app.arguments().mid(1), profile, quorvel::standardFolderQuestions()))
        return *exitCode;

    quorvel::PublisherCardConfig config;
    config.profilePath = profile.path;
    config.profileDefaults = profile.defaults;
    quorvel::CPublisherCardDlg window(std::move(config));
    window.doModal();
    // The program ends with its window.
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Over a file-size limit a write must fail (and the file stay whole), not
    // end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Help and version need no display: answered before the toolkit
    // starts, which would end the program without one.
    if (const auto exitCode
        = quorvel::answerBeforeToolkit(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout))
        return *exitCode;
    quorvel::StartupWarmUp warmUp(argc, argv);
    QApplication app(argc, argv);
    quorvel::identifyToDesktop();
    // Everything from here on may show text.
    warmUp.applicationReady();
    const int exitCode = runProgram(app, argc, argv);
    // Its threads are done before the application object goes.
    warmUp.finish();
    return exitCode;
}
