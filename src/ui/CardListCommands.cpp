// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands beyond "&Imprimer": the preview of the card it
// would print, every card of the list in one print job, and the card or
// the list saved as a PDF file. They take their cards from the window
// (listedRecords, cardForRecord) and write them through the document
// writer on the window's printer, the way "&Imprimer" prints one card.
#include "ui/CardListCommands.h"

#include "app/ProgramTexts.h"
#include "data/NameFormat.h"
#include "print/qt/DocumentWriter.h"
#include "print/qt/SpooledPrinterJob.h"
#include "ui/CPublisherCardDlg.h"
#include "ui/TrueSize.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace quorvel {

namespace {

QString text(ProgramText id) { return QString::fromUtf8(programText(id)); }

// A name as part of a file name: no folder separators or characters that
// desktops refuse.
QString fileNamePart(QString name)
{
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char(' ');
    return name.simplified();
}

} // namespace

CardListCommands::CardListCommands(CPublisherCardDlg& window, CardListDialogs dialogs)
    : m_window(window), m_dialogs(std::move(dialogs))
{
}

const CardSession& CardListCommands::session() const { return m_window.session(); }

CardPrinter::Target CardListCommands::openCardPrinter()
{
    return m_window.printer().prepare(QStringLiteral("Card Header"));
}

void CardListCommands::refuseWithoutPrinter(const QString& title)
{
    CDialog::messageBox(&m_window, QStringLiteral("No Printer"), title);
    m_window.focusControl(CPublisherCardDlg::IdList);
}

CardListDialogs& CardListCommands::listDialogs()
{
    completeWithStandardDialogs(m_dialogs);
    return m_dialogs;
}

void CardListCommands::showPrintPreview()
{
    CardListDialogs& dialogs = listDialogs();
    const QString title = text(ProgramText::PreviewTitle);
    if (session().selectedRecord() < 1 || !session().hasPrintableName(session().selectedRecord())) {
        dialogs.inform(&m_window, title, text(ProgramText::NothingToPrint));
        m_window.focusControl(CPublisherCardDlg::IdList);
        return;
    }
    CardPrinter::Target target = openCardPrinter();
    QPrinter* printer = target.printer;
    if (!printer) {
        refuseWithoutPrinter(title);
        return;
    }
    // The card as "&Imprimer" would print it now, settled once so the
    // preview and a print from it are the same page.
    const int record = session().selectedRecord();
    const CardData card = m_window.cardForRecord(record);
    QPrintPreviewDialog preview(printer, &m_window);
    preview.setWindowTitle(text(ProgramText::TrueSizeNote).arg(title));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* page) {
        const std::unique_ptr<DocumentWriter> writer = DocumentWriter::pagedDevice(*page);
        if (writer->open())
            writer->addCard(card);
        (void)writer->finish(); // the preview shows what was drawn; nothing leaves the window
    });
    // True size on the screen: one inch of paper is one inch of screen, by
    // the screen's own resolution. The toolbar's "fit" buttons, pressed by
    // default, no longer say the truth.
    if (auto* page = preview.findChild<QPrintPreviewWidget*>())
        page->setZoomFactor(trueSizeZoomFor(m_window));
    for (const char* name : {"fitWidthAction", "fitPageAction"}) {
        if (auto* fit = preview.findChild<QAction*>(QLatin1String(name)); fit && fit->isChecked()) {
            QActionGroup* group = fit->actionGroup();
            if (group)
                group->setExclusive(false);
            fit->setChecked(false);
            if (group)
                group->setExclusive(true);
        }
    }
    dialogs.runPreview(preview);
    m_window.focusControl(CPublisherCardDlg::IdList);
}

void CardListCommands::printWholeList()
{
    CardListDialogs& dialogs = listDialogs();
    const QString title = text(ProgramText::PrintListTitle);
    // Blank names give no page: they are left out of the count the user
    // confirms and of the progress, and reported at the end.
    const std::vector<int> listed = m_window.listedRecords();
    const std::vector<int> records = session().printableOnly(listed);
    const int printable = static_cast<int>(records.size());
    const int blank = static_cast<int>(listed.size()) - printable;
    if (printable == 0) {
        dialogs.inform(&m_window, title, text(ProgramText::NothingToPrint));
        m_window.focusControl(CPublisherCardDlg::IdList);
        return;
    }
    CardPrinter::Target target = openCardPrinter();
    QPrinter* printer = target.printer;
    if (!printer) {
        refuseWithoutPrinter(title);
        return;
    }
    const QString shownName = printer->outputFileName().isEmpty() ? printer->printerName()
                                                                  : QFileInfo(printer->outputFileName()).fileName();
    if (!dialogs.confirm(&m_window, title, text(ProgramText::PrintListQuestion).arg(printable).arg(shownName), false)) {
        m_window.focusControl(CPublisherCardDlg::IdList);
        return;
    }

    // A printer queue gets the job only once every card is drawn, so that
    // Cancel sends nothing at all. A file (for checks) is written as it
    // goes: no page is begun after Cancel, those before it stay.
    const bool toQueue = printer->outputFormat() == QPrinter::NativeFormat;
    const std::unique_ptr<DocumentWriter> writer
        = toQueue ? spooledPrinterJob(*printer) : DocumentWriter::pagedDevice(*printer);
    if (!writer->open()) {
        CDialog::messageBox(&m_window, QStringLiteral("no hdc"), title);
        m_window.focusControl(CPublisherCardDlg::IdList);
        return;
    }
    CardRunResult result;
    DocumentWriter::Status status = DocumentWriter::Status::Cancelled;
    {
        std::unique_ptr<CardProgress> progress = dialogs.progress(&m_window, title, printable);
        result = writer->addCards(
            records, [this](int record) { return m_window.cardForRecord(record); }, progress.get());
        status = writer->finish();
    }

    QString summary;
    if (result.cancelled) {
        summary = toQueue ? text(ProgramText::PrintListCancelledNothingSent)
                          : text(ProgramText::PrintListCancelled).arg(result.printed);
    } else if (status == DocumentWriter::Status::Refused || status == DocumentWriter::Status::CutShort) {
        CDialog::messageBox(&m_window, text(ProgramText::PrintListRefused).arg(shownName, writer->errorString()),
                            title);
        m_window.focusControl(CPublisherCardDlg::IdList);
        return;
    } else {
        summary = text(ProgramText::PrintListDone).arg(result.printed);
        if (blank + result.skipped > 0)
            summary += QLatin1Char('\n') + text(ProgramText::BlankNamesSkipped).arg(blank + result.skipped);
    }
    dialogs.inform(&m_window, title, summary);
    m_window.focusControl(CPublisherCardDlg::IdList);
}

void CardListCommands::saveAsPdf()
{
    CardListDialogs& dialogs = listDialogs();
    const QString title = text(ProgramText::SavePdfTitle);
    const std::vector<int> records = m_window.listedRecords();
    const int year = session().previousServiceYear() ? session().dates().serviceYearNumber - 1
                                                     : session().dates().serviceYearNumber;

    PdfRequest request;
    const QString folder = session().dataDirectory().empty()
                               ? QDir::currentPath()
                               : QString::fromStdString(session().dataDirectory().string());
    request.folder = QDir(folder).absolutePath();
    request.listFileName = text(ProgramText::SavePdfListFileName).arg(year);
    request.listCount = static_cast<int>(records.size());
    if (session().selectedRecord() >= 1 && session().hasPrintableName(session().selectedRecord())) {
        request.cardName = QString::fromStdString(trimmed(composeName(
            session().table(), session().selectedRecord(), session().lastNameFirst(), session().language())));
        request.cardFileName = text(ProgramText::SavePdfCardFileName).arg(year).arg(fileNamePart(request.cardName));
    }
    const std::optional<PdfChoice> choice = dialogs.choosePdf(&m_window, request);
    m_window.focusControl(CPublisherCardDlg::IdList);
    if (!choice || choice->path.isEmpty())
        return;

    const std::vector<int> wanted = choice->wholeList ? records : std::vector<int>{session().selectedRecord()};
    const std::vector<int> chosen = session().printableOnly(wanted);
    const int blank = static_cast<int>(wanted.size() - chosen.size());
    if (chosen.empty()) {
        dialogs.inform(&m_window, title, text(ProgramText::NothingToPrint));
        return;
    }

    const QFileInfo target(choice->path);
    if (target.exists() || target.isSymLink()) {
        // A link is followed to its file; anything but a file stays as it is.
        if (!QFileInfo(target.canonicalFilePath()).isFile()) {
            CDialog::messageBox(&m_window, text(ProgramText::SavePdfNotAFile).arg(target.fileName()), title);
            return;
        }
        if (!dialogs.confirm(&m_window, title, text(ProgramText::SavePdfReplace).arg(target.fileName()), true))
            return;
    }

    // Written whole or not at all: a failure or Cancel leaves no file.
    const std::unique_ptr<DocumentWriter> writer = DocumentWriter::pdfFile(
        choice->path, pdfPageSize(), CPublisherCardDlg::kPdfResolution, QStringLiteral("Quorvel"));
    CardRunResult result;
    if (writer->open()) {
        std::unique_ptr<CardProgress> progress;
        if (chosen.size() > 1)
            progress = dialogs.progress(&m_window, title, static_cast<int>(chosen.size()));
        result = writer->addCards(
            chosen, [this](int record) { return m_window.cardForRecord(record); }, progress.get());
    }
    switch (writer->finish()) {
    case DocumentWriter::Status::Written:
        break;
    case DocumentWriter::Status::Cancelled:
    case DocumentWriter::Status::NothingPrinted:
        dialogs.inform(&m_window, title, text(ProgramText::SavePdfCancelled));
        return;
    case DocumentWriter::Status::CutShort:
        CDialog::messageBox(&m_window,
                            text(ProgramText::SavePdfFailed).arg(target.fileName(), text(ProgramText::SavePdfCutShort)),
                            title);
        return;
    case DocumentWriter::Status::CannotOpen:
    case DocumentWriter::Status::Refused:
        CDialog::messageBox(&m_window, text(ProgramText::SavePdfFailed).arg(target.fileName(), writer->errorString()),
                            title);
        return;
    }
    QString summary = text(ProgramText::SavePdfDone).arg(result.printed).arg(target.fileName());
    if (blank + result.skipped > 0)
        summary += QLatin1Char('\n') + text(ProgramText::BlankNamesSkipped).arg(blank + result.skipped);
    dialogs.inform(&m_window, title, summary);
}

QPageSize CardListCommands::pdfPageSize()
{
    // The paper of the printer the cards would go to; A4 when there is none.
    if (const CardPrinter::Target target = openCardPrinter(); target.printer && target.printer->pageLayout().isValid())
        return target.printer->pageLayout().pageSize();
    return QPageSize(QPageSize::A4);
}

} // namespace quorvel
