// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Person.h"
#include "support/TempDir.h"

#include "CongregationWriter.h"
#include "DialogDriving.h"
#include "toolkit/CTypeAheadListBox.h"
#include "ui/COptionsDlg.h"
#include "ui/CPublisherCardDlg.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QRect>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::uitest {

using quorvel::testing::person;

// A congregation written into a temporary folder and the card window opened
// on it at a fixed date. Nothing is read from or written to the source tree
// or the program's folder.
struct WindowFixture {
    quorvel::testing::TempDir dir;
    datawriter::Congregation congregation;
    PublisherCardConfig config;
    std::unique_ptr<CPublisherCardDlg> window;
    std::vector<QString> messages;
    CDialog::MessageHandler previousHandler;

    WindowFixture()
    {
        congregation.scrambled = true;
        config.dataDirectory = dir.path();
        config.profilePath = dir / "quorvel.INI";
        config.year = 2024;
        config.month = 12;
        previousHandler
            = CDialog::setMessageHandler([this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~WindowFixture()
    {
        window.reset();
        CDialog::setMessageHandler(std::move(previousHandler));
    }

    CPublisherCardDlg& open(int year = 2024, int month = 12)
    {
        congregation.writeTo(dir.path());
        config.year = year;
        config.month = month;
        window = std::make_unique<CPublisherCardDlg>(config);
        window->create();
        return *window;
    }

    // Shows the window and lets both previews paint now, as the screen would.
    void paint()
    {
        if (!window->isVisible()) {
            window->show();
            (void)QTest::qWaitForWindowExposed(window.get());
        }
        QCoreApplication::processEvents();
        window->control(CPublisherCardDlg::IdHeaderPreview)->repaint();
        window->control(CPublisherCardDlg::IdBodyPreview)->repaint();
    }

    CTypeAheadListBox* list() const { return window->listBox(); }
    QStringList listTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    QString selectedText() const
    {
        const int index = window->listSelectedIndex(CPublisherCardDlg::IdList);
        return index < 0 ? QString() : list()->item(index)->text();
    }
    void click(int id) { QTest::mouseClick(window->control(id), Qt::LeftButton); }
    // Confirms a printer configuration through the window's own path: the
    // Options dialog's printer set-up, then OK. False when the dialog never
    // came up.
    bool confirmPrinterSetUp()
    {
        bool reached = false;
        driveModal<COptionsDlg>(
            [&] {
                click(CPublisherCardDlg::IdOptions);
                return 0;
            },
            [](COptionsDlg& dialog) {
                QTest::mouseClick(dialog.control(COptionsDlg::IdPrinter), Qt::LeftButton);
                QTest::mouseClick(dialog.control(kIdOk), Qt::LeftButton);
            },
            &reached);
        return reached;
    }
    // A mouse click on the list item at a row.
    void clickRow(int row)
    {
        QListWidget* box = list();
        const QRect r = box->visualItemRect(box->item(row));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace quorvel::uitest
