// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/ToolkitTextsTranslator.h"

#include <cstring>
#include <iterator>

namespace quorvel {
namespace {

struct Row {
    const char* context;
    const char* source;
    const char* disambiguation; // "" when the toolkit gives none
    const char* translation;
};

// The rows come from the language folder chosen at configure time.
constexpr Row kRows[] = {
#include "toolkit-texts.inc"
};

bool same(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

} // namespace

QString ToolkitTextsTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                          int) const
{
    for (const Row& row : kRows)
        if (same(row.context, context) && same(row.source, sourceText) && same(row.disambiguation, disambiguation))
            return QString::fromUtf8(row.translation);
    return {};
}

bool ToolkitTextsTranslator::isEmpty() const { return std::size(kRows) == 0; }

} // namespace quorvel
