// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/StartFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::readBytes;
using testing::writeBytes;

// A user at the folder dialog: picks the folders of `answers` in turn (an
// empty path cancels), and what the program showed them is noted.
class StartFolder : public ::testing::Test {
protected:
    // Two folders with a tdat9.bin of 816 zero bytes stand for data folders, while `empty` has
    // none. The working folder is moved into `empty`, so a start without arguments begins from a
    // folder without data.
    void SetUp() override
    {
        original = fs::current_path();
        for (const fs::path& folder : {congregation, other}) {
            fs::create_directories(folder);
            writeBytes(folder / "tdat9.bin", std::string(816, '\0'));
        }
        fs::create_directories(empty);
        fs::create_directories(profile.parent_path());
        writeBytes(profile, kSettings);
        fs::current_path(empty);
    }
    // enterDataFolder changes the working folder, so it is put back for the next test.
    void TearDown() override { fs::current_path(original); }

    // An empty answer, or a queue with no answers left, cancels the dialog. Each start folder the
    // dialog was given is recorded.
    FolderQuestions user()
    {
        FolderQuestions questions;
        questions.pickFolder = [this](const fs::path& start) -> std::optional<fs::path> {
            startedIn.push_back(start);
            if (answers.empty() || answers.front().empty())
                return std::nullopt;
            const fs::path answer = answers.front();
            answers.pop_front();
            return answer;
        };
        questions.notACongregation = [this](const fs::path& picked) { complaints.push_back(picked); };
        return questions;
    }

    // Each call builds a fresh set of dialog callbacks over the same queue and records.
    std::optional<int> start(const QStringList& arguments) { return enterDataFolder(arguments, location, user()); }

    static constexpr const char* kSettings = "[Format]\nLast Name First=1\n";
    TempDir dir;
    fs::path original;
    fs::path congregation = dir / "congregation";
    fs::path other = dir / "other";
    fs::path empty = dir / "empty";
    fs::path profile = dir / "config/quorvel.INI";
    // The remembered folder goes to this state file, not to the profile.
    fs::path state = dir / "state/quorvel/state.INI";
    ProfileLocation location{profile, {}, state};
    std::deque<fs::path> answers;
    std::vector<fs::path> startedIn;
    std::vector<fs::path> complaints;
};

// The first pick lacks data: it gets one complaint, and the dialog opens again in that same
// folder. The second pick is taken, nullopt lets the program go on, and the state file records it.
TEST_F(StartFolder, AFolderWithoutTheDataIsRefusedAndTheDialogComesBack)
{
    answers = {empty, congregation};
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_EQ(complaints, std::vector<fs::path>{empty});
    ASSERT_EQ(startedIn.size(), 2u);
    EXPECT_EQ(startedIn[1], empty) << "the dialog opens again where the user was";
    EXPECT_EQ(fs::current_path(), congregation);
    EXPECT_EQ(readBytes(state), "[Data Folder]\nLast=" + congregation.string() + "\n");
}

// Cancelling returns exit code 0, and neither the state file nor the working folder changes.
TEST_F(StartFolder, CancelAfterARefusalEndsTheProgramAndRemembersNothing)
{
    answers = {empty, fs::path()};
    EXPECT_EQ(start({}), 0);
    EXPECT_EQ(complaints.size(), 1u);
    EXPECT_FALSE(fs::exists(state));
    EXPECT_EQ(fs::current_path(), empty);
}

// Comparing the modification times, not just the contents, shows the profile was never rewritten.
TEST_F(StartFolder, FolderOnTheCommandLineIsRememberedAsStateLeavingTheProfileUntouched)
{
    struct stat before {};
    ASSERT_EQ(::stat(profile.c_str(), &before), 0);
    EXPECT_EQ(start({QString::fromStdString(congregation.string())}), std::nullopt);
    EXPECT_EQ(start({QString::fromStdString(other.string())}), std::nullopt);
    EXPECT_EQ(fs::current_path(), other);
    EXPECT_EQ(readBytes(state), "[Data Folder]\nLast=" + other.string() + "\n");
    EXPECT_EQ(readBytes(profile), kSettings);
    struct stat after {};
    ASSERT_EQ(::stat(profile.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_TRUE(startedIn.empty()) << "no dialog";
}

// A folder without data named on the command line is entered, but it does not replace the
// remembered one. The next plain start then runs from `empty` and goes back to the congregation
// without a dialog.
TEST_F(StartFolder, FolderWithoutDataOnTheCommandLineIsOpenedButTheCongregationStaysRemembered)
{
    EXPECT_EQ(start({QString::fromStdString(congregation.string())}), std::nullopt);
    EXPECT_EQ(start({QString::fromStdString(empty.string())}), std::nullopt);
    EXPECT_EQ(fs::current_path(), empty);
    EXPECT_EQ(readBytes(state), "[Data Folder]\nLast=" + congregation.string() + "\n");

    // The next start from a folder without data goes back to it.
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_EQ(fs::current_path(), congregation);
    EXPECT_TRUE(startedIn.empty());
}

TEST_F(StartFolder, DashesEndTheOptionsAndAMissingFolderIsAUsageError)
{
    EXPECT_EQ(start({QStringLiteral("--"), QString::fromStdString(congregation.string())}), std::nullopt);
    EXPECT_EQ(fs::current_path(), congregation);
    // A folder that does not exist returns 2 and leaves the working folder where it was.
    EXPECT_EQ(start({QString::fromStdString((dir / "gone").string())}), 2);
    EXPECT_EQ(fs::current_path(), congregation);
}

} // namespace
} // namespace quorvel
