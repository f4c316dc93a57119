// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Whether the folder becomes the remembered one once it is open (only
    // a congregation's folder is ever remembered).
    bool remember = false;
    std::string message;
};

// The publisher file, which the congregation-records program always writes:
// the mark of a congregation's folder.
inline constexpr const char* kCongregationMarker = "tdat9.bin";

// Whether `folder` holds a congregation: the publisher file is there.
bool holdsCongregation(const std::filesystem::path& folder);

// The rules, in order: a folder named on the command line (remembered when
// it holds the publisher file, opened as named anyway); the working
// directory when it holds the publisher file (the program was started in the
// congregation's folder); the remembered folder when it still holds that
// file; otherwise the user is asked.
DataFolderChoice chooseDataFolder(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& workingDirectory,
                                  const std::filesystem::path& remembered);

// The remembered folder: from the state file; else, as earlier versions
// kept it, from the profile or its defaults. Empty when none is kept.
std::filesystem::path rememberedDataFolder(const ProfileLocation& profile);
// Keeps `folder` in the state file (its folders made when missing), leaving
// every other line there as it is; the profile is never written. Only a
// folder that holds the publisher file is kept. False when it was not kept
// (nothing breaks: the user is asked again next time).
bool rememberDataFolder(const std::filesystem::path& statePath, const std::filesystem::path& folder);

} // namespace quorvel
