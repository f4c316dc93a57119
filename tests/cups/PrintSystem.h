// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real printing system for the printing tests: the CUPS daemon (started
// here when it is not running, and then stopped again) and cups-pdf queues
// of the tests' own, added and removed around each test. The machine's own
// queues and settings are never touched.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quorvel::cupstest {

// Runs a shell command with the C locale; returns its standard output and
// error, and its exit status through `status`.
std::string shell(const std::string& command, int* status = nullptr);

// Starts cupsd for the test program when none is running and stops that
// one (and only that one) at the end.
class PrintDaemon : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static bool running();
    // Why the daemon could not be had, empty when it is running.
    static const std::string& problem();

private:
    pid_t m_started = 0;
};

// One paper size of a test queue's PPD, in points, with its unprintable
// band on each side.
struct Paper {
    const char* name; // PPD keyword, e.g. "A4"
    int width;
    int height;
};

// The unprintable band a queue reports on each side of its papers, in
// points; a laser printer's is the same all round, a misaligned one's not.
struct Band {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A cups-pdf queue named quorvel-test-<kind>-<pid>, whose PDFs land in a
// folder of its own. Removed, with its jobs and its cups-pdf settings, when
// the object goes, whatever the test's outcome.
class TestQueue {
public:
    TestQueue(const std::string& kind, const std::vector<Paper>& papers, int margin);
    TestQueue(const std::string& kind, const std::vector<Paper>& papers, const Band& band);
    ~TestQueue();
    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    bool ready() const { return m_ready; }
    const std::string& name() const { return m_name; }
    const std::string& problem() const { return m_problem; }
    // Waits until the queue has finished every job and written a PDF;
    // returns the PDF, or an empty path after `timeout` (with the reason in
    // `why`).
    std::filesystem::path waitForPdf(std::chrono::seconds timeout, std::string& why) const;
    // The document of the queue's last finished job as the program sent it
    // (the daemon keeps job files a day unless told otherwise; the PDF
    // cups-pdf writes has lost its text on the way through PostScript).
    // Empty when the daemon did not keep it.
    std::filesystem::path lastJobDocument() const;

private:
    std::string m_name;
    std::filesystem::path m_folder;   // PPD and output, beside the test program
    std::filesystem::path m_settings; // cups-pdf's settings for this queue
    bool m_ready = false;
    std::string m_problem;
};

// The machine's queues, as the printing system lists them (our own
// included while they exist).
std::vector<std::string> queueNames();

// The first page of a PDF rendered in grey at 72 dpi: one pixel per point.
struct PageImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // row by row, 0 black, 255 white
    bool ink(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[static_cast<std::size_t>(y) * width + x] < 128;
    }
};
PageImage renderPage(const std::filesystem::path& pdf, const std::filesystem::path& work);

// The move, in whole points on both axes from `from` to `to` within
// [lo, hi], that puts most of `from`'s ink onto `to`'s ink; `share` gets the
// part of `from`'s ink that lands on ink there.
struct Shift {
    int dx = 0, dy = 0;
    double share = 0;
};
Shift bestShift(const PageImage& from, const PageImage& to, int lo, int hi);
// The part of `from`'s ink that lands on ink of `to` after a given move.
double inkShare(const PageImage& from, const PageImage& to, int dx, int dy);

} // namespace quorvel::cupstest
