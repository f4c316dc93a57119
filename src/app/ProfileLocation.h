#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// Where the settings are read from and written to.
struct ProfileLocation {
    // The profile the program reads and, when a setting changed, writes.
    std::filesystem::path path;
    // A profile read for every key `path` lacks: the one beside an installed
    // program that the user may read but not write. Empty when there is none.
    std::filesystem::path defaults;
};

// What the choice of the profile depends on, so that tests can set it.
struct ProfileEnvironment {
    std::string configHome; // $XDG_CONFIG_HOME
    std::string home;       // $HOME, else the home folder of the account
};

// The environment of this process.
ProfileEnvironment currentProfileEnvironment();

// The per-user profile: quorvel/quorvel.INI under the XDG configuration
// folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config).
// Empty when neither names a folder.
std::filesystem::path userProfilePath(const ProfileEnvironment& environment);

// The profile of a program at `programPath`. A program in a folder the user
// may write keeps its profile beside it, as it always did (a profile file
// there that the user may write counts too), unless the folder is one of
// the system's (under /usr, /bin, /sbin). Otherwise the profile is the
// per-user one, and the file beside the program, if the user can read it,
// gives the defaults.
ProfileLocation locateProfile(const std::filesystem::path& programPath, const ProfileEnvironment& environment);

// Creates the folder of a profile, and the folders above it, when missing
// (readable by the user alone). Returns whether the folder is there.
bool makeProfileFolder(const std::filesystem::path& profile);

} // namespace quorvel
