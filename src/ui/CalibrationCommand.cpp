// The window's card stock calibration: the assistant opened from the
// context menu, and the sheet it prints on the window's printer, the way
// "&Imprimer" prints a card.
#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "print/CalibrationSheet.h"
#include "print/qt/CardPrinter.h"
#include "print/qt/DocumentWriter.h"
#include "ui/CCalibrationDlg.h"

#include <QFileInfo>
#include <QPrinter>

#include <memory>

namespace quorvel {

QString CPublisherCardDlg::printCalibrationSheet()
{
    // The margins, layout and language the next card would print with.
    const CardData card = cardSnapshot();
    CardPrinter::Target target = printer().prepare(QString::fromUtf8(programText(ProgramText::CalibrationSheetDocument)));
    if (!target.printer) {
        messageBox(this, QStringLiteral("No Printer"));
        return {};
    }
    const std::unique_ptr<DocumentWriter> writer = DocumentWriter::pagedDevice(*target.printer);
    if (!writer->open()) {
        messageBox(this, QStringLiteral("no hdc"));
        return {};
    }
    const QPrinter& device = *target.printer;
    const QString shownName
        = device.outputFileName().isEmpty() ? device.printerName() : QFileInfo(device.outputFileName()).fileName();
    writer->addPage([&](DrawingSurface& surface) { renderCalibrationSheet(surface, card); });
    if (writer->finish() != DocumentWriter::Status::Written) {
        messageBox(this, QStringLiteral("no hdc"));
        return {};
    }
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
