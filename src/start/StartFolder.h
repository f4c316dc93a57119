#pragma once

#include "app/ProfileLocation.h"

#include <QStringList>

#include <optional>

namespace quorvel {

// Makes the congregation's folder the working directory before the window
// opens: the folder named in `arguments`, the working directory when it
// holds the data, the remembered folder, or the one the user picks in the
// standard folder dialog (remembered in `profile` for the next start).
// Returns an exit code when the program should end instead: the user
// cancelled the dialog (0), or the command line names no usable folder (2).
std::optional<int> enterDataFolder(const QStringList& arguments, const ProfileLocation& profile);

} // namespace quorvel
