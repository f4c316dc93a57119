// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-print asking for the data password on a terminal: the real
// program on a pseudo-terminal, typed at as a person would.
#include "support/TempDir.h"

#include "CongregationWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#ifndef QUORVEL_PRINT_PROGRAM
#error "QUORVEL_PRINT_PROGRAM must name the quorvel-print binary"
#endif

namespace quorvel::exporter {
namespace {

namespace fs = std::filesystem;

// quorvel-print started on a fresh terminal in a folder holding a
// congregation protected by "Secret". The test keeps the terminal's own
// side open as well, so its settings can be read after the program ends.
class OnATerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        datawriter::Congregation c;
        c.password = "Secret";
        datawriter::PublisherSpec p;
        p.firstName = "Jean";
        p.lastName = "Dupont";
        p.publisherId = 1;
        c.publishers.push_back(p);
        c.writeTo(dir.path());
        ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ::close(master);
        ::close(terminal);
    }

    void start()
    {
        const std::string folder = dir.path().string();
        child = ::fork();
        if (child == 0) {
            ::close(master);
            if (::login_tty(::dup(terminal)) != 0 || ::chdir(folder.c_str()) != 0)
                ::_exit(97);
            ::execl(QUORVEL_PRINT_PROGRAM, "quorvel-print", "--output", "p.pdf", "--today", "2024-12-05",
                    static_cast<char*>(nullptr));
            ::_exit(98);
        }
        ASSERT_GT(child, 0);
    }

    void type(const std::string& keys) { ASSERT_EQ(::write(master, keys.data(), keys.size()), ssize_t(keys.size())); }

    // What the terminal shows until `until` appears or the time runs out.
    std::string readUntil(const std::string& until, int seconds = 20)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (shown.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd fd{master, POLLIN, 0};
            if (::poll(&fd, 1, 100) > 0 && (fd.revents & POLLIN)) {
                char buffer[256];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0)
                    shown.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return shown;
    }

    // How the program ended: its exit code, or 128 + the signal.
    int wait(int seconds = 30)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            readUntil("\x01", 0); // keep the terminal drained
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) {
                child = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(20000);
        }
        return -1;
    }

    bool echoOn() const
    {
        termios now{};
        return ::tcgetattr(terminal, &now) == 0 && (now.c_lflag & ECHO) != 0;
    }

    quorvel::testing::TempDir dir;
    int master = -1;
    int terminal = -1;
    pid_t child = -1;
    std::string shown;
};

TEST_F(OnATerminal, WhatIsTypedAtThePromptIsNotShown)
{
    start();
    readUntil("Data password: ");
    ASSERT_NE(shown.find("Data password: "), std::string::npos) << shown;
    type("Secret\n");
    EXPECT_EQ(wait(), 0) << shown;
    EXPECT_EQ(shown.find("Secret"), std::string::npos) << shown;
    EXPECT_TRUE(fs::exists(dir / "p.pdf"));
    EXPECT_TRUE(echoOn());
}

TEST_F(OnATerminal, APasswordTypedAheadIsKept)
{
    type("Secret\n"); // before the program even starts
    start();
    EXPECT_EQ(wait(), 0) << shown;
    EXPECT_TRUE(fs::exists(dir / "p.pdf"));
    EXPECT_TRUE(echoOn());
}

TEST_F(OnATerminal, CtrlCAtThePromptGivesTheEchoBack)
{
    start();
    readUntil("Data password: ");
    ASSERT_FALSE(echoOn()); // hidden while the prompt waits
    type("Sec\x03");        // Ctrl+C half-way
    EXPECT_EQ(wait(), 128 + SIGINT) << shown;
    EXPECT_TRUE(echoOn());
    EXPECT_FALSE(fs::exists(dir / "p.pdf"));
}

TEST_F(OnATerminal, EndOfInputAtThePromptGivesTheEchoBack)
{
    start();
    readUntil("Data password: ");
    type("\x04");                  // Ctrl+D on an empty line
    EXPECT_EQ(wait(), 5) << shown; // the password is missing
    EXPECT_TRUE(echoOn());
}

} // namespace
} // namespace quorvel::exporter
