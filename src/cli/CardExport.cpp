// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CardExport.h"

#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "app/RegularFile.h"
#include "data/CodePage.h"
#include "data/NameFormat.h"
#include "print/PrintJob.h"
#include "print/qt/CardImage.h"
#include "print/qt/QtDrawingSurface.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>

#include <ctime>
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

std::array<int, 3> todayLocal()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Whether every byte written so far reached the file. A write that stops
// short (a full disk, a file-size limit) is not always reported by the
// file device, so the size on disk is compared with what was written.
bool writtenWhole(QSaveFile& file)
{
    return file.flush() && file.error() == QFileDevice::NoError && file.size() == file.pos();
}

std::string cutShort(const QString& name)
{
    return "cannot write \"" + name.toStdString() + "\": the output was cut short (disk full or file-size limit)";
}

QString pngPageName(const std::string& output, int page)
{
    const QString name = QString::fromStdString(output);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("-%1").arg(page) + name.mid(dot);
}

} // namespace

PreparedCards prepareCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                           const std::filesystem::path& profilePath, PasswordPrompt askPassword,
                           const std::filesystem::path& profileDefaults)
{
    PreparedCards prepared;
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
            refusal = {ExitPassword,
                       "the data is protected by a password: give it with --password-file FILE or type it at a terminal",
                       0};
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
    const std::array<int, 3> today = options.today.value_or(todayLocal());
    session.setToday(today[0], today[1]);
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
    ExportResult result;

    const int dpi = options.resolution;
    const QPageSize pageSize(options.letter ? QPageSize::Letter : QPageSize::A4);

    if (!options.png()) {
        QSaveFile file(QString::fromStdString(options.output));
        if (!file.open(QIODevice::WriteOnly))
            return {ExitUnwritable, "cannot write \"" + options.output + "\": " + file.errorString().toStdString(), 0};
        {
            QPdfWriter writer(&file);
            writer.setPageSize(pageSize);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(dpi);
            writer.setCreator(QStringLiteral("quorvel-print"));
            writer.setTitle(QStringLiteral("Card Header"));
            QPainter painter(&writer);
            QtDrawingSurface surface(painter, dpi, dpi);
            surface.setPagedDevice(&writer); // each card after the first starts a new page
            for (const CardData& card : cards)
                if (printCard(surface, card))
                    ++result.pages;
            painter.end();
        }
        if (result.pages == 0) {
            file.cancelWriting();
            return {ExitNoPublisher, "the chosen publisher has no name: nothing to print", 0};
        }
        if (!writtenWhole(file)) {
            file.cancelWriting();
            return {ExitUnwritable, cutShort(file.fileName()), 0};
        }
        if (!file.commit())
            return {ExitUnwritable, "cannot write \"" + options.output + "\": " + file.errorString().toStdString(), 0};
        return result;
    }

    // Every page goes to a temporary file first; only when all are written
    // are they put in place, so a failure (a full disk) leaves no pages.
    std::vector<std::unique_ptr<QSaveFile>> pages;
    for (const CardData& card : cards) {
        const QImage image = cardImage(card, pageSize, dpi);
        if (image.isNull())
            continue; // a publisher without a name prints nothing
        const QString name = options.selection == ExportOptions::Selection::All
                                 ? pngPageName(options.output, static_cast<int>(pages.size()) + 1)
                                 : QString::fromStdString(options.output);
        // Encoded in memory first: the picture library does not clean up
        // after a write that fails half-way, so the file only gets whole bytes.
        QByteArray png;
        {
            QBuffer buffer(&png);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                return {ExitRuntimeFailure, "cannot encode the picture of \"" + name.toStdString() + "\"", 0};
        }
        auto file = std::make_unique<QSaveFile>(name);
        if (!file->open(QIODevice::WriteOnly) || file->write(png) != png.size())
            return {ExitUnwritable, "cannot write \"" + name.toStdString() + "\": " + file->errorString().toStdString(),
                    0};
        if (!writtenWhole(*file))
            return {ExitUnwritable, cutShort(name), 0};
        pages.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]->commit()) {
            const std::string message =
                "cannot write \"" + pages[i]->fileName().toStdString() + "\": " + pages[i]->errorString().toStdString();
            // The pages already in place go again, so that none is left.
            for (std::size_t j = 0; j < i; ++j)
                QFile::remove(pages[j]->fileName());
            return {ExitUnwritable, message, 0};
        }
    }
    result.pages = static_cast<int>(pages.size());
    if (result.pages == 0)
        return {ExitNoPublisher, "the chosen publisher has no name: nothing to print", 0};
    return result;
}

ExportResult exportCards(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                         const std::filesystem::path& profilePath, PasswordPrompt askPassword,
                         const std::filesystem::path& profileDefaults)
{
    const PreparedCards prepared = prepareCards(options, dataDirectory, profilePath, askPassword, profileDefaults);
    if (prepared.status.exitCode != ExitOk)
        return prepared.status;
    return writeCards(options, prepared.cards);
}

} // namespace quorvel::exporter
