// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::testing {

// A session bus of the test program's own, started before the application
// object and stopped with the program. Whatever the toolkit asks of a
// session bus (the start-up warm-up connects to one, accessibility looks
// for one) finds it here: nothing is auto-launched behind the tests' back,
// and nothing of the developer's desktop session is touched. Where no bus
// daemon is installed, the address names no bus, which also stops the
// auto-launch.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        int out[2];
        if (::pipe(out) != 0) {
            noBus();
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            // Its complaints (limits it may not raise) are no test's output.
            if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0)
                ::dup2(quiet, 2);
            const std::string fd = "--print-address=" + std::to_string(out[1]);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", fd.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string address;
        if (child > 0) {
            char c;
            while (::read(out[0], &c, 1) == 1 && c != '\n')
                address += c;
        }
        ::close(out[0]);
        if (child > 0 && !address.empty()) {
            m_pid = child;
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
            pidOfBus() = child;
            return;
        }
        if (child > 0)
            ::waitpid(child, nullptr, 0);
        noBus();
    }
    ~PrivateSessionBus()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The daemon of the running test program; 0 when there is none.
    static pid_t& pidOfBus()
    {
        static pid_t pid = 0;
        return pid;
    }

private:
    static void noBus() { ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-tests-bus", 1); }

    pid_t m_pid = 0;
};

} // namespace quorvel::testing
