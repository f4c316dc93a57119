#include "cli/CalibrationExport.h"

#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "print/CalibrationSheet.h"
#include "print/qt/QtDrawingSurface.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <array>
#include <ctime>

namespace quorvel::exporter {

ExportResult exportCalibrationSheet(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                                    const std::filesystem::path& profilePath,
                                    const std::filesystem::path& profileDefaults)
{
    CardSession session(dataDirectory);
    session.setLanguage(LanguageProfile::current());
    session.applySettings(readSettings(profilePath, profileDefaults, session.language()));
    session.setMargins(options.topMargin.value_or(session.topMargin()),
                       options.leftMargin.value_or(session.leftMargin()));
    session.loadLayout();
    // The service year only shows in the grid's caption, light.
    std::array<int, 3> today{};
    if (options.today) {
        today = *options.today;
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
    session.setToday(today[0], today[1]);

    CardData card;
    card.layout = session.layout();
    card.topMargin = session.topMargin();
    card.leftMargin = session.leftMargin();
    card.language = session.language();
    card.cardVersion = session.cardVersion();
    card.dates = session.dates();

    const int dpi = options.resolution;
    QSaveFile file(QString::fromStdString(options.output));
    if (!file.open(QIODevice::WriteOnly))
        return {ExitUnwritable, "cannot write \"" + options.output + "\": " + file.errorString().toStdString(), 0};
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(options.letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(dpi);
        writer.setCreator(QStringLiteral("quorvel-print"));
        writer.setTitle(QStringLiteral("Calibration Sheet"));
        QPainter painter(&writer);
        QtDrawingSurface surface(painter, dpi, dpi);
        renderCalibrationSheet(surface, card);
        painter.end();
    }
    // Whole or not at all, as the cards are written.
    if (!file.flush() || file.size() != file.pos()) {
        file.cancelWriting();
        return {ExitUnwritable,
                "cannot write \"" + options.output + "\": the output was cut short (disk full or file-size limit)", 0};
    }
    if (!file.commit())
        return {ExitUnwritable, "cannot write \"" + options.output + "\": " + file.errorString().toStdString(), 0};
    return {ExitOk, {}, 1};
}

} // namespace quorvel::exporter
