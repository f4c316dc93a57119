// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExportOptions.h"

#include "print/CardData.h"
#include "session/CardSession.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// The cards of one run, made but not written: what exportCards draws.
struct PreparedCards {
    ExportResult status;                  // not ExitOk: no cards, status.message says why
    std::unique_ptr<CardSession> session; // the cards point into its data
    std::vector<CardData> cards;
};
PreparedCards prepareCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                           const std::filesystem::path& profilePath, PasswordPrompt askPassword,
                           const std::filesystem::path& profileDefaults = {});

// Draws the cards into the output file of the options.
[[nodiscard]] ExportResult writeCards(const ExportOptions& options, const std::vector<CardData>& cards);

} // namespace quorvel::exporter
