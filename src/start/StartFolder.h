// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ProfileLocation.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>

namespace quorvel {

// What the start asks the user about the data folder.
struct FolderQuestions {
    // The folder the user picks, the dialog starting in `start`; nothing
    // when they cancel.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& start)> pickFolder;
    // Tells the user that the folder they picked holds no congregation.
    std::function<void(const std::filesystem::path& picked)> notACongregation;
};

// The standard folder dialog and a message box, in French.
FolderQuestions standardFolderQuestions();

// Makes the congregation's folder the working directory before the window
// opens: the folder named in `arguments`, the working directory when it
// holds the data, the remembered folder, or the one the user picks (asked
// again, with a word why, while the folder picked holds no congregation).
// A congregation's folder opened so is remembered in `profile.state`; the
// profile itself is never written here.
// Returns an exit code when the program should end instead: the user
// cancelled the dialog (0), or the command line names no usable folder (2).
std::optional<int> enterDataFolder(const QStringList& arguments, const ProfileLocation& profile,
                                   const FolderQuestions& questions);

} // namespace quorvel
