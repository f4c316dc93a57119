// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"

#include <filesystem>
#include <string>

namespace quorvel {

// The values kept between runs in the profile file.
struct AppSettings {
    int dateFormat = 0;              // "Format"/"Alt Date Format", low 8 bits
    int lastNameFirst = 0;           // "Format"/"Last Name First", low 8 bits
    int cardVersion = 0;             // "Format"/"Card Version", low 8 bits, 0 when the build lacks it
    std::string topMargin = "0.00";  // "Margins"/"Top", taken as it stands
    std::string leftMargin = "0.20"; // "Margins"/"Left"
    int dataDrive = 0;               // "Data Location"/"Drive": never read, written as 0
    int firstNameSort = 0;           // "FN Sort"/"Enabled": portuguese profile only, default 1 there

    // Margins compare as exact text, so "0.2" and "0.20" differ.
    bool operator==(const AppSettings&) const = default;
};

// Reads the settings; a missing file or key gives the defaults.
AppSettings readSettings(const std::filesystem::path& iniPath, const LanguageProfile& language);
// The same, with every key that `iniPath` lacks read from `defaultsPath`
// (none when empty): a user's own profile over the one an installation
// provides.
AppSettings readSettings(const std::filesystem::path& iniPath, const std::filesystem::path& defaultsPath,
                         const LanguageProfile& language);
// False when the profile exists but is text of 16 or 32 bits a character
// (UTF-16, as some editors save it): read as empty, it is never written to,
// since the program's 8-bit lines would make a file of two encodings.
bool profileIsEightBitText(const std::filesystem::path& iniPath);
// Writes every setting (the caller decides whether anything changed).
// Returns false when the profile could not be written; nothing is damaged then.
[[nodiscard]] bool saveSettings(const std::filesystem::path& iniPath, const AppSettings& settings,
                                const LanguageProfile& language);

// The profile file that belongs to a program: "prog.exe" → "prog.INI",
// any other path gets ".INI" appended.
std::filesystem::path profileFileName(const std::filesystem::path& programPath);
// The path of the running program (argv0 as the fallback).
std::filesystem::path runningProgramPath(const char* argv0);

} // namespace quorvel
