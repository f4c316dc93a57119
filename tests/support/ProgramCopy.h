// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <system_error>

namespace quorvel::testing {

// A program placed in a test's own folder. A program in a folder the user
// may write keeps its profile beside it: run from the build tree, it would
// read (and write) the developer's own settings there. Run from the test's
// folder, its profile is the test's.
//
// A hard link costs nothing; where the folders lie on different file
// systems, a copy does the same.
inline std::filesystem::path programIn(const std::filesystem::path& program, const std::filesystem::path& folder)
{
    const std::filesystem::path placed = folder / program.filename();
    std::error_code ec;
    if (std::filesystem::exists(placed, ec))
        return placed;
    std::filesystem::create_hard_link(program, placed, ec);
    if (ec)
        std::filesystem::copy_file(program, placed, ec);
    return ec ? std::filesystem::path() : placed;
}

} // namespace quorvel::testing
