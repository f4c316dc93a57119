// SPDX-License-Identifier: GPL-3.0-or-later
// The printing tests go through the real printing system: a QApplication
// on the offscreen platform, and the print daemon for the whole program.
#include "PrintSystem.h"
#include "support/PrivateSessionBus.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Only the tests' own queues are printed on, never a default taken
    // from the environment.
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    const quorvel::testing::PrivateSessionBus bus; // nothing auto-launched
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new quorvel::cupstest::PrintDaemon);
    return RUN_ALL_TESTS();
}
