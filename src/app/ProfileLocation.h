// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// Where the settings are read from and written to.
struct ProfileLocation {
    // The profile the program reads and, when a setting changed, writes.
    std::filesystem::path path;
    // A profile read for every key `path` lacks: the administrator's one
    // (quorvel/quorvel.INI in the XDG configuration folders) for an installed
    // program, the one beside a program the user may read but not write
    // elsewhere. Empty when there is none.
    std::filesystem::path defaults;
    // What the program remembers on its own between runs (the data folder
    // opened last), kept apart from the settings so that a run that changed
    // no setting leaves the profile untouched. Empty when there is nowhere
    // to keep it.
    std::filesystem::path state;
};

// What the choice of the profile depends on, so that tests can set it.
struct ProfileEnvironment {
    std::string configHome; // $XDG_CONFIG_HOME
    std::string home;       // $HOME, else the home folder of the account
    std::string configDirs; // $XDG_CONFIG_DIRS
    std::string stateHome;  // $XDG_STATE_HOME
};

// The environment of this process.
ProfileEnvironment currentProfileEnvironment();

// The per-user profile: quorvel/quorvel.INI under the XDG configuration
// folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config).
// Empty when neither names a folder.
std::filesystem::path userProfilePath(const ProfileEnvironment& environment);

// The per-user state: quorvel/state.INI under $XDG_STATE_HOME when it is an
// absolute path, else under ~/.local/state. Empty when neither names a folder.
std::filesystem::path userStatePath(const ProfileEnvironment& environment);

// The administrator's defaults: the first readable quorvel/quorvel.INI in
// the folders of $XDG_CONFIG_DIRS (/etc/xdg when unset; relative entries are
// ignored). Empty when there is none.
std::filesystem::path systemDefaultsPath(const ProfileEnvironment& environment);

// The profile of a program at `programPath`. A program in a folder the user
// may write keeps its profile beside it, as it always did (a profile file
// there that the user may write counts too), and its state beside it in
// quorvel-state.INI, unless the folder is one of the system's (under /usr,
// /bin, /sbin). Otherwise the profile and the state are the per-user ones;
// the defaults are the administrator's for a program in a system folder,
// else the file beside the program when the user can read it, else the
// administrator's.
ProfileLocation locateProfile(const std::filesystem::path& programPath, const ProfileEnvironment& environment);

// Creates the folder of a profile, and the folders above it, when missing
// (readable by the user alone). Returns whether the folder is there.
bool makeProfileFolder(const std::filesystem::path& profile);

} // namespace quorvel
