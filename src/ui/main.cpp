#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "ui/CPublisherCardDlg.h"
#include "ui/ToolkitTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    // The letter tests of the list follow the language's locale.
    const quorvel::LanguageProfile language = quorvel::LanguageProfile::current();
    quorvel::applyLanguageLocale(language);
    // The standard dialogs (the printer set-up, the message boxes' buttons,
    // the edit fields' menus) speak the build's language too.
    quorvel::installToolkitTranslations(app, language);

    quorvel::PublisherCardConfig config;
    config.profilePath = quorvel::profileFileName(quorvel::runningProgramPath(argc > 0 ? argv[0] : nullptr));
    {
        quorvel::CPublisherCardDlg window(std::move(config));
        window.doModal();
    }
    // The program ends with its window.
    return 0;
}
