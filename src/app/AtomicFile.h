// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvel {

// Writes the whole of one of the program's own files (settings, layouts).
// Nothing is written that the user could not write by opening the file for
// writing:
// - an existing file must be a regular file the user may write; anything
//   else (device, FIFO, directory, socket, a link to one, a dangling link)
//   is left alone and the write fails;
// - a symbolic link is followed to its regular file and stays a link;
// - where the folder allows it and the new file can keep the old one's
//   mode, owner and group (and it has no other hard links), the bytes go to
//   a temporary file beside it that is flushed and renamed over it, so a
//   failure leaves the old file whole; otherwise the file is rewritten in
//   place;
// - a new file is created through a temporary file the same way.
// No failure leaves a temporary file behind. A file-size limit makes the
// write fail like a full disk, provided the program ignores SIGXFSZ.
// Returns whether the file now holds `contents`.
[[nodiscard]] bool writeOwnFile(const std::filesystem::path& target, std::string_view contents);

} // namespace quorvel
