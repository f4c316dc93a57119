// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportOptions.h"

#include "layout/LayoutValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quorvel::exporter {
namespace {

bool parseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool parseDate(const std::string& text, std::array<int, 3>& date)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    if (!parseInt(text.substr(0, 4), date[0]) || !parseInt(text.substr(5, 2), date[1]) ||
        !parseInt(text.substr(8, 2), date[2]))
        return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return date[0] >= 1 && date[1] >= 1 && date[1] <= 12 && date[2] >= 1 && date[2] <= days[date[1] - 1];
}

bool parseMonths(const std::string& text, std::array<bool, 12>& rows)
{
    rows.fill(false);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int month = 0;
        if (!parseInt(item, month) || month < 1 || month > 12)
            return false;
        rows[static_cast<std::size_t>((month - 9 + 12) % 12)] = true; // September is the first row
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

} // namespace

bool ExportOptions::png() const { return endsWithIgnoringCase(output, ".png"); }

std::string usageText()
{
    return "Usage: quorvel-print --output FILE.pdf|FILE.png [--all | --publisher INDEX | --name TEXT]\n"
           "                     [--full-card] [--previous-year] [--no-header] [--sex-mark]\n"
           "                     [--months LIST] [--totals | --no-totals] [--last-name-first]\n"
           "                     [--full-name | --short-name] [--today YYYY-MM-DD]\n"
           "                     [--resolution DPI] [--page A4|Letter]\n"
           "                     [--top-margin D.DD] [--left-margin D.DD] [--password-file FILE]\n"
           "\n"
           "Prints publisher record cards from the congregation data in the current\n"
           "directory, with the settings of the quorvel.INI beside this program (the\n"
           "user's ~/.config/quorvel/quorvel.INI when that folder is not writable)\n"
           "and the layout file of the card version. Without options it prints the\n"
           "card the quorvel window prints just after it opens, with every month the\n"
           "window lets you choose.\n"
           "\n"
           "A PDF or PNG page has no unprintable band: the card's margins count from the\n"
           "sheet's corner. On a printer they count from the corner of the area the\n"
           "printer can print, so a printed card lies further in by the printer's band.\n"
           "\n"
           "  --output FILE        the PDF or PNG to write (written whole, or not at all)\n"
           "  --all                every listed publisher, one page each; with a PNG\n"
           "                       output, one file per page: FILE-1.png, FILE-2.png, ...\n"
           "  --publisher INDEX    the publisher of that record index\n"
           "  --name TEXT          the first listed publisher whose name (last name\n"
           "                       first) begins with TEXT, ignoring case\n"
           "                       (default: the first listed publisher, as the window\n"
           "                       selects it)\n"
           "  --full-card          print the complete card on plain paper (card version 0)\n"
           "                       (default: the data only, on the card version of the\n"
           "                       profile)\n"
           "  --previous-year      the previous service year (default: the current one)\n"
           "  --no-header          leave the header out (pre-printed cards only)\n"
           "                       (default: the header is printed)\n"
           "  --sex-mark           mark male or female (pre-printed cards only)\n"
           "                       (default: no mark)\n"
           "  --months LIST        calendar months to print, e.g. 9,10,11 (default: all;\n"
           "                       of the current service year only the months up to\n"
           "                       the report month have figures)\n"
           "  --totals             print the totals row\n"
           "  --no-totals          leave the totals row out\n"
           "                       (default: the totals row where the window offers it:\n"
           "                       with the previous service year, or when the report\n"
           "                       month is August)\n"
           "  --last-name-first    name order \"Last, First\" (default: as in the profile)\n"
           "  --full-name          the full name from the extended data when there is one\n"
           "                       (the default, as in the window)\n"
           "  --short-name         the first and last name of the publisher file\n"
           "  --today YYYY-MM-DD   the date the card is made on (default: today)\n"
           "  --resolution DPI     device units per inch, 150 to 2400 (default 600)\n"
           "  --page A4|Letter     paper size (default A4); the card's margins place it\n"
           "  --top-margin D.DD    top margin in inches (default: from the profile)\n"
           "  --left-margin D.DD   left margin in inches (default: from the profile)\n"
           "  --password-file FILE read the data password from the first line of FILE;\n"
           "                       otherwise it is asked for when a terminal is attached\n"
           "  --help               this text\n"
           "\n"
           "Exit codes: 0 done, 1 unexpected failure, 2 usage error, 3 no publisher found,\n"
           "4 output not writable, 5 data password refused or missing.\n";
}

std::optional<ExportOptions> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    ExportOptions o;
    o.monthOn.fill(true);
    int selections = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--output") {
            if (!value(o.output))
                return std::nullopt;
        } else if (a == "--all") {
            o.selection = ExportOptions::Selection::All;
            ++selections;
        } else if (a == "--publisher") {
            if (!value(v))
                return std::nullopt;
            if (!parseInt(v, o.publisherIndex) || o.publisherIndex < 1) {
                error = "--publisher needs a record index of 1 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.selection = ExportOptions::Selection::Index;
            ++selections;
        } else if (a == "--name") {
            if (!value(o.namePrefix))
                return std::nullopt;
            o.selection = ExportOptions::Selection::Name;
            ++selections;
        } else if (a == "--full-card") {
            o.fullCard = true;
        } else if (a == "--previous-year") {
            o.previousYear = true;
        } else if (a == "--no-header") {
            o.noHeader = true;
        } else if (a == "--sex-mark") {
            o.sexMark = true;
        } else if (a == "--months") {
            if (!value(v))
                return std::nullopt;
            if (!parseMonths(v, o.monthOn)) {
                error = "--months needs calendar month numbers 1 to 12 separated by commas, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--totals") {
            o.totals = true;
        } else if (a == "--no-totals") {
            o.totals = false;
        } else if (a == "--last-name-first") {
            o.lastNameFirst = true;
        } else if (a == "--full-name") {
            o.fullName = true;
        } else if (a == "--short-name") {
            o.fullName = false;
        } else if (a == "--today") {
            if (!value(v))
                return std::nullopt;
            std::array<int, 3> date{};
            if (!parseDate(v, date)) {
                error = "--today needs a date YYYY-MM-DD, not \"" + v + "\"";
                return std::nullopt;
            }
            o.today = date;
        } else if (a == "--resolution") {
            if (!value(v))
                return std::nullopt;
            if (!parseInt(v, o.resolution)) {
                error = "--resolution needs a whole number of dots per inch, not \"" + v + "\"";
                return std::nullopt;
            }
            if (o.resolution < ExportOptions::kMinimumResolution) {
                error = "--resolution " + v + " is too coarse: below " +
                        std::to_string(ExportOptions::kMinimumResolution) +
                        " dots per inch the card's rules cover its totals row; use 150 or more";
                return std::nullopt;
            }
            if (o.resolution > ExportOptions::kMaximumResolution) {
                error = "--resolution " + v + " is too fine: at most " +
                        std::to_string(ExportOptions::kMaximumResolution) + " dots per inch";
                return std::nullopt;
            }
        } else if (a == "--page") {
            if (!value(v))
                return std::nullopt;
            if (v == "A4" || v == "a4") {
                o.letter = false;
            } else if (v == "Letter" || v == "letter") {
                o.letter = true;
            } else {
                error = "--page needs A4 or Letter, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--top-margin" || a == "--left-margin") {
            if (!value(v))
                return std::nullopt;
            if (!normalizeLayoutValue(v)) {
                error = a + " needs a measurement in inches such as 0.20 (at most 9.99), not \"" + args[i] + "\"";
                return std::nullopt;
            }
            (a == "--top-margin" ? o.topMargin : o.leftMargin) = v;
        } else if (a == "--password-file") {
            if (!value(o.passwordFile))
                return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.help)
        return o;
    if (selections > 1) {
        error = "choose at most one of --all, --publisher and --name";
        return std::nullopt;
    }
    if (o.output.empty()) {
        error = "--output FILE is required";
        return std::nullopt;
    }
    if (!endsWithIgnoringCase(o.output, ".pdf") && !endsWithIgnoringCase(o.output, ".png")) {
        error = "the output must end in .pdf or .png: \"" + o.output + "\"";
        return std::nullopt;
    }
    return o;
}

} // namespace quorvel::exporter
