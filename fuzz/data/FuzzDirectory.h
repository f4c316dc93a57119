// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A private folder for one fuzzing process, removed when it ends normally.
// The path is never destroyed, so the exit handler can still use it.
inline const std::filesystem::path& fuzzDirectory()
{
    static const std::filesystem::path& dir = *[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fuzzDirectory(), ec);
        });
        return new std::filesystem::path(pattern);
    }();
    return dir;
}

inline void writeFuzzFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(fuzzDirectory() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void removeFuzzFile(const char* name)
{
    std::error_code ec;
    std::filesystem::remove(fuzzDirectory() / name, ec);
}
