// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportOptions.h"

#include "layout/LayoutValue.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>

namespace quorvel::exporter {
namespace {

// Succeeds only when the whole text is one decimal number that fits in an int. from_chars takes a
// leading minus but not a plus or spaces, so "-3" parses while "+3", " 3" and "3x" fail, and an
// out-of-range number fails as well. An empty text is turned away before from_chars is called.
bool parseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Walks the suffix and the text backwards together, pairing each suffix character with the text
// character at the same distance from the end. The size check comes first so that a text shorter
// than the suffix is never read past its start.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Exactly YYYY-MM-DD, and a day the calendar has.
std::optional<QDate> parseDate(const std::string& text)
{
    // The fixed length and the dash positions turn away short forms such as "2024-1-5" before any
    // number is read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    // Each part must be all digits apart from a possible leading minus, so "2024-+1-05" fails
    // here.
    if (!parseInt(text.substr(0, 4), year) || !parseInt(text.substr(5, 2), month) || !parseInt(text.substr(8, 2), day))
        return std::nullopt;
    const QDate date(year, month, day);
    // QDate accepts negative years, so year < 1 is checked separately. With this check
    // "-001-01-01" passes the dash test but is still refused. The calendar check refuses
    // "2023-02-29" and accepts "2024-02-29".
    if (!date.isValid() || year < 1)
        return std::nullopt;
    return date;
}

// Turns a comma list of calendar months into card rows, where row 0 is September. The rows are
// cleared first, so the list replaces whatever was set before. A repeated month simply sets its
// row again.
bool parseMonths(const std::string& text, std::array<bool, 12>& rows)
{
    rows.fill(false);
    // Only the exact lower-case word counts; "None" is parsed as a number and fails.
    if (text == "none")
        return true;
    std::size_t start = 0;
    // The <= lets the empty item after a trailing comma be read, so "9," fails, and an empty text
    // fails on its single empty item.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int month = 0;
        if (!parseInt(item, month) || month < 1 || month > 12)
            return false;
        // Worked examples: month 9 gives (0+12)%12 = 0, month 8 gives 11, and month 1 gives
        // (-8+12)%12 = 4.
        rows[static_cast<std::size_t>((month - 9 + 12) % 12)] = true; // September is the first row
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

// The options that take a value; every other option is a switch.
const char* const kValueOptions[] = {"output", "publisher",  "name",        "months",        "today", "resolution",
                                     "page",   "top-margin", "left-margin", "password-file", "data"};
// These two tables register every option with the parser. The value table is also used below to
// tell a missing value apart from other parse errors.
const char* const kSwitches[]
    = {"all",       "full-card",       "previous-year", "no-header",  "sex-mark",         "totals",
       "no-totals", "last-name-first", "full-name",     "short-name", "calibration-sheet"};

} // namespace

// parseOptions has already required the name to end in .pdf or .png, so anything that is not a PNG
// here is written as a PDF.
bool ExportOptions::png() const { return endsWithIgnoringCase(output, ".png"); }

std::string usageText()
{
    return "Usage: quorvel-print --output FILE.pdf|FILE.png [--data DIR]\n"
           "                     [--all | --publisher INDEX | --name TEXT]\n"
           "                     [--full-card] [--previous-year] [--no-header] [--sex-mark]\n"
           "                     [--months LIST|none] [--totals | --no-totals] [--last-name-first]\n"
           "                     [--full-name | --short-name] [--today YYYY-MM-DD]\n"
           "                     [--resolution DPI] [--page A4|Letter]\n"
           "                     [--top-margin D.DD] [--left-margin D.DD] [--password-file FILE]\n"
           "       quorvel-print --calibration-sheet --output FILE.pdf [--page A4|Letter]\n"
           "                     [--resolution DPI] [--top-margin D.DD] [--left-margin D.DD]\n"
           "\n"
           "Prints publisher record cards from the congregation data in the current\n"
           "directory (or --data DIR), with the settings of the quorvel.INI beside this\n"
           "program (the user's ~/.config/quorvel/quorvel.INI when that folder is not\n"
           "writable) and the layout file of the card version. Without options it\n"
           "prints the card of the first listed publisher with every month of the\n"
           "service year. The quorvel window opens with no month chosen, so the card\n"
           "it prints just after it opens is the one of --months none.\n"
           "\n"
           "A PDF or PNG page has no unprintable band: the card's margins count from the\n"
           "sheet's corner. On a printer they count from the corner of the area the\n"
           "printer can print, so a printed card lies further in by the printer's band.\n"
           "\n"
           "  --output FILE        the PDF or PNG to write (written whole, or not at all)\n"
           "  --data DIR           the folder of the congregation's data, the one that\n"
           "                       holds tdat9.bin (default: the current directory)\n"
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
           "  --months LIST        calendar months to print, e.g. 9,10,11, or none for\n"
           "                       no month at all (default: every month; of the current\n"
           "                       service year only the months up to the report month\n"
           "                       have figures). --full-card prints every month.\n"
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
           "  --calibration-sheet  write the sheet that aligns pre-printed cards instead\n"
           "                       of a card (PDF only; margins and paper as for a card)\n"
           "  --help               this text\n"
           "\n"
           "Exit codes: 0 done, 1 unexpected failure, 2 usage error, 3 no publisher found\n"
           "(or no congregation data in the folder), 4 output not writable, 5 data\n"
           "password refused or missing.\n";
}

std::optional<ExportOptions> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    // Each call builds its own parser, so no parser state is kept between calls.
    QCommandLineParser parser;
    // Long options only, whether written with one dash or two; -h is help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options are still read after a stray word, so the positional check below can name that word
    // instead of the word hiding the options after it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // The name written on the command line is what optionNames reports, so the loop below tests
    // for both "help" and "h".
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}));
    // Each of these needs a value; without one, parse() fails.
    for (const char* name : kValueOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : kSwitches)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    QStringList words{QStringLiteral("quorvel-print")};
    for (const std::string& arg : args)
        words << QString::fromLocal8Bit(arg.data(), static_cast<qsizetype>(arg.size()));
    // Unknown options and a value option with nothing after it both make parse() fail.
    if (!parser.parse(words)) {
        const QStringList unknown = parser.unknownOptionNames();
        const std::string last = args.empty() ? std::string() : args.back();
        // Qt's own text for a missing value is replaced when the last word is a bare value option.
        // For example, "--output" given last gives "--output needs a value".
        const bool lastTakesValue
            = std::any_of(std::begin(kValueOptions), std::end(kValueOptions), [&](const char* name) {
                  return last == std::string("--") + name || last == std::string("-") + name;
              });
        if (!unknown.isEmpty())
            error = "unknown option \"--" + unknown.front().toStdString() + "\"";
        else if (lastTakesValue)
            error = last + " needs a value";
        else
            error = parser.errorText().toStdString();
        return std::nullopt;
    }
    // The program takes no plain arguments, only options.
    if (!parser.positionalArguments().isEmpty()) {
        error = "unexpected argument \"" + parser.positionalArguments().front().toStdString() + "\"";
        return std::nullopt;
    }

    ExportOptions o;
    // Every month is on unless --months replaces the set.
    o.monthOn.fill(true);
    // Counts every selection option, including repeats, so "--all --all" is refused just as "--all
    // --name X" is.
    int selections = 0;
    // The options in the order given, so that a later one overrides an
    // earlier one (--totals --no-totals), each with its own value.
    std::map<QString, int> seen;
    // optionNames lists every occurrence in command-line order, repeats included. Options are
    // applied in that order, so a later one overrides an earlier one.
    for (const QString& name : parser.optionNames()) {
        const std::string a = "--" + name.toStdString();
        // The nth time an option appears it takes its nth value. For example, "--months 9 --months
        // 10" reads "9" and then "10", and the second call refills the rows, so only October stays
        // on.
        const int occurrence = seen[name]++;
        const auto value = [&] {
            const QStringList values = parser.values(name);
            // Falls back to an empty text, which the value checks below refuse.
            return occurrence < values.size() ? values[occurrence].toStdString() : std::string();
        };
        if (name == QLatin1String("help") || name == QLatin1String("h")) {
            o.help = true;
        } else if (name == QLatin1String("calibration-sheet")) {
            o.calibrationSheet = true;
        } else if (name == QLatin1String("output")) {
            o.output = value();
        } else if (name == QLatin1String("data")) {
            o.dataDirectory = value();
        } else if (name == QLatin1String("all")) {
            o.selection = ExportOptions::Selection::All;
            ++selections;
        } else if (name == QLatin1String("publisher")) {
            const std::string v = value();
            // Record indexes start at 1, so "0" is refused along with anything that is not a whole
            // number.
            if (!parseInt(v, o.publisherIndex) || o.publisherIndex < 1) {
                error = "--publisher needs a record index of 1 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.selection = ExportOptions::Selection::Index;
            ++selections;
        } else if (name == QLatin1String("name")) {
            o.namePrefix = value();
            o.selection = ExportOptions::Selection::Name;
            ++selections;
        } else if (name == QLatin1String("full-card")) {
            o.fullCard = true;
        } else if (name == QLatin1String("previous-year")) {
            o.previousYear = true;
        } else if (name == QLatin1String("no-header")) {
            o.noHeader = true;
        } else if (name == QLatin1String("sex-mark")) {
            o.sexMark = true;
        } else if (name == QLatin1String("months")) {
            const std::string v = value();
            // A bad list is refused at once.
            if (!parseMonths(v, o.monthOn)) {
                error = "--months needs calendar month numbers 1 to 12 separated by commas, or none, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (name == QLatin1String("totals")) {
            o.totals = true;
        } else if (name == QLatin1String("no-totals")) {
            // --totals and --no-totals set a value; if neither is given, totals stays empty and
            // the card follows the window's rule.
            o.totals = false;
        } else if (name == QLatin1String("last-name-first")) {
            o.lastNameFirst = true;
        } else if (name == QLatin1String("full-name")) {
            o.fullName = true;
        } else if (name == QLatin1String("short-name")) {
            // The last of --full-name and --short-name given wins; full name is the default.
            o.fullName = false;
        } else if (name == QLatin1String("today")) {
            const std::string v = value();
            o.today = parseDate(v);
            if (!o.today) {
                error = "--today needs a date YYYY-MM-DD that the calendar has, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (name == QLatin1String("resolution")) {
            const std::string v = value();
            // Checks run in this order: the number must parse, then it must not be below the
            // minimum, then not above the maximum. So "600dpi" fails to parse, "100" is too
            // coarse, and "3000" is too fine.
            if (!parseInt(v, o.resolution)) {
                error = "--resolution needs a whole number of dots per inch, not \"" + v + "\"";
                return std::nullopt;
            }
            if (o.resolution < ExportOptions::kMinimumResolution) {
                error = "--resolution " + v + " is too coarse: below "
                        + std::to_string(ExportOptions::kMinimumResolution)
                        + " dots per inch the card's rules cover its totals row; use 150 or more";
                return std::nullopt;
            }
            if (o.resolution > ExportOptions::kMaximumResolution) {
                error = "--resolution " + v + " is too fine: at most "
                        + std::to_string(ExportOptions::kMaximumResolution) + " dots per inch";
                return std::nullopt;
            }
        } else if (name == QLatin1String("page")) {
            const std::string v = value();
            // Only these four exact spellings are accepted; "LETTER" is refused.
            if (v == "A4" || v == "a4") {
                o.letter = false;
            } else if (v == "Letter" || v == "letter") {
                o.letter = true;
            } else {
                error = "--page needs A4 or Letter, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (name == QLatin1String("top-margin") || name == QLatin1String("left-margin")) {
            const std::string given = value();
            // normalizeLayoutValue may rewrite its argument in place, so the typed text is kept
            // apart for the error message.
            std::string v = given;
            if (!normalizeLayoutValue(v)) {
                error = a + " needs a measurement in inches such as 0.20 (at most 9.99), not \"" + given + "\"";
                return std::nullopt;
            }
            (name == QLatin1String("top-margin") ? o.topMargin : o.leftMargin) = v;
        } else if (name == QLatin1String("password-file")) {
            o.passwordFile = value();
        }
    }
    // Help is returned before the checks below, so "--help" works on its own, without --output and
    // even with clashing choices.
    if (o.help)
        return o;
    if (selections > 1) {
        error = "choose at most one of --all, --publisher and --name";
        return std::nullopt;
    }
    // The output file is the only option that is required.
    if (o.output.empty()) {
        error = "--output FILE is required";
        return std::nullopt;
    }
    // This is checked before the general extension test, so a calibration sheet named .png gets
    // the message that says a PDF is needed.
    if (o.calibrationSheet && !endsWithIgnoringCase(o.output, ".pdf")) {
        error = "--calibration-sheet writes a PDF: the output must end in .pdf, not \"" + o.output + "\"";
        return std::nullopt;
    }
    // The extension decides the format: png() tests for .png, and any other accepted name is
    // written as a PDF.
    if (!endsWithIgnoringCase(o.output, ".pdf") && !endsWithIgnoringCase(o.output, ".png")) {
        error = "the output must end in .pdf or .png: \"" + o.output + "\"";
        return std::nullopt;
    }
    return o;
}

} // namespace quorvel::exporter
