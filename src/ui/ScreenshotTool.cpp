// quorvel-screenshot DATA_DIR OUT.png [YYYY-MM]
// Opens the card window on the congregation files of DATA_DIR (as of the
// given month, else today), lets it paint, and saves a picture of it.
#include "ui/CPublisherCardDlg.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorvel-screenshot DATA_DIR OUT.png [YYYY-MM]\n");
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

    quorvel::CPublisherCardDlg window(std::move(config));
    window.create();
    if (window.hasEnded()) {
        std::fprintf(stderr, "quorvel-screenshot: the data is protected by a password\n");
        return 1;
    }
    window.show();
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    if (!picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "quorvel-screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
