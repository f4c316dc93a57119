// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-print's export, run in process on a small congregation, and one
// run of the real program.
#include "support/ProgramCopy.h"
#include "support/ProgramOutput.h"
#include "support/TempDir.h"

#include "CongregationWriter.h"
#include "cli/CardExport.h"
#include "cli/ExportOptions.h"
#include "data/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUORVEL_PRINT_PROGRAM
#error "QUORVEL_PRINT_PROGRAM must name the quorvel-print binary"
#endif

namespace quorvel::exporter {
namespace {

namespace fs = std::filesystem;
using quorvel::testing::captureOutput;
using quorvel::testing::haveProgram;
using quorvel::testing::TempDirTest;

// Every publisher built here shares the address, dates, flags, figure and hours; only the names
// and id vary.
datawriter::PublisherSpec publisher(const char* first, const char* last, std::uint16_t id)
{
    datawriter::PublisherSpec p;
    p.firstName = first;
    p.lastName = last;
    p.address = "3 place du Marché";
    p.baptismDate = "05201995";
    p.birthDate = "11031960";
    p.publisherId = id;
    p.personFlags = 0x20;
    p.setFigure(0, 9, 0, 14); // October 2024
    p.setHours(9, 0, 11, 2);
    return p;
}

// Splits at blanks, but a word starting with a single quote is joined with the words after it
// until one ends with a quote, blanks restored; "--name 'émA'" gives {"--name", "émA"}.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        // 'quoted words' keep their blanks.
        if (word.front() == '\'') {
            // The size test keeps a lone "'" from counting as both the opening and the closing
            // quote.
            while (word.back() != '\'' || word.size() == 1) {
                std::string more;
                if (!(in >> more))
                    break;
                word += ' ' + more;
            }
            // Drops the first and last characters, the two quotes.
            word = word.substr(1, word.size() - 2);
        }
        out.push_back(word);
    }
    return out;
}

class Exporter : public TempDirTest {
protected:
    void writeCongregation(std::optional<std::string> password = std::nullopt)
    {
        datawriter::Congregation c;
        c.password = std::move(password);
        c.publishers.push_back(publisher("Jean", "Dupont", 1));
        c.publishers.push_back(publisher("Paul", "Hidden", 2));
        c.publishers.back().hidden = true;
        // The two accented names are stored as CP1252 bytes; a failed ASSERT here returns from
        // writeCongregation before anything is written.
        auto eloise = publisher("Éloïse", "Émard", 3);
        std::string first, last;
        ASSERT_TRUE(encodeText("Éloïse", "CP1252", first));
        ASSERT_TRUE(encodeText("Émard", "CP1252", last));
        eloise.firstName = first;
        eloise.lastName = last;
        c.publishers.push_back(eloise);
        c.publishers.push_back(publisher("Anne", "Martin", 4));
        // Written into dir, the folder every run below reads its data from.
        c.writeTo(dir);
    }

    // What quorvel-print does with these arguments, in this process, on the
    // data of `dir`; files named in the arguments are in `dir` too. Returns
    // the exit code; `message` gets what it would say.
    int run(const std::string& arguments, std::string* message = nullptr)
    {
        std::vector<std::string> args = words(arguments);
        // Values after --output and --password-file become paths inside dir; all other arguments
        // are passed as typed.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--output" || args[i] == "--password-file")
                args[i + 1] = (dir / args[i + 1]).string();
        std::string error;
        // A parse failure returns ExitUsage with the parser's error as the message, before any
        // data is read.
        const auto options = parseOptions(args, error);
        if (!options) {
            if (message)
                *message = error;
            return ExitUsage;
        }
        // The profile path dir / "quorvel.INI" is never written by these tests, so only the
        // options and built-in settings decide the output.
        const ExportResult result = exportCards(*options, dir, dir / "quorvel.INI", nullptr);
        if (message)
            *message = result.message;
        return result.exitCode;
    }

    // The single quotes make the path one shell word.
    std::string pdfText(const fs::path& pdf) { return captureOutput("pdftotext -layout '" + pdf.string() + "' -"); }
};

TEST_F(Exporter, AllListedPublishersOnePageEach)
{
    writeCongregation();
    std::string out;
    ASSERT_EQ(run("--output all.pdf --all --full-card --today 2024-12-05", &out), 0) << out;
    const fs::path pdf = dir / "all.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Every page object of the file; the hidden publisher is not listed.
    const std::string bytes = readAll(pdf);
    int pages = 0;
    // "/Type /Page" also matches the start of "/Type /Pages", so the 12-character compare leaves
    // the page tree's node out of the count.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    // Four publishers are written and the hidden one is skipped: 3 pages.
    EXPECT_EQ(pages, 3);
    // Nothing but the output is written.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // The data files the writer made plus the PDF; a temporary file left behind would change this
    // list.
    EXPECT_EQ(files, (std::vector<std::string>{"all.pdf", "bkstudy.dat", "remark9.dat", "tdat9.bin"}));

    // The checks above need no external tool; only the text checks are skipped without pdftotext.
    if (!haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = pdfText(pdf);
    for (const char* expected :
         {"Jean Dupont", "Éloïse Émard", "Anne Martin", "ACTIVITÉ DU PROCLAMATEUR", "OCTOBRE", "S-21-F", "11½", "2025"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
}

struct Choice {
    const char* name;
    const char* arguments;
    const char* printed;
};
void PrintTo(const Choice& row, std::ostream* out) { *out << row.name; }

class ChoosingOnePublisher : public Exporter, public ::testing::WithParamInterface<Choice> {};

TEST_P(ChoosingOnePublisher, PrintsThatPublisher)
{
    writeCongregation();
    if (!haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    std::string out;
    ASSERT_EQ(run(std::string("--output one.pdf --today 2024-12-05 ") + GetParam().arguments, &out), 0) << out;
    const std::string text = pdfText(dir / "one.pdf");
    EXPECT_NE(text.find(GetParam().printed), std::string::npos) << text;
}

// 'émA' finds Émard with case and accents ignored; --publisher 2 picks the hidden record, which
// --all leaves out.
const Choice kChoices[] = {
    {"FirstListedByDefault", "", "Jean Dupont"},
    {"ByRecordIndex", "--publisher 4", "Anne Martin"},
    {"ByNameIgnoringCaseAndAccents", "--name 'émA'", "Éloïse Émard"},
    {"ByNameLastNameFirst", "--name mart --last-name-first", "Martin, Anne"},
    {"IndexMayNameAHiddenRecord", "--publisher 2", "Paul Hidden"},
};
INSTANTIATE_TEST_SUITE_P(Exporter, ChoosingOnePublisher, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<Choice>& row) { return std::string(row.param.name); });

struct Failure {
    const char* name;
    const char* arguments;
    int code;
};
void PrintTo(const Failure& row, std::ostream* out) { *out << row.name; }

class FailingExport : public Exporter, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingExport, SaysWhyAndWritesNothing)
{
    writeCongregation();
    std::string out;
    EXPECT_EQ(run(GetParam().arguments, &out), GetParam().code) << out;
    EXPECT_FALSE(out.empty()); // a message says why
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

// Every row must stop before x.pdf exists; NoLeapDayIn2025 shows the day check knows 2025 has no
// 29 February.
const Failure kFailures[] = {
    {"MissingValue", "--output x.pdf --publisher", ExitUsage},
    {"NeitherPdfNorPng", "--output x.txt", ExitUsage},
    {"NoOutput", "--all", ExitUsage},
    {"MonthOutOfRange", "--output x.pdf --months 13", ExitUsage},
    {"MarginTooLarge", "--output x.pdf --left-margin 12.5", ExitUsage},
    {"NoSuchDay", "--output x.pdf --today 2024-02-30", ExitUsage},
    {"NoLeapDayIn2025", "--output x.pdf --today 2025-02-29", ExitUsage},
    {"TwoSelections", "--output x.pdf --all --name A", ExitUsage},
    {"UnknownOption", "--output x.pdf --bogus", ExitUsage},
    {"NoSuchRecord", "--output x.pdf --publisher 99", ExitNoPublisher},
    {"NoSuchName", "--output x.pdf --name Zz", ExitNoPublisher},
    {"UnwritableFolder", "--output no/such/dir/x.pdf", ExitUnwritable},
};
INSTANTIATE_TEST_SUITE_P(Exporter, FailingExport, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& row) { return std::string(row.param.name); });

TEST_F(Exporter, PasswordProtectedData)
{
    writeCongregation("Secret");
    std::ofstream(dir / "right.txt") << "Secret\n";
    std::ofstream(dir / "wrong.txt") << "secret\n";
    std::string out;
    // The tests run without a terminal, so no password can be asked and none is given.
    EXPECT_EQ(run("--output p.pdf", &out), ExitPassword) << out; // no terminal, no file
    EXPECT_FALSE(fs::exists(dir / "p.pdf"));
    // "secret" differs from the password only in case, so the comparison is case-sensitive.
    EXPECT_EQ(run("--output p.pdf --password-file wrong.txt", &out), ExitPassword) << out;
    EXPECT_FALSE(fs::exists(dir / "p.pdf"));
    EXPECT_EQ(out.find("Secret"), std::string::npos); // the password is never shown
    // A missing password file is a password failure, not a usage error.
    EXPECT_EQ(run("--output p.pdf --password-file missing.txt", &out), ExitPassword) << out;
    EXPECT_EQ(run("--output p.pdf --password-file right.txt", &out), ExitOk) << out;
    EXPECT_TRUE(fs::exists(dir / "p.pdf"));
}

// The calibration sheet shows no publisher: it is written from the margins
// given (or the profile's) and the layout, even when the data has a
// password and none is given.
TEST_F(Exporter, CalibrationSheetNeedsNoPublisherNorPassword)
{
    writeCongregation("Secret");
    std::string out;
    ASSERT_EQ(run("--calibration-sheet --output sheet.pdf --top-margin 0.50 --left-margin 0.40 --page Letter", &out),
              ExitOk)
        << out;
    const std::string text = pdfText(dir / "sheet.pdf");
    EXPECT_NE(text.find("ÉTALONNAGE DES FICHES"), std::string::npos) << text;
    EXPECT_NE(text.find("Nom :"), std::string::npos) << "the card's own captions, light";
    EXPECT_EQ(text.find("Dupont"), std::string::npos);
    // Letter is 8.5 by 11 inches, 612 by 792 points at 72 points an inch.
    EXPECT_NE(captureOutput("pdfinfo '" + (dir / "sheet.pdf").string() + "'").find("612 x 792"), std::string::npos);
    // The scale across the month names' rule: its 0 stands 0.40 + 0.70
    // inch from the sheet's edge, as the margins place the card.
    const std::string bbox = captureOutput("pdftotext -bbox '" + (dir / "sheet.pdf").string() + "' -");
    bool zeroThere = false;
    // Each ">0</word>" ends a word "0"; the nearest "<word" before it holds that word's box.
    for (std::size_t at = bbox.find(">0</word>"); at != std::string::npos; at = bbox.find(">0</word>", at + 1)) {
        const std::size_t line = bbox.rfind("<word", at);
        const double xMin = std::stod(bbox.substr(bbox.find("xMin=\"", line) + 6));
        const double xMax = std::stod(bbox.substr(bbox.find("xMax=\"", line) + 6));
        // The expected centre is (0.40 + 0.70) × 72 = 79.2 points from the left edge, within 0.3
        // points.
        zeroThere = zeroThere || std::abs((xMin + xMax) / 2 - (0.40 + 0.70) * 72) < 0.3;
    }
    EXPECT_TRUE(zeroThere) << bbox;
}

TEST_F(Exporter, PngPagesAndProfileSettings)
{
    writeCongregation();
    std::string out;
    ASSERT_EQ(run("--output card.png --all --resolution 150 --page Letter --today 2024-12-05", &out), 0) << out;
    for (int page = 1; page <= 3; ++page) {
        // With --all, card.png becomes card-1.png, card-2.png and so on, one file a page.
        const fs::path png = dir / ("card-" + std::to_string(page) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        const std::string bytes = readAll(png);
        ASSERT_GT(bytes.size(), 24u);
        // The PNG signature starts with one byte then "PNG", so bytes 1 to 3 are checked.
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // Width and height of the image header: Letter at 150 dpi.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16)
                   | (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        // Letter at 150 dpi: 8.5 × 150 = 1275 pixels wide, 11 × 150 = 1650 high.
        EXPECT_EQ(be32(16), 1275);
        EXPECT_EQ(be32(20), 1650);
    }
    // Only three publishers are listed, so no fourth page.
    EXPECT_FALSE(fs::exists(dir / "card-4.png"));
}

struct CoarseResolutionRow {
    const char* name;
    const char* resolution;
};
void PrintTo(const CoarseResolutionRow& row, std::ostream* out) { *out << row.name; }

// 149 is just below the 150 that the next test accepts.
const CoarseResolutionRow kCoarseResolutionRows[] = {
    {"Resolution149", "149"},
    {"Resolution100", "100"},
    {"Resolution72", "72"},
};

class ExporterCoarseResolution : public Exporter, public ::testing::WithParamInterface<CoarseResolutionRow> {};

TEST_P(ExporterCoarseResolution, RefusesResolutionsThatBuryTheTotalsRow)
{
    writeCongregation();
    std::string out;
    EXPECT_EQ(run(std::string("--output x.pdf --resolution ") + GetParam().resolution, &out), ExitUsage) << out;
    EXPECT_NE(out.find("use 150 or more"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Exporter, ExporterCoarseResolution, ::testing::ValuesIn(kCoarseResolutionRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Exporter, AcceptsTheLeastResolutionThatKeepsTheTotalsRow)
{
    writeCongregation();
    std::string out;
    EXPECT_EQ(run("--output x.pdf --resolution 150 --today 2024-12-05", &out), ExitOk) << out;
    EXPECT_TRUE(fs::exists(dir / "x.pdf"));
}

// Without options the exporter prints what the window prints once it is
// open: the full name in use, the totals only where the window offers them.
struct DefaultsCase {
    const char* name;
    const char* arguments;
    const char* printedName;
    int hours; // how often October's 11½ hours appear: the month row, the totals row
};
void PrintTo(const DefaultsCase& row, std::ostream* out) { *out << row.name; }

// --today sets the day the card is printed for; the rows then differ only in the options after it
// and in the name and hour count printed.
const DefaultsCase kDefaultsCases[] = {
    {"NovemberNoTotalsOffered", "--today 2024-12-05", "Jean-Baptiste Dupont", 1},
    {"TotalsAskedFor", "--today 2024-12-05 --totals", "Jean-Baptiste Dupont", 2},
    {"AugustTotalsOffered", "--today 2025-09-05", "Jean-Baptiste Dupont", 2},
    {"PreviousYearTotalsOnly", "--today 2025-12-05 --previous-year", "Jean-Baptiste Dupont", 1},
    {"PreviousYearWithoutTotals", "--today 2025-12-05 --previous-year --no-totals", "Jean-Baptiste Dupont", 0},
    {"NameOfThePublisherFile", "--today 2024-12-05 --short-name", "Jean Dupont", 1},
};

class ExporterDefaults : public Exporter, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(ExporterDefaults, FollowTheWindow)
{
    datawriter::Congregation c;
    auto jean = publisher("Jean", "Dupont", 1);
    // Links the publisher to the extended record that carries the full name; --short-name prints
    // the publisher file's own name instead.
    jean.extendedRecordNumber = 1;
    c.publishers.push_back(jean);
    c.extended.push_back({1, 1, "Jean-Baptiste Dupont", "", ""});
    c.writeTo(dir);
    // Counts every occurrence; each search resumes one byte past the last hit.
    const auto count = [](const std::string& text, const std::string& word) {
        int n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    std::string out;
    ASSERT_EQ(run(std::string("--output d.pdf ") + GetParam().arguments, &out), ExitOk) << out;
    const std::string text = pdfText(dir / "d.pdf");
    EXPECT_NE(text.find(GetParam().printedName), std::string::npos) << text;
    EXPECT_EQ(count(text, "11½"), GetParam().hours) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExporterDefaults, ::testing::ValuesIn(kDefaultsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Password files of every odd kind: read no further than a line can matter,
// never blocking; only the right line opens the data.
struct PasswordFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    int exitCode;
};
void PrintTo(const PasswordFileCase& row, std::ostream* out) { *out << row.name; }

// LineLongerThan256Bytes writes "Secret" and 251 blanks, a 257-byte line, one past 256, which must
// not open the data though it starts with the password.
const PasswordFileCase kPasswordFileCases[] = {
    {"RightWithCrLf", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "Secret\r\nmore\n"; }, ExitOk},
    {"RightWithoutLineEnd", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "Secret"; }, ExitOk},
    {"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, ExitPassword},
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }, ExitPassword},
    {"Directory", [](const fs::path& f) { fs::create_directory(f); }, ExitPassword},
    {"HugeFileWithoutNewline",
     [](const fs::path& f) {
         const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         ASSERT_GE(fd, 0);
         // 200 << 20 is 209715200 bytes, a 200 MiB file of zero bytes with no newline.
         ASSERT_EQ(::ftruncate(fd, 200 << 20), 0);
         ::close(fd);
     },
     ExitPassword},
    {"LineLongerThan256Bytes",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "Secret" << std::string(251, ' ') << "\n"; },
     ExitPassword},
};

class ExporterPasswordFiles : public Exporter, public ::testing::WithParamInterface<PasswordFileCase> {};

TEST_P(ExporterPasswordFiles, OnlyTheRightLineOpensTheData)
{
    writeCongregation("Secret");
    GetParam().make(dir / "pw");
    // A failed ASSERT inside make only returns from that lambda, so the test stops here itself.
    if (HasFatalFailure())
        return;
    std::string out;
    EXPECT_EQ(run("--output p.pdf --password-file pw", &out), GetParam().exitCode) << out;
    // The output exists exactly when the export succeeded.
    EXPECT_EQ(fs::exists(dir / "p.pdf"), GetParam().exitCode == ExitOk);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExporterPasswordFiles, ::testing::ValuesIn(kPasswordFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The PNG pages of --all are written whole or not at all.
std::vector<std::string> regularFiles(const fs::path& folder)
{
    // Only regular files are listed, so a folder such as the card-3.png one below does not count.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    return names;
}

// The real program, placed in `dir` so that the profile it reads is the
// test's, never the one beside the build's programs.
std::string programIn(const fs::path& dir) { return quorvel::testing::programIn(QUORVEL_PRINT_PROGRAM, dir).string(); }

// The real program in `dir`, with a shell prefix such as a ulimit.
int runProgramIn(const fs::path& dir, const std::string& prefix, const std::string& arguments, std::string& out)
{
    int status = -1;
    // Input comes from /dev/null so no password can be typed, and stderr is merged into out.
    out = captureOutput(
        prefix + "cd '" + dir.string() + "' && '" + programIn(dir) + "' " + arguments + " </dev/null 2>&1", &status);
    return status;
}

TEST_F(Exporter, PngPagesAllOrNoneWhenOnePageCannotBeWritten)
{
    writeCongregation();
    fs::create_directory(dir / "out");
    // A folder with the third page's name makes writing that page fail.
    fs::create_directory(dir / "out" / "card-3.png"); // the third page cannot be put there
    std::string out;
    EXPECT_EQ(run("--output out/card.png --all --resolution 150 --today 2024-12-05", &out), ExitUnwritable) << out;
    // No page is left in out: the first two are gone along with the failed third.
    EXPECT_EQ(regularFiles(dir / "out"), std::vector<std::string>{}) << out;
}

TEST_F(Exporter, PngPagesAllOrNoneOnAFullDisk)
{
    writeCongregation();
    std::string out;
    // The size of one page decides the size of the disk: room for one page only.
    ASSERT_EQ(run("--output one.png --resolution 150 --today 2024-12-05", &out), ExitOk) << out;
    const auto page = fs::file_size(dir / "one.png");
    fs::create_directory(dir / "out");
    // Room for one and a half pages, rounded up to whole 4096-byte blocks: a 10000-byte page gives
    // 15000, rounded to 16384.
    const std::string size = "size=" + std::to_string((page * 3 / 2 + 4095) / 4096 * 4096);
    // Mounting needs privilege; without it mounted is false and the ulimit below is used.
    const bool mounted = ::mount("tmpfs", (dir / "out").c_str(), "tmpfs", 0, size.c_str()) == 0;
    // Without a mount, a file-size limit below one page stands in for the full disk.
    const std::string limit
        = mounted ? "" : "ulimit -f " + std::to_string(std::max<std::uintmax_t>(1, page / 2048)) + "; ";
    EXPECT_EQ(runProgramIn(dir, limit, "--output out/card.png --all --resolution 150 --today 2024-12-05", out),
              ExitUnwritable)
        << out;
    EXPECT_EQ(regularFiles(dir / "out"), std::vector<std::string>{}) << out;
    if (mounted)
        ::umount2((dir / "out").c_str(), MNT_DETACH);
}

TEST_F(Exporter, FileSizeLimitFailsTheWriteInsteadOfKillingTheProgram)
{
    writeCongregation();
    std::string whole;
    ASSERT_EQ(run("--output whole.pdf --all --today 2024-12-05", &whole), ExitOk) << whole;
    // A limit below half the file, in the units of any shell's ulimit.
    const auto blocks = std::max<std::uintmax_t>(1, fs::file_size(dir / "whole.pdf") / 2048);
    fs::remove(dir / "whole.pdf");
    std::string out;
    // A run killed by the limit's signal, or one that finishes, returns another status than
    // ExitUnwritable.
    EXPECT_EQ(runProgramIn(dir, "ulimit -f " + std::to_string(blocks) + "; ",
                           "--output cards.pdf --all --today 2024-12-05", out),
              ExitUnwritable)
        << "killed or succeeded: " << out;
    for (const std::string& name : regularFiles(dir))
        EXPECT_EQ(name.find("cards"), std::string::npos) << "left behind: " << name;
}

// The installed program end to end: its working directory is the data
// directory, its messages and exit codes are those of the export.
TEST_F(Exporter, TheProgramPrintsInItsWorkingDirectory)
{
    writeCongregation("Secret");
    std::ofstream(dir / "right.txt") << "Secret\n";
    const std::string program = programIn(dir);
    const auto runProgram = [&](const std::string& arguments, std::string& out) {
        int status = -1;
        out = captureOutput("cd '" + dir.string() + "' && '" + program + "' " + arguments + " </dev/null 2>&1",
                            &status);
        return status;
    };
    std::string out;
    // No password and no terminal: the program must refuse, naming itself at the start of its
    // message.
    EXPECT_EQ(runProgram("--output p.pdf", out), ExitPassword) << out;
    EXPECT_NE(out.find("quorvel-print: "), std::string::npos) << out;
    ASSERT_EQ(runProgram("--output p.pdf --all --password-file right.txt --today 2024-12-05", out), ExitOk) << out;
    // Three listed publishers give three pages.
    EXPECT_NE(out.find("3 pages written"), std::string::npos) << out;
    EXPECT_EQ(readAll(dir / "p.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(runProgram("--bogus", out), ExitUsage);
    EXPECT_NE(out.find("Usage: quorvel-print"), std::string::npos) << out;
    EXPECT_EQ(runProgram("--help", out), ExitOk);
    EXPECT_NE(out.find("Exit codes"), std::string::npos);
}

// Started outside the congregation's folder: the message names the missing
// publisher file and the folder looked in; --data points at the data.
TEST_F(Exporter, OutsideADataFolderSaysWhatIsMissingAndWhere)
{
    const fs::path data = dir / "assemblee";
    const fs::path elsewhere = dir / "ailleurs";
    fs::create_directory(elsewhere);
    {
        datawriter::Congregation c;
        c.publishers.push_back(publisher("Jean", "Dupont", 1));
        fs::create_directory(data);
        c.writeTo(data);
    }
    std::string out;
    // The working folder has no tdat9.bin, so the export stops before writing anything.
    EXPECT_EQ(runProgramIn(elsewhere, "", "--output x.pdf --today 2024-12-05", out), ExitNoPublisher) << out;
    EXPECT_NE(out.find("tdat9.bin"), std::string::npos) << out;
    EXPECT_NE(out.find(elsewhere.string()), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(elsewhere / "x.pdf"));

    EXPECT_EQ(runProgramIn(elsewhere, "", "--data '" + data.string() + "' --output x.pdf --today 2024-12-05", out),
              ExitOk)
        << out;
    EXPECT_EQ(readAll(elsewhere / "x.pdf").substr(0, 5), "%PDF-");
    // The output path is taken from the working folder, not from the data folder.
    EXPECT_FALSE(fs::exists(data / "x.pdf"));

    // --data naming a folder without the publisher file fails the same way, and the message names
    // that folder.
    EXPECT_EQ(runProgramIn(elsewhere, "", "--data '" + elsewhere.string() + "' --output y.pdf", out), ExitNoPublisher)
        << out;
    EXPECT_NE(out.find(elsewhere.string()), std::string::npos) << out;
}

// "--months none" prints the card the window prints just after it opens:
// no month row at all.
TEST_F(Exporter, MonthsNonePrintsNoMonth)
{
    writeCongregation();
    std::string out;
    ASSERT_EQ(run("--output all.pdf --today 2024-12-05", &out), ExitOk) << out;
    ASSERT_EQ(run("--output none.pdf --today 2024-12-05 --months none", &out), ExitOk) << out;
    const std::string every = pdfText(dir / "all.pdf");
    const std::string none = pdfText(dir / "none.pdf");
    // Neither the header nor anything else on the card without months contains "14".
    EXPECT_NE(every.find("14"), std::string::npos) << every; // October's figure
    EXPECT_EQ(none.find("14"), std::string::npos) << none;
    EXPECT_NE(none.find("Dupont"), std::string::npos) << none; // the header is there
}

} // namespace
} // namespace quorvel::exporter
