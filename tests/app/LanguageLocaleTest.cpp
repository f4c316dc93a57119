// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LanguageProfile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace quorvel {
namespace {

// Puts the C++ and C locale back as they were before the test.
class LocaleGuard {
public:
    // Copies the C locale's name into a std::string at once, because the text setlocale returns
    // may be overwritten by the next setlocale call.
    LocaleGuard() : m_cxx(std::locale()), m_c(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard()
    {
        // Restores the C++ global locale first: setting a named global locale also sets the C
        // locale, so the setlocale call that follows is what puts back the saved C string exactly,
        // mixed categories included.
        std::locale::global(m_cxx);
        std::setlocale(LC_ALL, m_c.c_str());
    }

private:
    std::locale m_cxx;
    std::string m_c;
};

std::string currentCLocale() { return std::setlocale(LC_ALL, nullptr); }

// Languages that leave the locale alone, Romanian and Turkish included
// when their codes are not written as the program writes them.
struct UntouchedRow {
    const char* name;
    const char* code;
};
void PrintTo(const UntouchedRow& row, std::ostream* out) { *out << row.name; }

// Each code here differs from the two the program reacts to, by name, by case or by being empty,
// so none of them may change the locale.
const UntouchedRow kUntouchedRows[] = {
    {"French", "french"},      {"Portuguese", "portuguese"},     {"Greek", "ell"}, {"Czech", "cz"},
    {"RomCapitalised", "Rom"}, {"TurkishInCapitals", "TURKISH"}, {"NoCode", ""},
};

class ApplyLanguageLocaleUntouched : public ::testing::TestWithParam<UntouchedRow> {};

TEST_P(ApplyLanguageLocaleUntouched, OnlyRomAndTurkishTouchTheLocale)
{
    LocaleGuard guard;
    const std::string before = currentCLocale();
    const char* code = GetParam().code;
    // An empty string means no locale was applied; the next check proves nothing changed behind
    // that answer.
    EXPECT_EQ(applyLanguageLocale(LanguageProfile::fromCode(code)), "") << code;
    EXPECT_EQ(currentCLocale(), before) << code;
}

INSTANTIATE_TEST_SUITE_P(ApplyLanguageLocale, ApplyLanguageLocaleUntouched, ::testing::ValuesIn(kUntouchedRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct LocaleRow {
    const char* code;
    const char* prefix;
};
void PrintTo(const LocaleRow& row, std::ostream* out) { *out << row.code; }

class ApplyLanguageLocaleOf : public ::testing::TestWithParam<LocaleRow> {};

TEST_P(ApplyLanguageLocaleOf, SetsAnInstalledLocaleOfTheLanguageOrNothing)
{
    const LocaleRow& c = GetParam();
    LocaleGuard guard;
    const std::string before = currentCLocale();
    const std::string applied = applyLanguageLocale(LanguageProfile::fromCode(c.code));
    if (applied.empty()) {
        // The machine has no such locale: the default stays.
        EXPECT_EQ(currentCLocale(), before) << c.code;
    } else {
        // rfind from position 0 can only match at the start, so this is a starts-with test: a name
        // such as "ro_RO.UTF-8" passes for the prefix "ro_".
        EXPECT_EQ(applied.rfind(c.prefix, 0), 0u) << applied;
        EXPECT_EQ(currentCLocale(), applied) << "all categories of the C locale follow";
        // The C++ global locale must carry the same name, so C and C++ formatting agree.
        EXPECT_EQ(std::locale().name(), applied);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ApplyLanguageLocaleOf,
                         ::testing::Values(LocaleRow{"rom", "ro_"}, LocaleRow{"turkish", "tr_"}),
                         [](const auto& row) { return std::string(row.param.code); });

} // namespace
} // namespace quorvel
