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
    LocaleGuard() : cxx_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard()
    {
        std::locale::global(cxx_);
        std::setlocale(LC_ALL, c_.c_str());
    }

private:
    std::locale cxx_;
    std::string c_;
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

TEST(ApplyLanguageLocale, SetsAnInstalledLocaleOfTheLanguageOrNothing)
{
    struct Case {
        const char* code;
        const char* prefix;
    } const cases[] = {{"rom", "ro_"}, {"turkish", "tr_"}};
    for (const auto& c : cases) {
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
}

} // namespace
} // namespace quorvel
