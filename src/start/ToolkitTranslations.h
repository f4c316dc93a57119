// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"

#include <QString>

class QCoreApplication;

namespace quorvel {

// The toolkit's own translation of its standard dialogs and widgets (the
// printer set-up, the buttons of message boxes, the context menus of edit
// fields) in the language of the build, e.g. "qtbase_fr" for "french";
// empty for a code word the toolkit has no translation for.
QString toolkitTranslationName(const LanguageProfile& language);

// Loads that translation from the toolkit's translations folder and
// installs it in the application, then the program's own catalogue of the
// texts it lacks. Returns false when the toolkit has none to load; the
// toolkit then speaks English but for the program's own texts.
bool installToolkitTranslations(QCoreApplication& app, const LanguageProfile& language);

} // namespace quorvel
