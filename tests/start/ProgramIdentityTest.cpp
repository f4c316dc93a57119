// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/ProgramIdentity.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// One command line: whether answerBeforeToolkit must return an exit code, and the start of what it
// prints; rows that must print nothing have an empty start.
struct AnswerRow {
    const char* name;
    std::vector<std::string> arguments;
    bool answers;
    const char* saysFirst; // the beginning of what is printed
};
// Lets gtest show the row's name in failure messages.
void PrintTo(const AnswerRow& row, std::ostream* out) { *out << row.name; }

// Help counts even after a folder, but after "--" the word "--help" is a folder name and gets no
// answer.
const AnswerRow kAnswerRows[] = {
    {"Help", {"--help"}, true, "usage: quorvel [DATA-FOLDER]\n"},
    {"ShortHelp", {"-h"}, true, "usage: quorvel [DATA-FOLDER]\n"},
    {"HelpAfterAFolder", {"/srv/assemblee", "--help"}, true, "usage: quorvel [DATA-FOLDER]\n"},
    {"Version", {"--version"}, true, "quorvel " QUORVEL_VERSION "\nLicense GPL-3.0-or-later"},
    {"AFolder", {"/srv/assemblee"}, false, ""},
    {"NothingGiven", {}, false, ""},
    {"FolderNamedLikeAnOptionAfterDashes", {"--", "--help"}, false, ""},
};

class AnswerBeforeToolkit : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(AnswerBeforeToolkit, HelpAndVersionAreAnsweredAndNothingElse)
{
    const AnswerRow& c = GetParam();
    std::ostringstream out;
    const auto exitCode = answerBeforeToolkit(c.arguments, out);
    EXPECT_EQ(exitCode.has_value(), c.answers);
    if (c.answers) {
        EXPECT_EQ(*exitCode, 0);
    }
    // An empty expected start matches any output; the next check then demands that nothing was
    // printed at all.
    EXPECT_EQ(out.str().substr(0, std::string(c.saysFirst).size()), c.saysFirst);
    EXPECT_EQ(out.str().empty(), !c.answers);
}

// Test names come from the row names, which are single words.
INSTANTIATE_TEST_SUITE_P(StartArguments, AnswerBeforeToolkit, ::testing::ValuesIn(kAnswerRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AnswerBeforeToolkit, HelpNamesTheLicence)
{
    std::ostringstream out;
    answerBeforeToolkit({"--help"}, out);
    EXPECT_NE(out.str().find("GNU General Public License, version 3 or later"), std::string::npos) << out.str();
}

} // namespace
} // namespace quorvel
