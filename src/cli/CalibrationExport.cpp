// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CalibrationExport.h"

#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "print/CalibrationSheet.h"
#include "print/qt/DocumentWriter.h"

#include <QDate>
#include <QPageSize>

#include <memory>

namespace quorvel::exporter {

ExportResult exportCalibrationSheet(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                                    const std::filesystem::path& profilePath,
                                    const std::filesystem::path& profileDefaults)
{
    // loadCongregation is never called here, so no publisher data is read and no password is
    // asked.
    CardSession session(dataDirectory);
    session.setLanguage(LanguageProfile::current());
    // Profile settings are applied first, so that margins from the options, when given, override
    // them; otherwise setMargins keeps the profile's own values.
    session.applySettings(readSettings(profilePath, profileDefaults, session.language()));
    session.setMargins(options.topMargin.value_or(session.topMargin()),
                       options.leftMargin.value_or(session.leftMargin()));
    session.loadLayout();
    // The service year only shows in the grid's caption, light.
    const QDate today = options.today.value_or(QDate::currentDate());
    session.setToday(today.year(), today.month());

    // The sheet gets a CardData that carries only the session's layout, margins, language, card
    // version and dates; every other field keeps its default.
    CardData card;
    card.layout = session.layout();
    card.topMargin = session.topMargin();
    card.leftMargin = session.leftMargin();
    card.language = session.language();
    card.cardVersion = session.cardVersion();
    card.dates = session.dates();

    const QString path = QString::fromStdString(options.output);
    const std::unique_ptr<DocumentWriter> writer
        = DocumentWriter::pdfFile(path, QPageSize(options.letter ? QPageSize::Letter : QPageSize::A4),
                                  options.resolution, QStringLiteral("quorvel-print"));
    // An output that cannot be opened fails before any page is drawn, with the writer's own
    // reason.
    if (!writer->open())
        return {ExitUnwritable, "cannot write \"" + options.output + "\": " + writer->errorString().toStdString(), 0};
    writer->addPage([&](DrawingSurface& surface) { renderCalibrationSheet(surface, card); });
    // Whole or not at all, as the cards are written.
    switch (writer->finish()) {
    case DocumentWriter::Status::Written:
        break;
    case DocumentWriter::Status::CutShort:
        return {ExitUnwritable,
                "cannot write \"" + options.output + "\": the output was cut short (disk full or file-size limit)", 0};
    default:
        return {ExitUnwritable, "cannot write \"" + options.output + "\": " + writer->errorString().toStdString(), 0};
    }
    return {ExitOk, {}, 1};
}

} // namespace quorvel::exporter
