// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfileLocation.h"

#include "app/AppSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// access() asks with the real user's rights, which is the user the
// question is about; root's bypass of the mode bits is real too.
bool mayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool isReadableFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
}

// The profile beside the program can be kept up to date by this user: an
// existing file must be a regular file they may write; a missing one must
// be creatable in a folder they may write.
bool canKeepProfile(const fs::path& profile)
{
    std::error_code ec;
    const fs::file_status status = fs::status(profile, ec);
    if (fs::exists(status))
        return fs::is_regular_file(status) && mayWrite(profile);
    fs::path folder = profile.parent_path();
    if (folder.empty())
        folder = ".";
    return fs::is_directory(folder, ec) && mayWrite(folder);
}

// The system's program folders hold programs only, whoever may write them:
// root starting the installed program must not leave a profile in /usr/bin.
bool isSystemProgramFolder(const fs::path& folder)
{
    const fs::path normal = folder.lexically_normal();
    if (!normal.is_absolute())
        return false;
    return std::next(normal.begin()) != normal.end()
           && (*std::next(normal.begin()) == "usr" || *std::next(normal.begin()) == "bin"
               || *std::next(normal.begin()) == "sbin");
}

} // namespace

ProfileEnvironment currentProfileEnvironment()
{
    ProfileEnvironment environment;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"))
        environment.configHome = config;
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"))
        environment.configDirs = dirs;
    if (const char* state = std::getenv("XDG_STATE_HOME"))
        environment.stateHome = state;
    if (const char* home = std::getenv("HOME"); home && *home) {
        environment.home = home;
    } else if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
        environment.home = account->pw_dir;
    }
    return environment;
}

fs::path userProfilePath(const ProfileEnvironment& environment)
{
    // A relative XDG_CONFIG_HOME is to be ignored, like an unset one.
    fs::path base;
    if (!environment.configHome.empty() && fs::path(environment.configHome).is_absolute())
        base = environment.configHome;
    else if (!environment.home.empty())
        base = fs::path(environment.home) / ".config";
    else
        return {};
    return base / "quorvel" / "quorvel.INI";
}

fs::path userStatePath(const ProfileEnvironment& environment)
{
    fs::path base;
    if (!environment.stateHome.empty() && fs::path(environment.stateHome).is_absolute())
        base = environment.stateHome;
    else if (!environment.home.empty())
        base = fs::path(environment.home) / ".local" / "state";
    else
        return {};
    return base / "quorvel" / "state.INI";
}

fs::path systemDefaultsPath(const ProfileEnvironment& environment)
{
    const std::string dirs = environment.configDirs.empty() ? std::string("/etc/xdg") : environment.configDirs;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path dir = dirs.substr(start, end - start);
        if (dir.is_absolute()) {
            const fs::path candidate = dir / "quorvel" / "quorvel.INI";
            if (isReadableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

ProfileLocation locateProfile(const fs::path& programPath, const ProfileEnvironment& environment)
{
    const fs::path beside = profileFileName(programPath);
    const bool systemFolder = isSystemProgramFolder(beside.parent_path());
    if (!systemFolder && canKeepProfile(beside))
        return {beside, {}, beside.parent_path() / (beside.stem().string() + "-state.INI")};
    const fs::path own = userProfilePath(environment);
    if (own.empty()) {
        // Nowhere of the user's own: read what is there; changes are lost.
        return {beside, {}, {}};
    }
    fs::path defaults;
    if (!systemFolder && isReadableFile(beside))
        defaults = beside;
    else
        defaults = systemDefaultsPath(environment);
    return {own, defaults, userStatePath(environment)};
}

bool makeProfileFolder(const fs::path& profile)
{
    const fs::path folder = profile.parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec))
        return true;
    // Created for this user only, as the XDG rules ask of the folders they
    // name; the folders above are made the same way when they are missing.
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (fs::is_directory(made, ec))
            continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return fs::is_directory(folder, ec);
}

} // namespace quorvel
