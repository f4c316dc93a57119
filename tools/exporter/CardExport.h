#pragma once

#include "ExportOptions.h"

#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "print/CardData.h"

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
// `profilePath` and the layout file, and writes the cards. `askPassword`
// is called when the data has a password and no password file was given;
// it returns false when no password can be asked for.
using PasswordPrompt = bool (*)(std::string& typed);
ExportResult exportCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                         const std::filesystem::path& profilePath, PasswordPrompt askPassword);

// The data the cards of one run point into.
struct LoadedData {
    PublisherTable table;
    GroupFile groups;
    ExtendedData extended;
    RemarkTable remarks;
};

// The cards of one run, made but not written: what exportCards draws.
struct PreparedCards {
    ExportResult status;               // not ExitOk: no cards, status.message says why
    std::unique_ptr<LoadedData> data;  // the cards point into it
    std::vector<CardData> cards;
};
PreparedCards prepareCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                           const std::filesystem::path& profilePath, PasswordPrompt askPassword);

// Draws the cards into the output file of the options.
ExportResult writeCards(const ExportOptions& options, const std::vector<CardData>& cards);

} // namespace quorvel::exporter
