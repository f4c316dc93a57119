// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintSystem.h"

#include <algorithm>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorvel::cupstest {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Stays empty unless PrintDaemon::SetUp fails to get a scheduler answering; problem() returns it,
// and TestQueue copies it into its own problem text.
std::string daemonProblem;

// Wraps text in single quotes for the shell, and turns each embedded quote into '\'' (close,
// escaped quote, reopen). For example, it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The folder of the test program: the build tree, which a daemon started
// by the service manager sees too (unlike a private /tmp).
fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Builds a PostScript printer description. The first paper is the default for PageSize,
// PageRegion, ImageableArea and PaperDimension, so papers must not be empty. The band gives the
// hardware margins and each paper's printable area.
std::string ppdText(const std::vector<Paper>& papers, const Band& band)
{
    std::ostringstream ppd;
    ppd << "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"QUORVEL.PPD\"\n"
           "*Manufacturer: \"Quorvel\"\n"
           "*Product: \"(Quorvel test printer)\"\n"
           "*ModelName: \"Quorvel test printer\"\n"
           "*ShortNickName: \"Quorvel test printer\"\n"
           "*NickName: \"Quorvel test printer\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n"
           "*ColorDevice: False\n"
           "*DefaultColorSpace: Gray\n"
           "*FileSystem: False\n"
           "*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n"
           "*TTRasterizer: Type42\n";
    // left, bottom, right, top
    ppd << "*HWMargins: " << band.left << ' ' << band.bottom << ' ' << band.right << ' ' << band.top << '\n';
    const char* first = papers.front().name;
    // Both groups get the same choices, so a job asking for either keyword gets the same
    // setpagedevice size.
    for (const char* group : {"PageSize", "PageRegion"}) {
        ppd << "*OpenUI *" << group << ": PickOne\n*OrderDependency: 100 AnySetup *" << group << "\n*Default" << group
            << ": " << first << '\n';
        for (const Paper& p : papers)
            ppd << '*' << group << ' ' << p.name << ": \"<</PageSize[" << p.width << ' ' << p.height
                << "]/ImagingBBox null>>setpagedevice\"\n";
        ppd << "*CloseUI: *" << group << '\n';
    }
    ppd << "*DefaultImageableArea: " << first << '\n';
    // Printable areas run left, bottom, right, top from the sheet's lower left corner, so the
    // right and top bands are subtracted from the paper's size. With A4 595×842 and an 18-point
    // band on every side, this gives "18 18 577 824".
    for (const Paper& p : papers)
        ppd << "*ImageableArea " << p.name << ": \"" << band.left << ' ' << band.bottom << ' ' << p.width - band.right
            << ' ' << p.height - band.top << "\"\n";
    ppd << "*DefaultPaperDimension: " << first << '\n';
    for (const Paper& p : papers)
        ppd << "*PaperDimension " << p.name << ": \"" << p.width << ' ' << p.height << "\"\n";
    return ppd.str();
}

} // namespace

// Forces the C locale so the tools' messages match the English searches made by the callers, and
// merges stderr into the returned text. If status is not null, it receives the exit code, or -1
// when popen fails or the command did not exit normally.
std::string shell(const std::string& command, int* status)
{
    std::string out;
    if (FILE* pipe = popen(("LC_ALL=C " + command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        const int rc = pclose(pipe);
        if (status)
            *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    } else if (status) {
        *status = -1;
    }
    return out;
}

// Relies on the C locale from shell for the exact phrase.
bool PrintDaemon::running() { return shell("lpstat -r").find("scheduler is running") != std::string::npos; }

const std::string& PrintDaemon::problem() { return daemonProblem; }

// Does nothing if a scheduler already answers, and then TearDown stops nothing. Otherwise it
// starts cupsd in the foreground (-f), so the forked pid is the daemon itself. It then polls every
// 100 ms for up to 20 s.
void PrintDaemon::SetUp()
{
    if (running())
        return;
    const char* cupsd = "/usr/sbin/cupsd";
    if (access(cupsd, X_OK) != 0) {
        daemonProblem = "cupsd is not installed (Debian package cups)";
        return;
    }
    const pid_t child = fork();
    // In the child, standard streams go to /dev/null. If exec fails, the child exits with 127,
    // which the parent's loop reports as an immediate stop.
    if (child == 0) {
        // The daemon goes with the test program, even when that is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(cupsd, "cupsd", "-f", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        daemonProblem = "cannot start cupsd";
        return;
    }
    m_started = child;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A child that already exited means the daemon gave up, for instance without the rights it
        // needs. m_started is cleared so TearDown does not signal a reaped pid.
        if (waitpid(child, &status, WNOHANG) == child) {
            m_started = 0;
            daemonProblem = "cupsd stopped at once (is this run as root?)";
            return;
        }
        if (running())
            return;
        std::this_thread::sleep_for(100ms);
    }
    daemonProblem = "cupsd did not answer within 20 seconds";
}

// Stops only a daemon that SetUp started. It asks with SIGTERM and waits up to 100 × 50 ms = 5 s,
// then sends SIGKILL and waits blocking so no zombie is left.
void PrintDaemon::TearDown()
{
    if (m_started <= 0)
        return;
    kill(m_started, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_started, nullptr, WNOHANG) == m_started) {
            m_started = 0;
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(m_started, SIGKILL);
    waitpid(m_started, nullptr, 0);
    m_started = 0;
}

// Applies one margin to all four sides: 18 becomes Band{18, 18, 18, 18}.
TestQueue::TestQueue(const std::string& kind, const std::vector<Paper>& papers, int margin)
    : TestQueue(kind, papers,
                Band{static_cast<double>(margin), static_cast<double>(margin), static_cast<double>(margin),
                     static_cast<double>(margin)})
{
}

// The pid in the name keeps queues of concurrent test programs apart: kind "a6" under pid 4242
// gives quorvel-test-a6-4242. Any failed step sets m_problem and leaves m_ready false.
TestQueue::TestQueue(const std::string& kind, const std::vector<Paper>& papers, const Band& band)
    : m_name("quorvel-test-" + kind + "-" + std::to_string(getpid()))
{
    if (!PrintDaemon::running()) {
        m_problem = "no print daemon: " + PrintDaemon::problem();
        return;
    }
    if (access("/usr/lib/cups/backend/cups-pdf", F_OK) != 0) {
        m_problem = "the cups-pdf backend is not installed (Debian package printer-driver-cups-pdf)";
        return;
    }
    // Removing the folder first keeps a PDF left from an earlier run under the same name from
    // being taken for this job's output.
    m_folder = programFolder() / ("cups-" + m_name);
    std::error_code ec;
    fs::remove_all(m_folder, ec);
    fs::create_directories(m_folder / "out", ec);
    std::ofstream(m_folder / "test.ppd") << ppdText(papers, band);
    // cups-pdf reads the settings of a queue whose device is cups-pdf:/NAME
    // from cups-pdf-NAME.conf.
    m_settings = fs::path("/etc/cups") / ("cups-pdf-" + m_name + ".conf");
    {
        // cups-pdf reads this file to learn where to write. Writing under /etc/cups needs the
        // rights to do so, and a failure stops here with the path in m_problem.
        std::ofstream settings(m_settings);
        settings << "Out " << (m_folder / "out").string() << "\n";
        if (!settings) {
            m_problem = "cannot write " + m_settings.string();
            return;
        }
    }
    int status = 0;
    // -E enables the queue and makes it accept jobs. The device URI ties it to the settings file
    // written above. m_name goes unquoted, since it is built only from kind and the pid.
    const std::string out = shell("lpadmin -p " + m_name + " -E -v cups-pdf:/" + m_name + " -P "
                                      + quoted((m_folder / "test.ppd").string()),
                                  &status);
    if (status != 0) {
        m_problem = "lpadmin could not add the queue: " + out;
        return;
    }
    m_ready = true;
}

// Also removes the settings file and folder of a queue that never became ready, as far as they
// were created.
TestQueue::~TestQueue()
{
    // Removing the queue cancels whatever it still holds.
    if (m_ready)
        shell("lpadmin -x " + m_name);
    std::error_code ec;
    if (!m_settings.empty())
        fs::remove(m_settings, ec);
    if (!m_folder.empty())
        fs::remove_all(m_folder, ec);
}

// A PDF counts only once lpstat lists no pending job for the queue. Among several PDFs, whichever
// the directory listing yields first is returned. On timeout it returns an empty path, and why
// gets the queue's jobs and the last 20 lines of the scheduler log. On success why is left as it
// was.
fs::path TestQueue::waitForPdf(std::chrono::seconds timeout, std::string& why) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const bool pending = !shell("lpstat -o " + m_name).empty();
        if (!pending) {
            std::error_code ec;
            // With no out folder, ec is set and the loop finds nothing, so it simply keeps polling
            // until the deadline.
            for (const auto& entry : fs::directory_iterator(m_folder / "out", ec))
                if (entry.path().extension() == ".pdf")
                    return entry.path();
        }
        std::this_thread::sleep_for(100ms);
    }
    why = "no PDF from " + m_name + " within " + std::to_string(timeout.count()) + " s; jobs:\n"
          + shell("lpstat -W all -o " + m_name) + "\nlog:\n" + shell("tail -n 20 /var/log/cups/error_log");
    return {};
}

// Takes the highest numeric job id among the queue's completed jobs and maps it to its spooled
// document. Job 37 gives /var/spool/cups/d00037-001. It returns an empty path when there is no
// such job or the file is no longer kept.
fs::path TestQueue::lastJobDocument() const
{
    // "NAME-ID user size date" per finished job, oldest first.
    std::istringstream lines(shell("lpstat -W completed -o " + m_name));
    int last = -1;
    const std::string prefix = m_name + "-";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        // The id lies between the prefix and the first space: "quorvel-test-list-4242-37 user …"
        // gives "37". Ids with non-digits are skipped.
        const std::string id = line.substr(prefix.size(), line.find(' ') - prefix.size());
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
            last = std::max(last, std::stoi(id));
    }
    if (last < 0)
        return {};
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", last);
    const fs::path document = fs::path("/var/spool/cups") / name;
    std::error_code ec;
    return fs::exists(document, ec) ? document : fs::path();
}

std::vector<std::string> queueNames()
{
    std::vector<std::string> names;
    // Lines carrying "lpstat:" are the tool's error messages, such as an unreachable server, so
    // that case yields an empty list rather than bogus names.
    std::istringstream lines(shell("lpstat -e"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find("lpstat:") == std::string::npos)
            names.push_back(line);
    return names;
}

// Renders only page 1, in gray at 72 dpi, so one pixel is one PDF point and A4 comes out 595×842.
// The output is named after the PDF's stem, so two PDFs with the same stem in the same work folder
// overwrite each other's picture.
PageImage renderPage(const fs::path& pdf, const fs::path& work)
{
    PageImage page;
    const fs::path prefix = work / (pdf.stem().string() + "-render");
    shell("pdftoppm -gray -r 72 -f 1 -l 1 -singlefile " + quoted(pdf.string()) + " " + quoted(prefix.string()));
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    // Skips the single whitespace byte between the header's maximum value and the raw pixels.
    in.get();
    // Anything but an 8-bit binary gray map returns an empty page.
    if (!in || magic != "P5" || page.width <= 0 || page.height <= 0 || maxValue != 255)
        return {};
    page.pixels.resize(static_cast<std::size_t>(page.width) * page.height);
    in.read(reinterpret_cast<char*>(page.pixels.data()), static_cast<std::streamsize>(page.pixels.size()));
    if (!in)
        return {};
    return page;
}

// The share of from's ink pixels that land on ink in to when moved by (dx, dy). A page without ink
// gives 0.
double inkShare(const PageImage& from, const PageImage& to, int dx, int dy)
{
    long total = 0, landed = 0;
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            if (from.ink(x, y)) {
                ++total;
                landed += to.ink(x + dx, y + dy) ? 1 : 0;
            }
    return total == 0 ? 0.0 : static_cast<double>(landed) / static_cast<double>(total);
}

Shift bestShift(const PageImage& from, const PageImage& to, int lo, int hi)
{
    // The ink of `from` once, then every move against it.
    std::vector<std::pair<int, int>> ink;
    // Listing the ink once lets each move visit only ink pixels instead of the whole page.
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            if (from.ink(x, y))
                ink.emplace_back(x, y);
    Shift best;
    if (ink.empty())
        return best;
    long bestLanded = -1;
    // Tries every move in [lo, hi] on both axes; -6..30 gives 37 × 37 = 1369 moves. The strict
    // comparison keeps the first best move, scanning dy and then dx.
    for (int dy = lo; dy <= hi; ++dy)
        for (int dx = lo; dx <= hi; ++dx) {
            long landed = 0;
            for (const auto& [x, y] : ink)
                landed += to.ink(x + dx, y + dy) ? 1 : 0;
            if (landed > bestLanded) {
                bestLanded = landed;
                best = {dx, dy, static_cast<double>(landed) / static_cast<double>(ink.size())};
            }
        }
    return best;
}

} // namespace quorvel::cupstest
