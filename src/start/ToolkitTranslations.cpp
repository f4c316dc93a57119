// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/ToolkitTranslations.h"

#include "start/ToolkitTextsTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quorvel {

QString toolkitTranslationName(const LanguageProfile& language)
{
    // The code words of the language builds and the toolkit's catalogue
    // suffixes; a code word without a catalogue keeps the English texts.
    static const struct {
        const char* code;
        const char* suffix;
    } catalogues[] = {
        {"french", "fr"},        {"english", "en"},   {"german", "de"},    {"spanish", "es"},    {"italian", "it"},
        {"portuguese", "pt_BR"}, {"dutch", "nl"},     {"polish", "pl"},    {"czech", "cs"},      {"hungarian", "hu"},
        {"russian", "ru"},       {"ukrainian", "uk"}, {"greek", "el"},     {"turkish", "tr"},    {"danish", "da"},
        {"finnish", "fi"},       {"swedish", "sv"},   {"norwegian", "nn"}, {"slovak", "sk"},     {"slovenian", "sl"},
        {"bulgarian", "bg"},     {"croatian", "hr"},  {"latvian", "lv"},   {"lithuanian", "lt"}, {"korean", "ko"},
        {"japanese", "ja"},
    };
    for (const auto& entry : catalogues)
        if (language.is(entry.code))
            return QStringLiteral("qtbase_") + QLatin1String(entry.suffix);
    return {};
}

bool installToolkitTranslations(QCoreApplication& app, const LanguageProfile& language)
{
    bool installed = false;
    if (const QString name = toolkitTranslationName(language); !name.isEmpty()) {
        auto* translator = new QTranslator(&app);
        if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installed = QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // The program's own catalogue goes in last, so that it is asked first:
    // it fills the gaps of the toolkit's.
    auto* own = new ToolkitTextsTranslator(&app);
    if (own->isEmpty() || !QCoreApplication::installTranslator(own))
        delete own;
    return installed;
}

} // namespace quorvel
