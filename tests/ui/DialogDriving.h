// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/CDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace quorvel::uitest {

// Collects the failure messages that would have opened message boxes.
struct MessageCapture {
    std::vector<QString> messages;
    CDialog::MessageHandler previous;

    MessageCapture()
    {
        previous = CDialog::setMessageHandler([this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~MessageCapture() { CDialog::setMessageHandler(std::move(previous)); }
};

// Shows a dialog that is not run modally and makes it the active window,
// so that focus changes send their focus events as they would on screen.
inline bool showActive(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

// Gives the focus to a control as a mouse click would and lets every
// posted consequence run unless told not to.
inline void moveFocus(QWidget* to, bool settle = true)
{
    to->setFocus(Qt::MouseFocusReason);
    if (settle)
        QCoreApplication::processEvents();
}

// Replaces the whole text of an edit field by typed keys.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs `run` (which opens a modal dialog of type D) and, once that dialog
// is up, `drive` on it. A dialog the driver left open is cancelled, and a
// guard ends any modal dialog still open after a while, so a fault fails
// the test instead of hanging it.
template <class D>
int driveModal(const std::function<int()>& run, const std::function<void(D&)>& drive, bool* reached = nullptr)
{
    bool found = false;
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            found = true;
            drive(*dialog);
            if (!dialog->hasEnded())
                dialog->endDialog(-2);
        }
    });
    QTimer guard;
    guard.setInterval(5000);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<CDialog*>(QApplication::activeModalWidget()))
            dialog->endDialog(-3);
    });
    driver.start(0);
    guard.start();
    const int result = run();
    if (reached)
        *reached = found;
    return result;
}

} // namespace quorvel::uitest
