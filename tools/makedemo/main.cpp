// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-makedemo: writes a demo congregation for trying the program, or
// tells what the readers find in a data folder.

#include "DemoCongregation.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every failure, from a bad option to an exception while writing, ends with this code; only help,
// a summary and a written demo return 0.
constexpr int kUsageError = 2;

void usage(std::ostream& out)
{
    out << "usage: quorvel-makedemo [--today YYYY-MM-DD] [--password TEXT] [--large] [--replace] DIR\n"
           "       quorvel-makedemo --summary DIR\n"
           "Writes tdat9.bin, bkstudy.dat, xten7.dat and remark9.dat of a demo congregation into DIR\n"
           "(figures for the two service years before today), or with --summary prints what the\n"
           "program's readers load from DIR. DIR is made when missing; a folder that already holds\n"
           "a congregation is left alone unless --replace is given.\n"
           "\n"
           "Quorvel is free software under the GNU General Public License, version 3 or later.\n";
}

bool parseDate(const std::string& text, quorvel::datawriter::DemoOptions& options)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // sscanf fills three fields unless something follows the day, which lands in tail and makes
    // the count 4, so "2025-10-05x" is refused while "2025-10-5" passes; %4d also stops a
    // five-digit year.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    // The day is checked only against 1..31, not against the month.
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    options.year = y;
    options.month = m;
    options.day = d;
    return true;
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be examined.
    return std::filesystem::is_directory(path, ec);
}

} // namespace

int main(int argc, char** argv)
{
    quorvel::datawriter::DemoOptions options;
    // Today comes from the local clock; if localtime fails, the DemoOptions defaults stay.
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        options.year = local->tm_year + 1900;
        options.month = local->tm_mon + 1;
        options.day = local->tm_mday;
    }

    bool summary = false;
    bool replace = false;
    std::optional<std::string> directory;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Options may come in any order; --today and --password take the next argument as their value,
    // even one that starts with a dash.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            usage(std::cout);
            return 0;
        } else if (a == "--summary") {
            summary = true;
        } else if (a == "--replace") {
            replace = true;
        } else if (a == "--large") {
            options.large = true;
        } else if (a == "--today" || a == "--password") {
            if (i + 1 >= args.size()) {
                std::cerr << "quorvel-makedemo: " << a << " needs a value\n";
                return kUsageError;
            }
            const std::string& value = args[++i];
            if (a == "--password") {
                options.password = value;
            } else if (!parseDate(value, options)) {
                std::cerr << "quorvel-makedemo: --today wants a date YYYY-MM-DD, not '" << value << "'\n";
                return kUsageError;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "quorvel-makedemo: unknown option " << a << "\n";
            usage(std::cerr);
            return kUsageError;
        } else if (directory) {
            std::cerr << "quorvel-makedemo: only one directory, please\n";
            return kUsageError;
        } else {
            directory = a;
        }
    }
    if (!directory) {
        usage(std::cerr);
        return kUsageError;
    }
    // A summary never creates the folder, so a missing one is an error here; --today, --password,
    // --large and --replace have no effect in this mode.
    if (summary && !isDirectory(*directory)) {
        std::cerr << "quorvel-makedemo: " << *directory << " is not a directory\n";
        return kUsageError;
    }

    try {
        if (summary) {
            std::cout << quorvel::datawriter::congregationSummary(*directory);
            return 0;
        }
        // The demo is made first: a refused password leaves no folder behind.
        const auto congregation = quorvel::datawriter::makeDemoCongregation(options);
        // An empty string means the folder is ready; anything else is shown as it stands.
        if (const std::string problem = quorvel::datawriter::prepareDemoFolder(*directory, replace); !problem.empty()) {
            std::cerr << "quorvel-makedemo: " << problem << "\n";
            return kUsageError;
        }
        // An exception thrown while writing lands in the catch below and ends with the usage error
        // code.
        congregation.writeTo(*directory);
        std::cout << "Demo congregation written to " << *directory << " (" << congregation.publishers.size()
                  << " publishers" << (options.password ? ", protected by a password" : "") << ")\n";
    } catch (const std::exception& e) {
        // Messages never hold the password: the writer names only positions.
        std::cerr << "quorvel-makedemo: " << e.what() << "\n";
        return kUsageError;
    }
    return 0;
}
