// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-print's command line: the input split at NUL bytes into words.
// Any words give options or a usage message, never both, and the options
// always hold values the printer can use.
#include "cli/ExportOptions.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel::exporter;
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    std::string error;
    const auto options = parseOptions(args, error);
    if (!options) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (options->help)
        return 0;
    if (options->resolution < 72 || options->resolution > 2400 || options->output.empty())
        __builtin_trap();
    return 0;
}
