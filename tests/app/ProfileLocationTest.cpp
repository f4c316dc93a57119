// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfileLocation.h"
#include "app/AppSettings.h"
#include "app/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::readBytes;
using testing::writeBytes;

// Creates every missing parent folder first, since writeBytes is given only the file.
void writeWithFolders(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    writeBytes(file, bytes);
}

// The one language profile passed to every readSettings and saveSettings call below.
const LanguageProfile kFrench = LanguageProfile::fromCode("french");

// Runs `work` as a user without privileges and returns what it printed: a
// child that drops to "nobody" when the tests run as root (as in CI), else
// this user, who is unprivileged already. Files the test made as root are
// then root's, like an installed program's.
std::string asUnprivilegedUser(const std::function<std::string()>& work)
{
    // A run that is not root stays in this process, so work's return value comes back directly.
    if (::geteuid() != 0)
        return work();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    // In the child: setgroups, then setgid, then setuid, because once the user id is dropped the
    // process may no longer change its groups; exit codes 3 and 4 tell a failed drop from a short
    // write.
    if (child == 0) {
        ::close(pipeEnds[0]);
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        const std::string out = work();
        // The result travels only through the pipe; whatever work changes in the child's memory
        // never reaches the parent.
        const bool written = ::write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[512];
    // Reads until end of file, which comes once the child exits and its write end closes; the
    // parent closed its own copy of that end first, or read would never return 0.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // On failure the returned text names the status, and the caller's expected string can never
    // equal it, so its EXPECT fails showing why.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with status " + std::to_string(status);
    return out;
}

// A folder tree an unprivileged user can walk: an install folder only root
// may write ("usr/bin") and a home folder of the user's own.
class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directories(bin);
        fs::create_directories(home);
        // Only root could write here: for a user running the tests, their
        // own folder made read-only.
        ::chmod(bin.c_str(), 0555);
        // As root, home goes to uid and gid 65534, the same ids asUnprivilegedUser drops to, so
        // the child may create its own profile folders there.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
        }
        environment.home = home.string();
        // configDirs names a folder that is never created, so no system configuration folder can
        // supply defaults here.
        environment.configDirs = (dir / "no-xdg").string();
    }

    // Gives bin its write bit back; deleting its entries needs it.
    void TearDown() override { ::chmod(bin.c_str(), 0755); }

    // The profile an administrator put beside the installed program.
    void installProfile(mode_t mode)
    {
        ::chmod(bin.c_str(), 0755);
        // The folder is made writable only for this write; the file then gets the mode under test
        // and bin goes back to 0555.
        writeBytes(bin / "quorvel.INI", "[Format]\nAlt Date Format=2\n[Margins]\nTop=0.35\n");
        ::chmod((bin / "quorvel.INI").c_str(), mode);
        ::chmod(bin.c_str(), 0555);
    }

    // Returns "path|defaults" as the unprivileged user finds them; with no defaults the string
    // ends in "|".
    std::string located() const
    {
        return asUnprivilegedUser([&] {
            // bin / "quorvel" is the program's own path; the profile sought is the quorvel.INI
            // beside it.
            const ProfileLocation where = locateProfile(bin / "quorvel", environment);
            return where.path.string() + "|" + where.defaults.string();
        });
    }

    TempDir dir;
    fs::path bin = dir / "usr/bin";
    fs::path home = dir / "home";
    // Captured by reference in located, so a test may change it between two calls.
    ProfileEnvironment environment;
};

// The environment a user profile and state are looked up in and where they
// are found.
struct XdgRow {
    const char* name;
    const char* configHome;
    const char* stateHome;
    const char* home;
    const char* expected;
    const char* expectedState;
};
void PrintTo(const XdgRow& row, std::ostream* out) { *out << row.name; }

// Relative XDG homes are treated like unset ones; with no home either, both paths come back empty.
const XdgRow kXdgRows[] = {
    {"XdgHomesWin", "/cfg", "/st", "/home/a", "/cfg/quorvel/quorvel.INI", "/st/quorvel/state.INI"},
    {"UnsetXdgHomes", "", "", "/home/a", "/home/a/.config/quorvel/quorvel.INI",
     "/home/a/.local/state/quorvel/state.INI"},
    {"RelativeXdgHomesAreIgnored", "cfg", "st", "/home/a", "/home/a/.config/quorvel/quorvel.INI",
     "/home/a/.local/state/quorvel/state.INI"},
    {"NothingKnown", "", "", "", "", ""},
};

class UserProfilePath : public ::testing::TestWithParam<XdgRow> {};

TEST_P(UserProfilePath, FollowsTheXdgRules)
{
    const XdgRow& c = GetParam();
    // Fields in order: configHome, home, configDirs (left empty), stateHome.
    const ProfileEnvironment environment{c.configHome, c.home, "", c.stateHome};
    EXPECT_EQ(userProfilePath(environment).string(), c.expected);
    EXPECT_EQ(userStatePath(environment).string(), c.expectedState);
}

INSTANTIATE_TEST_SUITE_P(Environments, UserProfilePath, ::testing::ValuesIn(kXdgRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LocateProfile, WritableProgramFolderKeepsTheProfileBesideIt)
{
    TempDir dir;
    // A temporary folder this process may write: the program counts as not installed, so profile
    // and state stay beside it.
    const ProfileLocation where = locateProfile(dir / "quorvel", {"", "/nonexistent-home", "", ""});
    EXPECT_EQ(where.path, dir / "quorvel.INI");
    EXPECT_TRUE(where.defaults.empty());
    EXPECT_EQ(where.state, dir / "quorvel-state.INI") << "a program that is not installed keeps its state beside it";
}

// Program paths in the system's own folders.
struct SystemProgramRow {
    const char* name;
    const char* program;
};
void PrintTo(const SystemProgramRow& row, std::ostream* out) { *out << row.name; }

// The last row reaches /usr/bin through "..", and must still be recognised as a system folder.
const SystemProgramRow kSystemProgramRows[] = {
    {"UsrBin", "/usr/bin/quorvel"},
    {"UsrLocalBin", "/usr/local/bin/quorvel"},
    {"Bin", "/bin/quorvel"},
    {"UsrBinThroughDotDot", "/usr/../usr/bin/quorvel"},
};

class LocateProfileOfSystemProgram : public ::testing::TestWithParam<SystemProgramRow> {};

TEST_P(LocateProfileOfSystemProgram, SystemProgramFoldersNeverHoldAProfileEvenForRoot)
{
    // configDirs names a folder that does not exist, so no defaults are found, and the profile and
    // state go under home even when the tests run as root.
    const ProfileLocation where = locateProfile(GetParam().program, {"", "/home/a", "/nonexistent", ""});
    EXPECT_EQ(where.path, fs::path("/home/a/.config/quorvel/quorvel.INI"));
    EXPECT_EQ(where.state, fs::path("/home/a/.local/state/quorvel/state.INI"));
    EXPECT_TRUE(where.defaults.empty());
}

// The administrator's defaults of an installed program come from the XDG
// configuration folders, never from beside the program.
TEST(LocateProfile, InstalledProgramTakesTheAdministratorsDefaultsFromTheXdgFolders)
{
    TempDir dir;
    const fs::path first = dir / "first";
    const fs::path second = dir / "second";
    writeWithFolders(second / "quorvel/quorvel.INI", "[Margins]\nTop=0.50\n");
    // configDirs is split at colons: "relative" is not absolute and is skipped, first has no
    // profile yet, so second's is taken.
    ProfileEnvironment environment{"", "/home/a", "relative:" + first.string() + ":" + second.string(), ""};
    EXPECT_EQ(locateProfile("/usr/bin/quorvel", environment).defaults, second / "quorvel/quorvel.INI")
        << "relative and empty entries are skipped";

    writeWithFolders(first / "quorvel/quorvel.INI", "[Margins]\nTop=0.10\n");
    EXPECT_EQ(locateProfile("/usr/bin/quorvel", environment).defaults, first / "quorvel/quorvel.INI")
        << "the first folder wins";

    // create_directories makes quorvel.INI itself a folder, which must not count as a profile.
    fs::create_directories(dir / "dironly/quorvel/quorvel.INI");
    environment.configDirs = (dir / "dironly").string();
    EXPECT_TRUE(locateProfile("/usr/bin/quorvel", environment).defaults.empty()) << "a folder is no profile";
}

INSTANTIATE_TEST_SUITE_P(LocateProfile, LocateProfileOfSystemProgram, ::testing::ValuesIn(kSystemProgramRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstallFixture, ReadOnlyInstallUsesTheUserProfileWithTheInstalledOneAsDefaults)
{
    // 0444 in a 0555 folder: anyone may read the installed profile, nobody but root may write it.
    installProfile(0444);
    const std::string own = (home / ".config/quorvel/quorvel.INI").string();
    EXPECT_EQ(located(), own + "|" + (bin / "quorvel.INI").string());

    // A set configHome moves the user's own profile; the defaults stay the installed one.
    environment.configHome = (home / "cfg").string();
    EXPECT_EQ(located(), (home / "cfg/quorvel/quorvel.INI").string() + "|" + (bin / "quorvel.INI").string());
}

TEST_F(InstallFixture, ReadOnlyInstallWithoutProfileHasNoDefaults)
{
    EXPECT_EQ(located(), (home / ".config/quorvel/quorvel.INI").string() + "|");
}

TEST_F(InstallFixture, UnreadableInstalledProfileIsNoDefault)
{
    // 0000: the unprivileged user cannot read the file, so it is not offered as defaults; root
    // would ignore the mode, which is why located runs as the child.
    installProfile(0000);
    EXPECT_EQ(located(), (home / ".config/quorvel/quorvel.INI").string() + "|");
}

TEST_F(InstallFixture, ProfileTheUserMayWriteInAReadOnlyFolderIsKept)
{
    // 0666: the user may write the file itself, so it stays the profile even though its folder is
    // read-only, and it is no longer a default.
    installProfile(0666);
    EXPECT_EQ(located(), (bin / "quorvel.INI").string() + "|");
}

TEST_F(InstallFixture, ChangedSettingGoesToTheUserProfileAndWinsOverTheDefaults)
{
    installProfile(0444);
    // The installed bytes before the run, compared at the end.
    const std::string installed = readBytes(bin / "quorvel.INI");
    const std::string result = asUnprivilegedUser([&] {
        const ProfileLocation where = locateProfile(bin / "quorvel", environment);
        // The user's own profile does not exist yet, so everything read comes from the installed
        // defaults.
        AppSettings first = readSettings(where.path, where.defaults, kFrench);
        first.lastNameFirst = 1;
        // Saving has to create the missing .config/quorvel folders under home.
        if (!saveSettings(where.path, first, kFrench))
            return std::string("not saved");
        // The next start.
        const ProfileLocation again = locateProfile(bin / "quorvel", environment);
        const AppSettings next = readSettings(again.path, again.defaults, kFrench);
        struct stat folder {};
        ::stat(again.path.parent_path().c_str(), &folder);
        // folderMode is the folder's permission bits printed in decimal: 448 is octal 0700, a
        // folder only its owner may enter.
        return again.path.string() + " lastNameFirst=" + std::to_string(next.lastNameFirst)
               + " dateFormat=" + std::to_string(next.dateFormat) + " top=" + next.topMargin
               + " folderMode=" + std::to_string(folder.st_mode & 0777);
    });
    // lastNameFirst=1 comes from the user's save, while dateFormat=2 and top=0.35 still come from
    // the installed defaults.
    EXPECT_EQ(result, (home / ".config/quorvel/quorvel.INI").string()
                          + " lastNameFirst=1 dateFormat=2 top=0.35 folderMode=448");
    EXPECT_EQ(readBytes(bin / "quorvel.INI"), installed) << "the installed profile is never written";
}

TEST(SettingsOverDefaults, EachKeyTheUserLacksComesFromTheDefaults)
{
    TempDir dir;
    // The user's file sets Last Name First to 0; the defaults set it to 1 and also give a date
    // format and a left margin.
    writeBytes(dir / "own.INI", "[Data Folder]\nLast=/x\n[Format]\nLast Name First=0\n");
    writeBytes(dir / "defaults.INI", "[Format]\nLast Name First=1\nAlt Date Format=3\n[Margins]\nLeft=0.50\n");
    const AppSettings s = readSettings(dir / "own.INI", dir / "defaults.INI", kFrench);
    EXPECT_EQ(s.lastNameFirst, 0) << "the user's own value, even when it is the default";
    EXPECT_EQ(s.dateFormat, 3);
    EXPECT_EQ(s.leftMargin, "0.50");
    // Top is in neither file, so the built-in "0.00" is read.
    EXPECT_EQ(s.topMargin, "0.00");
    // Without defaults, the plain reading.
    EXPECT_EQ(readSettings(dir / "own.INI", {}, kFrench), readSettings(dir / "own.INI", kFrench));
}

// Folders of a row, named inside the test's temporary folder: nullptr for
// none, "." for the temporary folder itself.
struct DataFolderRow {
    const char* name;
    std::vector<std::string> arguments; // as typed, relative to the working folder
    bool absoluteArguments;             // the arguments made absolute inside the temporary folder
    const char* working;
    const char* remembered;
    DataFolderChoice::Kind kind;
    const char* folder;
    bool remember;
};
void PrintTo(const DataFolderRow& row, std::ostream* out) { *out << row.name; }

using Kind = DataFolderChoice::Kind;

// Each row gives arguments, working folder and remembered folder, then the kind, folder and
// remember flag expected; for example NamedWithoutDataNotRemembered opens the named folder though
// it lacks the publisher file, but does not remember it.
const DataFolderRow kDataFolderRows[] = {
    {"FolderNamedRelative", {"congregation"}, false, ".", "empty", Kind::Open, "congregation", true},
    {"NamedWithoutDataNotRemembered", {"empty"}, true, "congregation", "congregation", Kind::Open, "empty", false},
    {"StartedInTheCongregation", {}, false, "congregation", "empty", Kind::Open, "congregation", false},
    {"RememberedCongregation", {}, false, "empty", "congregation", Kind::Open, "congregation", false},
    {"RememberedFolderLostItsData", {}, false, ".", "empty", Kind::Ask, "empty", true},
    {"RememberedFolderGone", {}, false, ".", "gone", Kind::Ask, nullptr, true},
    {"NothingRemembered", {}, false, ".", nullptr, Kind::Ask, nullptr, true},
    {"NoSuchFolder", {"gone"}, false, ".", "congregation", Kind::Wrong, nullptr, false},
    {"AFileIsNoFolder", {"congregation/tdat9.bin"}, false, ".", nullptr, Kind::Wrong, nullptr, false},
    {"TwoFolders", {"congregation", "empty"}, false, ".", nullptr, Kind::Wrong, nullptr, false},
};

class ChooseDataFolder : public ::testing::TestWithParam<DataFolderRow> {
protected:
    void SetUp() override
    {
        fs::create_directories(congregation);
        fs::create_directories(empty);
        // Only congregation gets tdat9.bin; empty never does, which is what separates the two in
        // the rows.
        writeBytes(congregation / "tdat9.bin", std::string(816, '\0'));
    }
    // Maps a row's name to a path: nullptr gives an empty path, "." the temporary folder, any
    // other name a path below it.
    fs::path at(const char* name) const
    {
        if (name == nullptr)
            return {};
        return std::string(name) == "." ? dir.path() : dir / name;
    }
    TempDir dir;
    fs::path congregation = dir / "congregation";
    fs::path empty = dir / "empty";
};

TEST_P(ChooseDataFolder, Rules)
{
    const DataFolderRow& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    if (c.absoluteArguments) {
        // Rows marked absolute have each argument turned into a full path inside the temporary
        // folder; the others stay relative to the working folder.
        for (std::string& argument : arguments)
            argument = at(argument.c_str()).string();
    }
    const DataFolderChoice choice = chooseDataFolder(arguments, at(c.working), at(c.remembered));
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.folder, at(c.folder));
    EXPECT_EQ(choice.remember, c.remember);
    // A message comes with Kind::Wrong and with no other kind.
    EXPECT_EQ(choice.message.empty(), c.kind != Kind::Wrong);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ChooseDataFolder, ::testing::ValuesIn(kDataFolderRows),
                         [](const auto& row) { return std::string(row.param.name); });

class RememberDataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // congregation and other both hold tdat9.bin, so either may be remembered; empty has none.
        for (const fs::path& folder : {congregation, other})
            writeWithFolders(folder / "tdat9.bin", std::string(816, '\0'));
        fs::create_directories(empty);
    }
    TempDir dir;
    // A name with a non-ASCII letter, which must be written and read back unchanged.
    fs::path congregation = dir / "assemblée";
    fs::path other = dir / "other";
    fs::path empty = dir / "empty";
    // Neither the profile's nor the state's folders exist yet; rememberDataFolder has to create
    // the state's.
    fs::path profile = dir / "cfg/quorvel/quorvel.INI";
    fs::path state = dir / "state/quorvel/state.INI";
};

TEST_F(RememberDataFolder, KeptInTheStateFileWhichItsFoldersAreMadeForNeverInTheProfile)
{
    // CRLF line ends and a comment line: any rewrite of the profile would change these bytes.
    const std::string settings = "[Format]\r\nAlt Date Format=1\r\n; note\r\n";
    writeWithFolders(profile, settings);
    ASSERT_TRUE(rememberDataFolder(state, congregation));
    // The state file holds just [Data Folder] with Last= the folder, written with plain "\n" line
    // ends.
    EXPECT_EQ(readBytes(state), "[Data Folder]\nLast=" + congregation.string() + "\n");
    EXPECT_EQ(readBytes(profile), settings) << "the profile is never written for the folder";
    // The braces fill ProfileLocation's path, defaults and state, in that order.
    EXPECT_EQ(rememberedDataFolder({profile, {}, state}), congregation);

    // Other lines of the state file stay as they were.
    writeWithFolders(state, "; kept\n[Data Folder]\nLast=" + congregation.string() + "\n");
    ASSERT_TRUE(rememberDataFolder(state, other));
    EXPECT_EQ(readBytes(state), "; kept\n[Data Folder]\nLast=" + other.string() + "\n");
}

TEST_F(RememberDataFolder, OnlyACongregationsFolderIsKept)
{
    ASSERT_TRUE(rememberDataFolder(state, congregation));
    const std::string before = readBytes(state);
    // Each refusal below returns false and leaves the state file as it was.
    EXPECT_FALSE(rememberDataFolder(state, empty)) << "a folder without the publisher file";
    EXPECT_FALSE(rememberDataFolder(state, dir / "gone"));
    // An empty state path gives nowhere to write.
    EXPECT_FALSE(rememberDataFolder({}, congregation)) << "nowhere to keep it";
    EXPECT_EQ(readBytes(state), before) << "the good folder is not forgotten";

    // A name with a line break cannot be kept on one line.
    const fs::path twoLines = dir / "two\nlines";
    // The folder does hold the publisher file, so only its line break makes it refused.
    writeWithFolders(twoLines / "tdat9.bin", std::string(816, '\0'));
    EXPECT_FALSE(rememberDataFolder(state, twoLines));
    EXPECT_EQ(readBytes(state), before);
}

TEST_F(RememberDataFolder, StateFileOverWhatEarlierVersionsKeptInTheProfileAndItsDefaults)
{
    // Only the defaults name a folder at first, so theirs is returned.
    writeWithFolders(dir / "defaults.INI", "[Data Folder]\nLast=/srv/shared\n");
    const ProfileLocation where{profile, dir / "defaults.INI", state};
    EXPECT_EQ(rememberedDataFolder(where), fs::path("/srv/shared"));
    writeWithFolders(profile, "[Data Folder]\nLast=/srv/old\n");
    // The profile's Last= wins over the defaults.
    EXPECT_EQ(rememberedDataFolder(where), fs::path("/srv/old"));
    ASSERT_TRUE(rememberDataFolder(state, congregation));
    // The state file wins over both.
    EXPECT_EQ(rememberedDataFolder(where), congregation);
    // No file anywhere names a folder, so the result is an empty path.
    EXPECT_EQ(rememberedDataFolder({dir / "none.INI", {}, {}}), fs::path());
}

} // namespace
} // namespace quorvel
