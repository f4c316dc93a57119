// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateSessionBus.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// The Qt surface needs fonts, and fonts need a GUI application; the
// offscreen platform keeps the tests free of any display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const quorvel::testing::PrivateSessionBus bus; // nothing auto-launched
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
