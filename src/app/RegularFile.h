// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace quorvel {

// Opens a file for reading only when it is a regular file (a symbolic link
// to one is fine). The open never blocks, so a FIFO, a device or a
// directory in its place is turned away at once and counts as a missing
// file. Returns null then; the caller closes the stream.
std::FILE* openRegularFile(const std::filesystem::path& path);

// Reads at most `limit` bytes of a regular file into `out`. Returns false
// when there is no regular file to read. `complete` tells whether the file
// ended within the limit.
[[nodiscard]] bool readRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& out,
                                   bool* complete = nullptr);

} // namespace quorvel
