// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of quorvel-print, parsed in process.
#include "cli/ExportOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quorvel::exporter {
namespace {

// Splits a line on whitespace into separate arguments, so "--output x.pdf" becomes two words; no
// argument built here can hold a space.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// One refused command line: `name` labels the test instance and `arguments` is split by words()
// before it is parsed.
struct UsageError {
    const char* name;
    const char* arguments;
};
// Makes gtest show a failing row by its name rather than as raw bytes.
void PrintTo(const UsageError& row, std::ostream* out) { *out << row.name; }

class RefusedCommandLine : public ::testing::TestWithParam<UsageError> {};

TEST_P(RefusedCommandLine, GivesNoOptionsAndSaysWhy)
{
    std::string error;
    // A refusal must do both things: return no options and leave a non-empty message in `error`.
    EXPECT_FALSE(parseOptions(words(GetParam().arguments), error));
    EXPECT_FALSE(error.empty());
}

// More refusals beside those of the export tests.
const UsageError kUsageErrors[] = {
    {"MonthZero", "--output x.pdf --months 0,9"},
    {"EmptyMonth", "--output x.pdf --months 9,,10"},
    {"IndexBelowOne", "--output x.pdf --publisher 0"},
    {"ResolutionTooLow", "--output x.pdf --resolution 71"},
    {"UnknownPaper", "--output x.pdf --page A5"},
    {"CalibrationSheetAsPicture", "--calibration-sheet --output x.png"},
    {"NoLeapDayIn2025", "--output x.pdf --today 2025-02-29"},
    {"NoLeapDayIn1900", "--output x.pdf --today 1900-02-29"},
    {"ShortDate", "--output x.pdf --today 2024-2-9"},
    {"MonthsNoneAndANumber", "--output x.pdf --months none,9"},
    {"StrayArgument", "--output x.pdf card"},
};
// Each row's name becomes the suffix of its test instance, so names must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ExportOptions, RefusedCommandLine, ::testing::ValuesIn(kUsageErrors),
                         [](const ::testing::TestParamInfo<UsageError>& row) { return std::string(row.param.name); });

TEST(ExportOptions, ValuesAreTakenAndNormalised)
{
    std::string error;
    // Exercises most option kinds at once: the .png output, a name filter, the month list, the
    // negated and plain flags, a leap-day date, the resolution, the paper and a margin.
    const auto options = parseOptions(words("--output card.png --name Du --months 9,1 --no-totals --full-name "
                                            "--today 2024-02-29 --resolution 150 --page Letter --top-margin 1.5"),
                                      error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->png());
    EXPECT_EQ(options->selection, ExportOptions::Selection::Name);
    EXPECT_EQ(options->namePrefix, "Du");
    // monthOn counts from September, so month 9 sets index 0 and month 1 sets index 4.
    EXPECT_TRUE(options->monthOn[0]); // September
    EXPECT_TRUE(options->monthOn[4]); // January
    EXPECT_FALSE(options->monthOn[1]);
    // After --no-totals, totals holds false rather than being left unset.
    EXPECT_EQ(options->totals, std::optional<bool>(false));
    EXPECT_TRUE(options->fullName);
    EXPECT_EQ(options->today, QDate(2024, 2, 29));
    EXPECT_EQ(options->resolution, 150);
    EXPECT_TRUE(options->letter);
    // The margin "1.5" is kept as text with two decimals, "1.50"; a margin that is not given stays
    // empty.
    EXPECT_EQ(options->topMargin, std::optional<std::string>("1.50"));
    EXPECT_FALSE(options->leftMargin);
}

TEST(ExportOptions, MonthsNoneChoosesNoMonth)
{
    std::string error;
    const auto options = parseOptions(words("--output x.pdf --months none"), error);
    ASSERT_TRUE(options) << error;
    // "none" clears all twelve months, while leaving out --months turns all twelve on.
    EXPECT_EQ(options->monthOn, (std::array<bool, 12>{}));
    const auto byDefault = parseOptions(words("--output x.pdf"), error);
    ASSERT_TRUE(byDefault) << error;
    std::array<bool, 12> every{};
    every.fill(true);
    EXPECT_EQ(byDefault->monthOn, every);
}

// As on any command line, a later option overrides an earlier one, and a
// value may follow an equals sign.
TEST(ExportOptions, LaterOptionsWinAndValuesMayFollowAnEqualsSign)
{
    std::string error;
    const auto options = parseOptions(
        words("--output=a.pdf --totals --no-totals --short-name --full-name --page Letter --page A4 --data /d"), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->output, "a.pdf");
    EXPECT_EQ(options->totals, std::optional<bool>(false));
    EXPECT_TRUE(options->fullName);
    EXPECT_FALSE(options->letter);
    EXPECT_EQ(options->dataDirectory, "/d");
    // The order is reversed here, so the result follows position, not a preference for the
    // negative flag.
    const auto swapped = parseOptions(words("--output a.pdf --no-totals --totals"), error);
    ASSERT_TRUE(swapped) << error;
    EXPECT_EQ(swapped->totals, std::optional<bool>(true));
}

TEST(ExportOptions, RefusalsNameTheOption)
{
    std::string error;
    EXPECT_FALSE(parseOptions(words("--output x.pdf --bogus"), error));
    // `error` is reused across the three calls and compared exactly, so each refusal replaces the
    // previous message rather than appending to it.
    EXPECT_EQ(error, "unknown option \"--bogus\"");
    EXPECT_FALSE(parseOptions(words("--output x.pdf --publisher"), error));
    EXPECT_EQ(error, "--publisher needs a value");
    EXPECT_FALSE(parseOptions(words("--output x.pdf --today 2025-02-29"), error));
    // For a bad date, the test only checks that the message quotes the rejected value.
    EXPECT_NE(error.find("2025-02-29"), std::string::npos) << error;
}

TEST(ExportOptions, HelpNeedsNothingElse)
{
    std::string error;
    // --help is accepted alone, with no --output.
    const auto options = parseOptions({"--help"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->help);
    // The usage text is expected to include a section about exit codes.
    EXPECT_NE(usageText().find("Exit codes"), std::string::npos);
}

} // namespace
} // namespace quorvel::exporter
