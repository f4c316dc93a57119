#pragma once

#include "app/ProfileLocation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// Which congregation folder the window opens at start-up.
struct DataFolderChoice {
    enum class Kind {
        Open,  // open `folder`
        Ask,   // ask the user, the dialog starting in `folder` (empty: anywhere)
        Wrong, // the command line names no folder; `message` says why
    };
    Kind kind = Kind::Open;
    std::filesystem::path folder;
    // Whether the folder becomes the remembered one once it is open.
    bool remember = false;
    std::string message;
};

// The rules, in order: a folder named on the command line; the working
// directory when it holds the publisher file (the program was started in the
// congregation's folder); the remembered folder when it still holds that
// file; otherwise the user is asked.
DataFolderChoice chooseDataFolder(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& workingDirectory,
                                  const std::filesystem::path& remembered);

// The remembered folder: from the profile, else from its defaults. Empty
// when none is kept.
std::filesystem::path rememberedDataFolder(const ProfileLocation& profile);
// Keeps `folder` in a section of its own in the profile, leaving every
// other line as it is. False when it could not be written (nothing breaks:
// the user is asked again next time).
bool rememberDataFolder(const std::filesystem::path& profilePath, const std::filesystem::path& folder);

} // namespace quorvel
