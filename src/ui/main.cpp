#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "ui/CPublisherCardDlg.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // Over a file-size limit a write must fail (and the file stay whole), not
    // end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);

    // The letter tests of the list follow the language's locale.
    const quorvel::LanguageProfile language = quorvel::LanguageProfile::current();
    quorvel::applyLanguageLocale(language);

    quorvel::PublisherCardConfig config;
    config.profilePath = quorvel::profileFileName(quorvel::runningProgramPath(argc > 0 ? argv[0] : nullptr));
    {
        quorvel::CPublisherCardDlg window(std::move(config));
        window.doModal();
    }
    // The program ends with its window.
    return 0;
}
