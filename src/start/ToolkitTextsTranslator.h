// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

namespace quorvel {

// The program's own catalogue of the toolkit's texts that the toolkit's
// catalogue of the build's language leaves in English (the duplex choices
// and the properties of the printer set-up, for one). Installed after the
// toolkit's, it is asked first; a text it does not hold falls through.
class ToolkitTextsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;
};

} // namespace quorvel
