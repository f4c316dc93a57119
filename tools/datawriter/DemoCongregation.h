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
    bool large = false;                   // a full table for benchmarks
    std::optional<std::string> password;  // UTF-8; stored in the data's code page
};

// The demo congregation for a given day; the same options always give the
// same bytes. Throws std::invalid_argument for a password that cannot be stored.
Congregation makeDemoCongregation(const DemoOptions& options);

// What the readers make of the congregation files in a directory, as lines
// of text for a person. Says whether a password is set, never which.
std::string congregationSummary(const std::filesystem::path& directory);

} // namespace quorvel::datawriter
