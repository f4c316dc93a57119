// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-screenshot [--preview] DATA_DIR OUT.png [YYYY-MM]
// Opens the card window on the congregation files of DATA_DIR (as of the
// given month, else today), lets it paint, and saves a picture of it; with
// --preview, a picture of the print preview of the first publisher's
// complete card instead.
#include "ui/CPublisherCardDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool preview = argc > 1 && std::strcmp(argv[1], "--preview") == 0;
    if (preview) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorvel-screenshot [--preview] DATA_DIR OUT.png [YYYY-MM]\n");
        return 2;
    }
    quorvel::PublisherCardConfig config;
    config.dataDirectory = argv[1];
    // A picture must not change anybody's settings or layout files.
    config.profilePath = std::filesystem::path(argv[1]) / "screenshot-unused.INI";
    if (argc > 3) {
        int year = 0, month = 0;
        if (std::sscanf(argv[3], "%d-%d", &year, &month) != 2 || month < 1 || month > 12) {
            std::fprintf(stderr, "quorvel-screenshot: month must look like 2024-11\n");
            return 2;
        }
        config.year = year;
        config.month = month;
    }
    config.askPassword = [](const std::string&, const char*) { return false; };
    // The preview needs a printer: a PDF that is never printed stands in
    // for one, so the picture does not depend on the machine's printers.
    QTemporaryDir scratch;
    bool saved = false;
    if (preview) {
        config.printToPdf = QDir(scratch.path()).filePath(QStringLiteral("unused.pdf"));
        config.listDialogs.runPreview = [&](QPrintPreviewDialog& dialog) {
            dialog.resize(900, 720);
            dialog.show();
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            saved = dialog.grab().save(QString::fromLocal8Bit(argv[2]));
        };
    }

    quorvel::CPublisherCardDlg window(std::move(config));
    window.create();
    if (window.hasEnded()) {
        std::fprintf(stderr, "quorvel-screenshot: the data is protected by a password\n");
        return 1;
    }
    window.show();
    QApplication::processEvents();
    if (preview) {
        qobject_cast<QAbstractButton*>(window.control(quorvel::CPublisherCardDlg::IdFullCard))->click();
        window.runSystemCommand(quorvel::CPublisherCardDlg::kPreviewCommand);
        if (!saved) {
            std::fprintf(stderr, "quorvel-screenshot: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const QPixmap picture = window.grab();
    if (!picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "quorvel-screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
