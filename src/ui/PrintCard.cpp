// The print command of the card window: one card, one page, on the current
// printer.
#include "ui/CPublisherCardDlg.h"

#include "data/NameFormat.h"
#include "print/PrintJob.h"
#include "print/qt/QtDrawingSurface.h"

#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace quorvel {

void CPublisherCardDlg::PrintCard()
{
    if (trimmed(composeName(m_session.table(), m_session.selectedRecord(), m_session.lastNameFirst(),
                            m_session.language()))
            .empty())
        return;

    std::unique_ptr<QPrinter> printer;
    if (!m_config.printToPdf.isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_config.printToPdf);
    } else {
        const QPrinterInfo info =
            m_printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(m_printerName);
        if (info.isNull()) {
            messageBox(this, QStringLiteral("No Printer"));
            return;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // The card's own margins place it on the sheet; the printer adds none.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    printer->setDocName(QStringLiteral("Card Header"));

    QPainter painter;
    if (!painter.begin(printer.get())) {
        messageBox(this, QStringLiteral("no hdc"));
        focusControl(IdList);
        return;
    }
    {
        // The header preview settles the name and mobile number when it
        // paints, but a selection typed just before Enter may not have been
        // painted yet: settle them now by the same rule, so the card never
        // carries the previous publisher's name.
        const CardData card = printedCard();
        QtDrawingSurface surface(painter);
        surface.setPagedDevice(printer.get());
        printCard(surface, card);
    }
    painter.end();
    focusControl(IdList);
}

CardData CPublisherCardDlg::printedCard()
{
    CardData card = cardForRecord(m_session.selectedRecord());
    m_session.setCardTexts(card.displayName, card.mobileText);
    return card;
}

} // namespace quorvel
