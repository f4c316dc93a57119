#pragma once

#include "ExportOptions.h"

#include <filesystem>
#include <string>

namespace quorvel::exporter {

struct ExportResult {
    int exitCode = ExitOk;
    std::string message; // for stderr when the code is not ExitOk
    int pages = 0;
};

// Reads the congregation data of `dataDirectory`, the profile at
// `profilePath` (the keys it lacks from `profileDefaults`, when given) and
// the layout file, and writes the cards. `askPassword`
// is called when the data has a password and no password file was given;
// it returns false when no password can be asked for.
using PasswordPrompt = bool (*)(std::string& typed);
ExportResult exportCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                         const std::filesystem::path& profilePath, PasswordPrompt askPassword,
                         const std::filesystem::path& profileDefaults = {});

} // namespace quorvel::exporter
