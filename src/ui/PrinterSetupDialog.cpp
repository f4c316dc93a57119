// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's print dialog turned into a printer set-up.
#include "ui/PrinterSetupDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace quorvel {
namespace {

// Page ranges, selection and copies belong to printing a document, not to
// setting a printer up (a card is always one page, once): their page of the
// dialog's options goes, and what remains there is the printer's duplex and
// colour.
void keepPrinterAndPaperOnly(QPrintDialog& dialog)
{
    for (QSpinBox* copies : dialog.findChildren<QSpinBox*>(QStringLiteral("copies")))
        copies->setValue(1);
    QWidget* page = dialog.findChild<QWidget*>(QStringLiteral("copiesTab"));
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabs"));
    if (page && tabs && tabs->indexOf(page) >= 0) {
        tabs->removeTab(tabs->indexOf(page));
        page->hide();
        return;
    }
    // A toolkit laid out otherwise: hide the controls themselves.
    for (QSpinBox* copies : dialog.findChildren<QSpinBox*>(QStringLiteral("copies")))
        if (QWidget* group = copies->parentWidget())
            group->hide();
    if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange")))
        range->hide();
}

} // namespace

bool runPrinterSetupDialog(QWidget* parent, QPrinter& printer, const QString& title)
{
    QPrintDialog dialog(&printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // Printer and paper only: no page range, selection, current page,
    // collation or printing to a file.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    keepPrinterAndPaperOnly(dialog);
    // Confirming sets the printer up; it prints nothing, so its button must
    // not say so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QAbstractButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QDialogButtonBox::tr("OK"));
    }
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorvel
