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
    LocaleGuard() : m_cxx(std::locale()), m_c(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard()
    {
        std::locale::global(m_cxx);
        std::setlocale(LC_ALL, m_c.c_str());
    }

private:
    std::locale m_cxx;
    std::string m_c;
};

std::string currentCLocale()
{
    return std::setlocale(LC_ALL, nullptr);
}

TEST(ApplyLanguageLocale, OnlyRomAndTurkishTouchTheLocale)
{
    LocaleGuard guard;
    const std::string before = currentCLocale();
    for (const char* code : {"french", "portuguese", "ell", "cz", "Rom", "TURKISH", ""}) {
        EXPECT_EQ(applyLanguageLocale(LanguageProfile::fromCode(code)), "") << code;
        EXPECT_EQ(currentCLocale(), before) << code;
    }
}

struct LocaleRow {
    const char* code;
    const char* prefix;
};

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
        EXPECT_EQ(applied.rfind(c.prefix, 0), 0u) << applied;
        EXPECT_EQ(currentCLocale(), applied) << "all categories of the C locale follow";
        EXPECT_EQ(std::locale().name(), applied);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ApplyLanguageLocaleOf,
                         ::testing::Values(LocaleRow{"rom", "ro_"}, LocaleRow{"turkish", "tr_"}),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
} // namespace quorvel
