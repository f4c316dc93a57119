// The window's card stock calibration: the assistant opened from the
// context menu, and the sheet it prints on the window's printer, the way
// "&Imprimer" prints a card.
#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "print/CalibrationSheet.h"
#include "print/qt/QtDrawingSurface.h"
#include "ui/CCalibrationDlg.h"

#include <QFileInfo>
#include <QPrinter>

namespace quorvel {

QString CPublisherCardDlg::printCalibrationSheet()
{
    // The margins, layout and language the next card would print with.
    const CardData card = cardSnapshot();
    CardPrinter::Start start = printer().begin(QString::fromUtf8(programText(ProgramText::CalibrationSheetDocument)));
    switch (start.status) {
    case CardPrinter::Status::NoPrinter:
        messageBox(this, QStringLiteral("No Printer"));
        return {};
    case CardPrinter::Status::NoSurface:
        messageBox(this, QStringLiteral("no hdc"));
        return {};
    case CardPrinter::Status::Started:
        break;
    }
    const QPrinter& target = start.job->printer();
    const QString shownName
        = target.outputFileName().isEmpty() ? target.printerName() : QFileInfo(target.outputFileName()).fileName();
    renderCalibrationSheet(start.job->surface(), card);
    start.job.reset(); // hands the page to the printing system
    return QString::fromUtf8(programText(ProgramText::CalibrationSheetSent)).arg(shownName);
}

void CPublisherCardDlg::openCalibration()
{
    CCalibrationDlg dialog(
        m_session.topMargin(), m_session.leftMargin(), [this] { return printCalibrationSheet(); }, this);
    if (dialog.exec() == QDialog::Accepted
        && (dialog.topMargin() != m_session.topMargin() || dialog.leftMargin() != m_session.leftMargin())) {
        // As a margin typed in "Options": kept for the run, saved at close.
        m_session.markSettingsChanged();
        m_session.setMargins(dialog.topMargin(), dialog.leftMargin());
    }
    focusControl(IdList);
}

} // namespace quorvel
