// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests need a QApplication; they run on the offscreen platform
// unless told otherwise, inside a session bus of their own.
#include "support/PrivateSessionBus.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Before the application object, while the program has one thread.
    const quorvel::testing::PrivateSessionBus bus;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
