// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::exporter {

// Exit codes of quorvel-print.
enum ExitCode : int {
    ExitOk = 0,
    ExitRuntimeFailure = 1, // anything unexpected
    ExitUsage = 2,
    ExitNoPublisher = 3,
    ExitUnwritable = 4,
    ExitPassword = 5,
};

struct ExportOptions {
    std::string output;
    enum class Selection { First, All, Index, Name } selection = Selection::First;
    int publisherIndex = 0;
    std::string namePrefix;
    bool fullCard = false;
    bool previousYear = false;
    bool noHeader = false;
    bool sexMark = false;
    std::array<bool, 12> monthOn{}; // by row, 0 = September
    // The totals row; no value: as the window would allow it (see usageText).
    std::optional<bool> totals;
    bool lastNameFirst = false;
    bool fullName = true;       // the window opens with the full name in use
    std::optional<QDate> today; // no value: the clock
    int resolution = 600;
    // Below this the card's thinnest rules cover its totals row.
    static constexpr int kMinimumResolution = 150;
    static constexpr int kMaximumResolution = 2400;
    bool letter = false;
    std::optional<std::string> topMargin;
    std::optional<std::string> leftMargin;
    std::string passwordFile;
    std::string dataDirectory; // the congregation's folder; empty: the current directory
    bool help = false;
    // The calibration sheet instead of cards: margins, layout and paper as
    // for a card, no publisher's data (PDF only).
    bool calibrationSheet = false;

    bool png() const;
};

// Parses the command line (without the program name). On a usage error
// returns no value and sets `error` to a message for the user.
std::optional<ExportOptions> parseOptions(const std::vector<std::string>& args, std::string& error);

std::string usageText();

} // namespace quorvel::exporter
