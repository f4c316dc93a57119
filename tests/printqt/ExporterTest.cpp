/*
 * Runs the built quorvel-print program as a child process against a congregation that datawriter
 * writes into a fresh temporary folder, then checks what it produces. It checks exit codes and the
 * messages beside them, the files it leaves behind, and the text of its PDFs as pdftotext reads
 * it. It also checks the width and height headers of its PNG pages. The Exporter fixture writes
 * the data and runs each command from the data folder, so relative output and password paths
 * resolve there. Other tests check that a password file of any kind is read without blocking, and
 * that a failed write leaves no partial output.
 */
#include "TempDir.h"

#include "CongregationWriter.h"
#include "data/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// quorvel-print is built into the same folder as this test program.
fs::path exporterPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "quorvel-print"; }

// Builds one publisher with a fixed address, dates and flags, plus figures and hours for one
// month; the PDF tests look for "11½" as those hours.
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

class Exporter : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(fs::exists(exporterPath())) << "build the quorvel-print target first";
    }

    // Four publishers: the second is hidden, and the third's names are stored as CP1252 bytes, so
    // the exporter must decode that code page for "Éloïse Émard" to appear. An ASSERT failure here
    // returns only from this helper.
    void writeCongregation(std::optional<std::string> password = std::nullopt)
    {
        datawriter::Congregation c;
        c.password = std::move(password);
        c.publishers.push_back(publisher("Jean", "Dupont", 1));
        c.publishers.push_back(publisher("Paul", "Hidden", 2));
        c.publishers.back().hidden = true;
        auto eloise = publisher("Éloïse", "Émard", 3);
        std::string first, last;
        ASSERT_TRUE(encodeText("Éloïse", "CP1252", first));
        ASSERT_TRUE(encodeText("Émard", "CP1252", last));
        eloise.firstName = first;
        eloise.lastName = last;
        c.publishers.push_back(eloise);
        c.publishers.push_back(publisher("Anne", "Martin", 4));
        c.writeTo(dir);
    }

    // Runs the exporter in the data directory; returns its exit code.
    int run(const std::string& arguments, std::string* output = nullptr)
    {
        int status = -1;
        // cd into the data folder makes relative paths resolve there. Reading stdin from /dev/null
        // leaves no terminal to ask for a password. Merging stderr puts messages in the captured
        // output. The arguments go in unquoted so cases can pass shell-quoted words.
        const std::string out = test::captureOutput("cd '" + dir.string() + "' && '" + exporterPath().string() +
                                                        "' " + arguments + " </dev/null 2>&1",
                                                    &status);
        if (output)
            *output = out;
        return status;
    }

    std::string pdfText(const fs::path& pdf)
    {
        // The "-" argument makes pdftotext write the text to standard output; -layout keeps words
        // of one row together, so "Jean Dupont" can be found as one string.
        return test::captureOutput("pdftotext -layout '" + pdf.string() + "' -");
    }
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
    // "/Type /Page" is also the start of "/Type /Pages", the page tree node; comparing 12
    // characters leaves that node out and counts only page objects.
    int pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    EXPECT_EQ(pages, 3);
    // Nothing but the output is written.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files.push_back(entry.path().filename().string());
    // directory_iterator gives no order, so the names are sorted before the comparison; the list
    // allows only the three data files plus the output.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"all.pdf", "bkstudy.dat", "remark9.dat", "tdat9.bin"}));

    // The skip comes after the byte and folder checks, so those run even where pdftotext is
    // missing.
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = pdfText(pdf);
    for (const char* expected : {"Jean Dupont", "Éloïse Émard", "Anne Martin", "ACTIVITÉ DU PROCLAMATEUR",
                                 "OCTOBRE", "S-21-F", "11½", "2025"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
}

TEST_F(Exporter, ChoosingOnePublisher)
{
    writeCongregation();
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char* arguments;
        const char* name;
    };
    const Case cases[] = {
        {"", "Jean Dupont"},                       // the first listed publisher
        {"--publisher 4", "Anne Martin"},
        {"--name 'émA'", "Éloïse Émard"},          // case ignored, accents too
        {"--name mart --last-name-first", "Martin, Anne"},
        {"--publisher 2", "Paul Hidden"},          // an index may name a hidden record
    };
    // Every case writes to the same one.pdf, so each pdftotext reads the file that this run just
    // wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string out;
        ASSERT_EQ(run(std::string("--output one.pdf --today 2024-12-05 ") + c.arguments, &out), 0) << out;
        const std::string text = pdfText(dir / "one.pdf");
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
    }
}

TEST_F(Exporter, ExitCodesAndNoOutputOnFailure)
{
    writeCongregation();
    struct Case {
        const char* arguments;
        int code;
    };
    // The expected codes: 2 for bad or conflicting arguments, 3 when no publisher matches, 4 when
    // the output cannot be written.
    const Case cases[] = {
        {"--output x.pdf --publisher", 2},
        {"--output x.txt", 2},
        {"--all", 2},
        {"--output x.pdf --months 13", 2},
        {"--output x.pdf --left-margin 12.5", 2},
        {"--output x.pdf --today 2024-02-30", 2},
        {"--output x.pdf --all --name A", 2},
        {"--output x.pdf --bogus", 2},
        {"--output x.pdf --publisher 99", 3},
        {"--output x.pdf --name Zz", 3},
        {"--output no/such/dir/x.pdf", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string out;
        EXPECT_EQ(run(c.arguments, &out), c.code) << out;
        EXPECT_FALSE(out.empty()); // a message says why
        // No case may leave an x.pdf behind, not even when the failure comes after the arguments
        // were accepted.
        EXPECT_FALSE(fs::exists(dir / "x.pdf"));
    }
    std::string help;
    EXPECT_EQ(run("--help", &help), 0);
    EXPECT_NE(help.find("Exit codes"), std::string::npos);
}

TEST_F(Exporter, RefusesResolutionsThatBuryTheTotalsRow)
{
    writeCongregation();
    // Every resolution below 150 must be refused with exit code 2 and the advice in the message;
    // 150 itself succeeds.
    for (const char* coarse : {"149", "100", "72"}) {
        SCOPED_TRACE(coarse);
        std::string out;
        EXPECT_EQ(run(std::string("--output x.pdf --resolution ") + coarse, &out), 2) << out;
        EXPECT_NE(out.find("use 150 or more"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(dir / "x.pdf"));
    }
    std::string out;
    EXPECT_EQ(run("--output x.pdf --resolution 150 --today 2024-12-05", &out), 0) << out;
    EXPECT_TRUE(fs::exists(dir / "x.pdf"));
}

// Without options the exporter prints what the window prints once it is
// open: the full name in use, the totals only where the window offers them.
TEST_F(Exporter, DefaultsFollowTheWindow)
{
    datawriter::Congregation c;
    auto jean = publisher("Jean", "Dupont", 1);
    // Linking the publisher to an extended record gives the longer name "Jean-Baptiste Dupont",
    // which the cases expect unless --short-name asks for the publisher file's name.
    jean.extendedRecordNumber = 1;
    c.publishers.push_back(jean);
    c.extended.push_back({1, 1, "Jean-Baptiste Dupont", "", ""});
    c.writeTo(dir);
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    // Counts every occurrence; each search restarts one character past the last hit, so
    // overlapping matches count too.
    const auto count = [](const std::string& text, const std::string& word) {
        int n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    struct Case {
        const char* name;
        const char* arguments;
        const char* printedName;
        int hours; // how often October's 11½ hours appear: the month row, the totals row
    };
    const Case cases[] = {
        {"November: no totals offered", "--today 2024-12-05", "Jean-Baptiste Dupont", 1},
        {"totals asked for", "--today 2024-12-05 --totals", "Jean-Baptiste Dupont", 2},
        {"August: totals offered", "--today 2025-09-05", "Jean-Baptiste Dupont", 2},
        {"previous year: totals only", "--today 2025-12-05 --previous-year", "Jean-Baptiste Dupont", 1},
        {"previous year without totals", "--today 2025-12-05 --previous-year --no-totals", "Jean-Baptiste Dupont", 0},
        {"the name of the publisher file", "--today 2024-12-05 --short-name", "Jean Dupont", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        ASSERT_EQ(run(std::string("--output d.pdf ") + c.arguments, &out), 0) << out;
        const std::string text = pdfText(dir / "d.pdf");
        EXPECT_NE(text.find(c.printedName), std::string::npos) << text;
        // One occurrence means only the month row shows the hours, two means the totals row as
        // well, and zero means neither.
        EXPECT_EQ(count(text, "11½"), c.hours) << text;
    }
}

TEST_F(Exporter, PasswordProtectedData)
{
    writeCongregation("Secret");
    // The wrong file differs only in case, so a match that ignored case would let it through.
    std::ofstream(dir / "right.txt") << "Secret\n";
    std::ofstream(dir / "wrong.txt") << "secret\n";
    std::string out;
    // Exit code 5 is the password failure: with no file and stdin on /dev/null there is nowhere to
    // read a password from.
    EXPECT_EQ(run("--output p.pdf", &out), 5) << out; // no terminal, no file
    EXPECT_FALSE(fs::exists(dir / "p.pdf"));
    EXPECT_EQ(run("--output p.pdf --password-file wrong.txt", &out), 5) << out;
    EXPECT_FALSE(fs::exists(dir / "p.pdf"));
    // Checked on the wrong-file run's output: even a near miss must not echo the stored password.
    EXPECT_EQ(out.find("Secret"), std::string::npos); // the password is never shown
    EXPECT_EQ(run("--output p.pdf --password-file missing.txt", &out), 5) << out;
    EXPECT_EQ(run("--output p.pdf --password-file right.txt", &out), 0) << out;
    EXPECT_TRUE(fs::exists(dir / "p.pdf"));
}

TEST_F(Exporter, PngPagesAndProfileSettings)
{
    writeCongregation();
    std::string out;
    ASSERT_EQ(run("--output card.png --all --resolution 150 --page Letter --today 2024-12-05", &out), 0) << out;
    // With --all, the pages take the base name with -1, -2 and so on appended, one for each of the
    // three listed publishers.
    for (int page = 1; page <= 3; ++page) {
        const fs::path png = dir / ("card-" + std::to_string(page) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        const std::string bytes = readAll(png);
        ASSERT_GT(bytes.size(), 24u);
        // Bytes 1 to 3 of the PNG signature spell "PNG".
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // Width and height of the image header: Letter at 150 dpi.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        // Letter is 8.5 by 11 inches: 8.5 × 150 = 1275 and 11 × 150 = 1650 pixels.
        EXPECT_EQ(be32(16), 1275);
        EXPECT_EQ(be32(20), 1650);
    }
    EXPECT_FALSE(fs::exists(dir / "card-4.png"));
}


// Password files of every odd kind: read no further than a line can matter,
// never blocking; only the right line opens the data.
struct PasswordFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    int exitCode;
};

// CRLF and a missing line end still give the right password. /dev/zero never ends, and a fifo with
// no writer would block on open. The sparse 200 MiB file has no newline at all. "Secret" plus 251
// spaces makes a 257-byte line, one more than 256.
const PasswordFileCase passwordFileCases[] = {
    {"RightWithCrLf", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "Secret\r\nmore\n"; }, 0},
    {"RightWithoutLineEnd", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "Secret"; }, 0},
    {"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, 5},
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }, 5},
    {"Directory", [](const fs::path& f) { fs::create_directory(f); }, 5},
    {"HugeFileWithoutNewline",
     [](const fs::path& f) {
         const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         ASSERT_GE(fd, 0);
         // ftruncate grows the file to 200 << 20 = 209,715,200 bytes without writing them.
         ASSERT_EQ(::ftruncate(fd, 200 << 20), 0);
         ::close(fd);
     },
     5},
    {"LineLongerThan256Bytes",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "Secret" << std::string(251, ' ') << "\n"; }, 5},
};

class ExporterPasswordFiles : public Exporter, public ::testing::WithParamInterface<PasswordFileCase> {};

TEST_P(ExporterPasswordFiles, OnlyTheRightLineOpensTheData)
{
    writeCongregation("Secret");
    GetParam().make(dir / "pw");
    // An ASSERT inside make returns only from the lambda, so the test checks for it here and stops
    // before running the exporter.
    if (HasFatalFailure())
        return;
    std::string out;
    EXPECT_EQ(run("--output p.pdf --password-file pw", &out), GetParam().exitCode) << out;
    // The PDF must exist exactly when the expected exit code is 0.
    EXPECT_EQ(fs::exists(dir / "p.pdf"), GetParam().exitCode == 0);
}

// Each case is named after its row, so failures show the kind of file rather than an index.
INSTANTIATE_TEST_SUITE_P(Cases, ExporterPasswordFiles, ::testing::ValuesIn(passwordFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The PNG pages of --all are written whole or not at all.
std::vector<std::string> pngFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(Exporter, PngPagesAllOrNoneWhenOnePageCannotBeWritten)
{
    writeCongregation();
    fs::create_directory(dir / "out");
    // A directory at the third page's path makes that write fail. The first two pages must then be
    // removed too, and the exit code is 4.
    fs::create_directory(dir / "out" / "card-3.png"); // the third page cannot be put there
    std::string out;
    EXPECT_EQ(run("--output out/card.png --all --resolution 150 --today 2024-12-05", &out), 4) << out;
    EXPECT_EQ(pngFiles(dir / "out"), std::vector<std::string>{}) << out;
}

TEST_F(Exporter, PngPagesAllOrNoneOnAFullDisk)
{
    writeCongregation();
    std::string out;
    // The size of one page decides the size of the disk: room for one page only.
    ASSERT_EQ(run("--output one.png --resolution 150 --today 2024-12-05", &out), 0) << out;
    const auto page = fs::file_size(dir / "one.png");
    fs::create_directory(dir / "out");
    // The tmpfs gets 1.5 pages rounded up to whole 4096-byte blocks. A 100000-byte page gives
    // (150000 + 4095) / 4096 = 37 blocks, 151552 bytes, room for one page but not two.
    const std::string size = "size=" + std::to_string((page * 3 / 2 + 4095) / 4096 * 4096);
    // Mounting needs privileges; when it fails, the test falls back to the file-size limit.
    const bool mounted = ::mount("tmpfs", (dir / "out").c_str(), "tmpfs", 0, size.c_str()) == 0;
    // Without a mount, a file-size limit below one page stands in for the full disk.
    const std::string limit =
        mounted ? "" : "ulimit -f " + std::to_string(std::max<std::uintmax_t>(1, page / 2048)) + "; ";
    int status = -1;
    out = test::captureOutput(limit + "cd '" + dir.string() + "' && '" + exporterPath().string() +
                                  "' --output out/card.png --all --resolution 150 --today 2024-12-05 </dev/null 2>&1",
                              &status);
    EXPECT_EQ(status, 4) << out;
    EXPECT_EQ(pngFiles(dir / "out"), std::vector<std::string>{}) << out;
    if (mounted)
        ::umount2((dir / "out").c_str(), MNT_DETACH);
}

TEST_F(Exporter, FileSizeLimitFailsTheWriteInsteadOfKillingTheProgram)
{
    writeCongregation();
    std::string whole;
    ASSERT_EQ(run("--output whole.pdf --all --today 2024-12-05", &whole), 0) << whole;
    // A limit below half the file, in the units of any shell's ulimit.
    const auto blocks = std::max<std::uintmax_t>(1, fs::file_size(dir / "whole.pdf") / 2048);
    const std::string limit = "ulimit -f " + std::to_string(blocks) + "; ";
    fs::remove(dir / "whole.pdf");
    int status = -1;
    const std::string out = test::captureOutput(limit + "cd '" + dir.string() + "' && '" +
                                                    exporterPath().string() +
                                                    "' --output cards.pdf --all --today 2024-12-05 </dev/null 2>&1",
                                                &status);
    // Exit code 4 shows the program saw the failed write and reported it, instead of dying from
    // the size-limit signal or claiming success.
    EXPECT_EQ(status, 4) << "killed or succeeded: " << out;
    // No regular file with "cards" in its name may remain, partial or temporary.
    for (const std::string& name : pngFiles(dir))
        EXPECT_EQ(name.find("cards"), std::string::npos) << "left behind: " << name;
}

} // namespace
} // namespace quorvel
