#pragma once

#include <filesystem>
#include <string_view>

namespace quorvel {

// Replaces the file at `target` with `contents`: the bytes go to a new file
// beside the target, are flushed to disk, and that file is renamed over the
// target. A failure at any step leaves the old file exactly as it was and
// removes the half-made file. Returns whether the target now holds the bytes.
// A symbolic link is followed, so the link stays and its file is replaced.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents);

} // namespace quorvel
