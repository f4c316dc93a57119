// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CongregationWriter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel::datawriter {

struct DemoOptions {
    int year = 2026; // "today": the figures cover the two service years before it
    int month = 1;   // 1 = January
    int day = 1;
    bool large = false;                  // a full table for benchmarks
    std::optional<std::string> password; // UTF-8; stored in the data's code page
};

// The demo congregation for a given day; the same options always give the
// same bytes. Throws std::invalid_argument for a password that cannot be stored.
Congregation makeDemoCongregation(const DemoOptions& options);

// Gets `directory` ready to receive a demo congregation: made, with the
// folders above it, when missing. A folder that already holds any of the
// congregation files is refused unless `replace` is set, since writing would
// destroy a real congregation's data. Returns what went wrong, for a person;
// empty when the folder is ready.
std::string prepareDemoFolder(const std::filesystem::path& directory, bool replace);

// What the readers make of the congregation files in a directory, as lines
// of text for a person. Says whether a password is set, never which.
std::string congregationSummary(const std::filesystem::path& directory);

} // namespace quorvel::datawriter
