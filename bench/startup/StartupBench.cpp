// SPDX-License-Identifier: GPL-3.0-or-later
// From starting the program to the first pixels of its window on the X
// server, against an empty QDialog of the same size started the same way.
// The first pixels are the first damage the X server reports on a new
// top-level window (Qt windows have no background, so the server paints
// nothing of its own there). Needs DISPLAY: run under Xvfb.
#include "DemoCongregation.h"
#include "Floor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path besideMe(const char* name) { return fs::read_symlink("/proc/self/exe").parent_path() / name; }

int ignoreErrors(Display*, XErrorEvent*) { return 0; } // windows of an ended program

class XServer {
public:
    XServer()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error)) {
            XCloseDisplay(m_display);
            m_display = nullptr;
            return;
        }
        XSetErrorHandler(ignoreErrors);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, True);
    }
    ~XServer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }

    struct Run {
        double seconds = -1; // -1: no window painted in time
        int width = 0, height = 0;
    };

    // Starts the program in `folder` and waits for its first painted window.
    Run firstPaint(const std::vector<std::string>& command, const fs::path& folder)
    {
        XSync(m_display, True); // nothing left over from the run before
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);

        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (::chdir(folder.c_str()) != 0)
                _exit(127);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        Run run;
        std::vector<Damage> damages;
        const auto deadline = start + std::chrono::seconds(20);
        while (run.seconds < 0 && std::chrono::steady_clock::now() < deadline) {
            if (!XPending(m_display)) {
                pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
                ::poll(&fd, 1, 50);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify) {
                damages.push_back(XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportNonEmpty));
                XFlush(m_display);
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(m_display, damage.drawable, &attributes)) {
                    run.width = attributes.width;
                    run.height = attributes.height;
                }
            }
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (Damage d : damages)
            XDamageDestroy(m_display, d);
        XSync(m_display, True);
        return run;
    }

private:
    Display* m_display = nullptr;
    int m_damageEvent = 0;
};

// The 909-publisher congregation for the life of the run.
struct Congregation {
    fs::path dir;
    Congregation()
    {
        dir = fs::temp_directory_path() / ("quorvel-startup-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        quorvel::datawriter::DemoOptions options;
        options.year = 2026;
        options.month = 3;
        options.large = true;
        quorvel::datawriter::makeDemoCongregation(options).writeTo(dir);
    }
    ~Congregation() { fs::remove_all(dir); }
};

void BM_ColdStartToFirstPaint(benchmark::State& state)
{
    XServer x;
    if (!x.ok()) {
        state.SkipWithError("no X server with the DAMAGE extension: run under Xvfb");
        return;
    }
    Congregation congregation;
    const std::vector<std::string> program{besideMe("quorvel").string()};
    // The window's size, from a first start, for the empty dialog.
    const XServer::Run probe = x.firstPaint(program, congregation.dir);
    if (probe.seconds < 0) {
        state.SkipWithError("the program painted no window");
        return;
    }
    const std::vector<std::string> empty{besideMe("quorvel_bench_empty_dialog").string(), std::to_string(probe.width),
                                         std::to_string(probe.height)};
    bool failed = false;
    const auto start = [&](const std::vector<std::string>& command) {
        const double seconds = x.firstPaint(command, congregation.dir).seconds;
        failed = failed || seconds < 0;
        return seconds;
    };
    quorvel::bench::measureAgainstFloorTimed(
        state, [&] { return start(program); }, [&] { return start(empty); });
    if (failed)
        state.SkipWithError("a start painted no window");
    state.counters["width"] = probe.width;
    state.counters["height"] = probe.height;
}

BENCHMARK(BM_ColdStartToFirstPaint)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
