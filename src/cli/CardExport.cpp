// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CardExport.h"

#include "cli/CalibrationExport.h"

#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "app/RegularFile.h"
#include "data/CodePage.h"
#include "data/NameFormat.h"
#include "data/PublisherFile.h"
#include "print/qt/DocumentWriter.h"

#include <QDate>
#include <QPageSize>
#include <QString>

#include <memory>
#include <vector>

namespace quorvel::exporter {
namespace {

// The longest password line that is compared at all; the data holds at most
// 20 characters, so anything longer is wrong whatever it says.
constexpr std::size_t kMaxPasswordLine = 256;

enum class PasswordRead { Ok, Unreadable, TooLong };

// The first line of the file, read no further than it can matter.
PasswordRead readPasswordFile(const std::string& path, std::string& password)
{
    std::string bytes;
    bool complete = false;
    // The line, its CR LF, and one byte more to see that it went on.
    if (!readRegularFile(path, kMaxPasswordLine + 3, bytes, &complete))
        return PasswordRead::Unreadable;
    const auto end = bytes.find('\n');
    if (end == std::string::npos && !complete)
        return PasswordRead::TooLong;
    password = bytes.substr(0, end);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password.size() > kMaxPasswordLine ? PasswordRead::TooLong : PasswordRead::Ok;
}

std::string cutShort(const QString& name)
{
    return "cannot write \"" + name.toStdString() + "\": the output was cut short (disk full or file-size limit)";
}

} // namespace

PreparedCards prepareCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                           const std::filesystem::path& profilePath, PasswordPrompt askPassword,
                           const std::filesystem::path& profileDefaults)
{
    PreparedCards prepared;
    // Without the publisher file there is no congregation to print from:
    // say which file is missing and where it was looked for.
    std::error_code ec;
    const std::filesystem::path folder = dataDirectory.empty() ? std::filesystem::current_path(ec) : dataDirectory;
    if (!std::filesystem::is_regular_file(folder / kPublisherFileName, ec)) {
        const std::string shown = std::filesystem::absolute(folder, ec).lexically_normal().string();
        prepared.status = {ExitNoPublisher,
                           std::string("no congregation data: ") + kPublisherFileName + " is not in \"" + shown
                               + "\" (start in the congregation's folder or give --data DIR)",
                           0};
        return prepared;
    }
    prepared.session = std::make_unique<CardSession>(dataDirectory);
    CardSession& session = *prepared.session;
    session.setLanguage(LanguageProfile::current());
    const LanguageProfile& language = session.language();
    const auto fail = [&](ExportResult status) {
        prepared.status = std::move(status);
        return std::move(prepared);
    };

    // Data with a password shows nothing until the password is given.
    ExportResult refusal;
    const bool accepted = session.loadCongregation([&](const std::string& stored, const char* codePage) {
        std::string typed;
        bool have = false;
        if (!options.passwordFile.empty()) {
            const PasswordRead read = readPasswordFile(options.passwordFile, typed);
            if (read == PasswordRead::Unreadable) {
                refusal = {ExitPassword, "cannot read the password file \"" + options.passwordFile + "\"", 0};
                return false;
            }
            if (read == PasswordRead::TooLong) {
                refusal = {ExitPassword, "wrong data password", 0};
                return false;
            }
            have = true;
        } else if (askPassword) {
            have = askPassword(typed);
        }
        if (!have) {
            refusal = {
                ExitPassword,
                "the data is protected by a password: give it with --password-file FILE or type it at a terminal", 0};
            return false;
        }
        std::string encoded;
        if (!encodeText(typed, codePage, encoded) || encoded != stored) {
            refusal = {ExitPassword, "wrong data password", 0};
            return false;
        }
        return true;
    });
    if (!accepted)
        return fail(refusal);
    const PublisherTable& table = session.table();

    session.applySettings(readSettings(profilePath, profileDefaults, language));

    // Which publishers.
    // The publishers the window lists under its first filter: every record
    // that is not hidden, in table order.
    session.fillList();
    const std::vector<int> listed = session.listedRecords();
    std::vector<int> chosen;
    switch (options.selection) {
    case ExportOptions::Selection::All:
        chosen = listed;
        break;
    case ExportOptions::Selection::First:
        if (!listed.empty())
            chosen.push_back(listed.front());
        break;
    case ExportOptions::Selection::Index:
        if (options.publisherIndex >= 1 && options.publisherIndex < table.recordCount)
            chosen.push_back(options.publisherIndex);
        break;
    case ExportOptions::Selection::Name: {
        const QString prefix = QString::fromStdString(options.namePrefix);
        for (int index : listed) {
            const QString name = QString::fromStdString(composeName(table, index, true, language));
            if (name.startsWith(prefix, Qt::CaseInsensitive)) {
                chosen.push_back(index);
                break;
            }
        }
        break;
    }
    }
    if (chosen.empty()) {
        std::string what = "no publisher found";
        if (options.selection == ExportOptions::Selection::Index)
            what = "no publisher with record index " + std::to_string(options.publisherIndex);
        else if (options.selection == ExportOptions::Selection::Name)
            what = "no listed publisher whose name begins with \"" + options.namePrefix + "\"";
        return fail({ExitNoPublisher, what, 0});
    }

    // The card as the window would set it up.
    session.setLastNameFirst(options.lastNameFirst || session.lastNameFirst());
    session.setMargins(options.topMargin.value_or(session.topMargin()),
                       options.leftMargin.value_or(session.leftMargin()));
    // The complete card is always drawn on the layout of card version 0;
    // the exporter reads layout files and never writes one.
    session.setCardVersion(options.fullCard ? 0 : session.cardVersion());
    session.loadLayout();
    const QDate today = options.today.value_or(QDate::currentDate());
    session.setToday(today.year(), today.month());
    session.setFullCard(options.fullCard);
    // Other card versions have no header box and no previous year, as in the window.
    const bool firstVersion = session.cardVersion() == 0;
    session.setPreviousServiceYear(options.previousYear && firstVersion);
    CardChoices choices;
    choices.printHeader = !options.noHeader && firstVersion;
    choices.printSexMark = options.sexMark && choices.printHeader;
    if (options.fullCard)
        choices.monthOn.fill(true);
    else
        choices.monthOn = options.monthOn;
    // The window offers the totals box only when every month of the shown
    // service year can be chosen, or in August; it prints the totals there.
    const CardDates& dates = session.dates();
    const bool totalsOffered = session.previousServiceYear() || dates.reportMonth == 7 || dates.monthsElapsed >= 12;
    choices.totalsOn = options.totals.value_or(totalsOffered);
    choices.useFullName = options.fullName;

    for (int index : chosen)
        prepared.cards.push_back(session.cardForRecord(index, choices));
    return prepared;
}

ExportResult writeCards(const ExportOptions& options, const std::vector<CardData>& cards)
{
    const int dpi = options.resolution;
    const QPageSize pageSize(options.letter ? QPageSize::Letter : QPageSize::A4);
    const QString output = QString::fromStdString(options.output);
    const std::unique_ptr<DocumentWriter> writer
        = options.png()
              ? DocumentWriter::pngFiles(output, options.selection == ExportOptions::Selection::All, pageSize, dpi)
              : DocumentWriter::pdfFile(output, pageSize, dpi, QStringLiteral("quorvel-print"));
    if (writer->open())
        for (const CardData& card : cards)
            writer->addCard(card);
    const auto unwritable = [&] {
        const QString name = writer->failedFile().isEmpty() ? output : writer->failedFile();
        return "cannot write \"" + name.toStdString() + "\": " + writer->errorString().toStdString();
    };
    switch (writer->finish()) {
    case DocumentWriter::Status::Written:
        return {ExitOk, {}, writer->pages()};
    case DocumentWriter::Status::NothingPrinted:
        return {ExitNoPublisher, "the chosen publisher has no name: nothing to print", 0};
    case DocumentWriter::Status::CutShort:
        return {ExitUnwritable, cutShort(writer->failedFile().isEmpty() ? output : writer->failedFile()), 0};
    case DocumentWriter::Status::CannotOpen:
    case DocumentWriter::Status::Refused:
    case DocumentWriter::Status::Cancelled:
        break;
    }
    return {ExitUnwritable, unwritable(), 0};
}

ExportResult exportCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                         const std::filesystem::path& profilePath, PasswordPrompt askPassword,
                         const std::filesystem::path& profileDefaults)
{
    if (options.calibrationSheet)
        return exportCalibrationSheet(options, dataDirectory, profilePath, profileDefaults);
    const PreparedCards prepared = prepareCards(options, dataDirectory, profilePath, askPassword, profileDefaults);
    if (prepared.status.exitCode != ExitOk)
        return prepared.status;
    return writeCards(options, prepared.cards);
}

} // namespace quorvel::exporter
