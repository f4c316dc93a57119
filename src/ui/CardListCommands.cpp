// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands beyond "&Imprimer": the preview of the card it
// would print, every card of the list in one print job, and the card or
// the list saved as a PDF file. They take their cards through
// listedRecords and cardForRecord only, and print on the window's printer
// made ready by openCardPrinter, the way PrintCard prints one card.
#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "data/NameFormat.h"
#include "print/CardText.h"
#include "ui/CardListPrinter.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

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

bool CPublisherCardDlg::hasPrintableName(int record) const
{
    return !trimmed(composeName(m_session.table(), record, m_session.lastNameFirst(), m_session.language())).empty();
}

std::vector<int> CPublisherCardDlg::printableOnly(const std::vector<int>& records) const
{
    std::vector<int> out;
    out.reserve(records.size());
    for (int record : records)
        if (record >= 1 && hasPrintableName(record))
            out.push_back(record);
    return out;
}

CardPrinter::Target CPublisherCardDlg::openCardPrinter()
{
    return printer().prepare(QStringLiteral("Card Header"));
}

void CPublisherCardDlg::refuseWithoutPrinter()
{
    messageBox(this, QStringLiteral("No Printer"));
    focusControl(IdList);
}

CardListDialogs& CPublisherCardDlg::listDialogs()
{
    completeWithStandardDialogs(m_config.listDialogs);
    return m_config.listDialogs;
}

void CPublisherCardDlg::showPrintPreview()
{
    CardListDialogs& dialogs = listDialogs();
    const QString title = text(ProgramText::PreviewTitle);
    if (m_session.selectedRecord() < 1 || !hasPrintableName(m_session.selectedRecord())) {
        dialogs.inform(this, title, text(ProgramText::NothingToPrint));
        focusControl(IdList);
        return;
    }
    CardPrinter::Target target = openCardPrinter();
    QPrinter* printer = target.printer;
    if (!printer) {
        refuseWithoutPrinter();
        return;
    }
    // The card as "&Imprimer" would print it now, settled once so the
    // preview and a print from it are the same page.
    const int record = m_session.selectedRecord();
    const CardData card = cardForRecord(record);
    QPrintPreviewDialog preview(printer, this);
    preview.setWindowTitle(title);
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        QPainter painter;
        if (!painter.begin(target))
            return;
        drawCardPages(*target, painter, 0, {record}, [&](int) { return card; }, nullptr);
        painter.end();
    });
    // True size on the screen: one inch of paper is one inch of screen. The
    // toolbar's "fit" buttons, pressed by default, no longer say the truth.
    if (auto* page = preview.findChild<QPrintPreviewWidget*>())
        page->setZoomFactor(1.0);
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
    focusControl(IdList);
}

void CPublisherCardDlg::printWholeList()
{
    CardListDialogs& dialogs = listDialogs();
    const QString title = text(ProgramText::PrintListTitle);
    // Blank names give no page: they are left out of the count the user
    // confirms and of the progress, and reported at the end.
    const std::vector<int> listed = listedRecords();
    const std::vector<int> records = printableOnly(listed);
    const int printable = static_cast<int>(records.size());
    const int blank = static_cast<int>(listed.size()) - printable;
    if (printable == 0) {
        dialogs.inform(this, title, text(ProgramText::NothingToPrint));
        focusControl(IdList);
        return;
    }
    CardPrinter::Target target = openCardPrinter();
    QPrinter* printer = target.printer;
    if (!printer) {
        refuseWithoutPrinter();
        return;
    }
    const QString shownName = printer->outputFileName().isEmpty() ? printer->printerName()
                                                                  : QFileInfo(printer->outputFileName()).fileName();
    if (!dialogs.confirm(this, title, text(ProgramText::PrintListQuestion).arg(printable).arg(shownName))) {
        focusControl(IdList);
        return;
    }

    QPainter painter;
    if (!painter.begin(printer)) {
        messageBox(this, QStringLiteral("no hdc"));
        focusControl(IdList);
        return;
    }
    CardRunResult result;
    {
        std::unique_ptr<CardProgress> progress = dialogs.progress(this, title, printable);
        result = drawCardPages(*printer, painter, 0, records, [this](int record) { return cardForRecord(record); },
                               progress.get());
        // No page is begun after Cancel. The pages finished before it are
        // dropped where the print engine can abort a job; the toolkit's PDF
        // and CUPS engines cannot, and hand them over as a shorter job.
        if (result.cancelled)
            printer->abort();
        painter.end();
    }

    QString summary;
    if (result.cancelled) {
        summary = text(ProgramText::PrintListCancelled).arg(result.printed);
    } else {
        summary = text(ProgramText::PrintListDone).arg(result.printed);
        if (blank + result.skipped > 0)
            summary += QLatin1Char('\n') + text(ProgramText::BlankNamesSkipped).arg(blank + result.skipped);
    }
    dialogs.inform(this, title, summary);
    focusControl(IdList);
}

void CPublisherCardDlg::saveAsPdf()
{
    CardListDialogs& dialogs = listDialogs();
    const QString title = text(ProgramText::SavePdfTitle);
    const std::vector<int> records = listedRecords();
    const int year = m_session.previousServiceYear() ? m_session.dates().serviceYearNumber - 1 : m_session.dates().serviceYearNumber;

    PdfRequest request;
    const QString folder =
        m_config.dataDirectory.empty() ? QDir::currentPath() : QString::fromStdString(m_config.dataDirectory.string());
    request.folder = QDir(folder).absolutePath();
    request.listFileName = text(ProgramText::SavePdfListFileName).arg(year);
    request.listCount = static_cast<int>(records.size());
    if (m_session.selectedRecord() >= 1 && hasPrintableName(m_session.selectedRecord())) {
        request.cardName =
            QString::fromStdString(trimmed(composeName(m_session.table(), m_session.selectedRecord(), m_session.lastNameFirst(), m_session.language())));
        request.cardFileName = text(ProgramText::SavePdfCardFileName).arg(year).arg(fileNamePart(request.cardName));
    }
    const std::optional<PdfChoice> choice = dialogs.choosePdf(this, request);
    focusControl(IdList);
    if (!choice || choice->path.isEmpty())
        return;

    const std::vector<int> wanted = choice->wholeList ? records : std::vector<int>{m_session.selectedRecord()};
    const std::vector<int> chosen = printableOnly(wanted);
    const int blank = static_cast<int>(wanted.size() - chosen.size());
    if (chosen.empty()) {
        dialogs.inform(this, title, text(ProgramText::NothingToPrint));
        return;
    }

    const QFileInfo target(choice->path);
    if (target.exists() || target.isSymLink()) {
        // A link is followed to its file; anything but a file stays as it is.
        if (!QFileInfo(target.canonicalFilePath()).isFile()) {
            messageBox(this, text(ProgramText::SavePdfNotAFile).arg(target.fileName()));
            return;
        }
        if (!dialogs.confirm(this, title, text(ProgramText::SavePdfReplace).arg(target.fileName())))
            return;
    }

    // Written whole or not at all: the pages go to a temporary file beside
    // the target, renamed over it only once the last page is done.
    QSaveFile file(choice->path);
    if (!file.open(QIODevice::WriteOnly)) {
        messageBox(this, text(ProgramText::SavePdfFailed).arg(target.fileName(), file.errorString()));
        return;
    }
    CardRunResult result;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(pdfPageSize());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Quorvel"));
        writer.setTitle(QStringLiteral("Card Header"));
        QPainter painter(&writer);
        std::unique_ptr<CardProgress> progress;
        if (chosen.size() > 1)
            progress = dialogs.progress(this, title, static_cast<int>(chosen.size()));
        result = drawCardPages(writer, painter, kPdfResolution, chosen,
                               [this](int record) { return cardForRecord(record); }, progress.get());
        painter.end();
    }
    if (result.cancelled || result.printed == 0) {
        file.cancelWriting();
        file.commit(); // removes the temporary file; the target is left as it was
        dialogs.inform(this, title, text(ProgramText::SavePdfCancelled));
        return;
    }
    if (!file.commit()) {
        messageBox(this, text(ProgramText::SavePdfFailed).arg(target.fileName(), file.errorString()));
        return;
    }
    QString summary = text(ProgramText::SavePdfDone).arg(result.printed).arg(target.fileName());
    if (blank + result.skipped > 0)
        summary += QLatin1Char('\n') + text(ProgramText::BlankNamesSkipped).arg(blank + result.skipped);
    dialogs.inform(this, title, summary);
}

QPageSize CPublisherCardDlg::pdfPageSize()
{
    // The paper of the printer the cards would go to; A4 when there is none.
    if (const CardPrinter::Target target = openCardPrinter(); target.printer && target.printer->pageLayout().isValid())
        return target.printer->pageLayout().pageSize();
    return QPageSize(QPageSize::A4);
}

} // namespace quorvel
