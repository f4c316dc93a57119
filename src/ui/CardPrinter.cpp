// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CardPrinter.h"

#include "print/qt/QtDrawingSurface.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace quorvel {
namespace {

// Seeds a fresh printer with a configuration, so that the set-up opens on
// what is in use without touching it.
void copyConfiguration(const QPrinter& from, QPrinter& to)
{
    to.setPrinterName(from.printerName());
    to.setPageLayout(from.pageLayout());
    to.setPaperSource(from.paperSource());
    to.setDuplex(from.duplex());
    to.setColorMode(from.colorMode());
}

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

struct CardPrinter::Job::Impl {
    std::unique_ptr<QPrinter> owned; // the default printer or a file, made for this job
    QPrinter* printer = nullptr;
    QPainter painter;
    std::unique_ptr<QtDrawingSurface> surface;
};

CardPrinter::Job::Job(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CardPrinter::Job::~Job()
{
    m_impl->surface.reset();
    m_impl->painter.end();
}

QtDrawingSurface& CardPrinter::Job::surface() { return *m_impl->surface; }

QPrinter& CardPrinter::Job::printer() { return *m_impl->printer; }

CardPrinter::CardPrinter() = default;
CardPrinter::~CardPrinter() = default;

QString CardPrinter::printerName() const { return m_configured ? m_configured->printerName() : QString(); }

bool CardPrinter::runSetup(QWidget* parent, const Setup& setup)
{
    auto candidate = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (m_configured) {
        copyConfiguration(*m_configured, *candidate);
    } else {
        const QPrinterInfo system = QPrinterInfo::defaultPrinter();
        if (!system.isNull())
            candidate->setPrinterName(system.printerName());
    }
    const bool confirmed = setup ? setup(parent, *candidate) : standardSetup(parent, *candidate);
    if (confirmed)
        m_configured = std::move(candidate);
    return confirmed;
}

bool CardPrinter::standardSetup(QWidget* parent, QPrinter& printer, const QString& title)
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

CardPrinter::Target CardPrinter::prepare(const QString& documentName)
{
    Target target;
    const bool toFile = !m_outputFile.isEmpty();
    if (toFile) {
        target.owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        target.owned->setOutputFormat(QPrinter::PdfFormat);
        target.owned->setOutputFileName(m_outputFile);
        if (m_configured)
            target.owned->setPageLayout(m_configured->pageLayout());
        target.printer = target.owned.get();
    } else if (m_configured) {
        target.printer = m_configured.get();
    } else {
        const QPrinterInfo system = QPrinterInfo::defaultPrinter();
        if (system.isNull())
            return {};
        target.owned = std::make_unique<QPrinter>(system, QPrinter::HighResolution);
        target.printer = target.owned.get();
    }
    QPrinter& printer = *target.printer;
    // A configuration whose queue has gone (or that never had one) has no
    // printer to print on.
    if (!toFile && (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid()))
        return {};

    if (toFile) {
        // A file has no unprintable band: the card counts from the sheet's
        // corner.
        printer.setFullPage(true);
    } else {
        // Margins and layouts are calibrated on the printer from the corner
        // of the area it can print; the painter's origin goes there, without
        // any scaling.
        printer.setFullPage(false);
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
    }
    printer.setDocName(documentName);
    printer.setCopyCount(1);
    target.status = Status::Started;
    return target;
}

CardPrinter::Start CardPrinter::begin(const QString& documentName)
{
    Target target = prepare(documentName);
    if (target.status != Status::Started)
        return {target.status, nullptr};
    auto impl = std::make_unique<Job::Impl>();
    impl->owned = std::move(target.owned);
    impl->printer = target.printer;
    QPrinter& printer = *impl->printer;
    if (!impl->painter.begin(&printer))
        return {Status::NoSurface, nullptr};
    impl->surface = std::make_unique<QtDrawingSurface>(impl->painter);
    impl->surface->setPagedDevice(&printer);
    return {Status::Started, std::unique_ptr<Job>(new Job(std::move(impl)))};
}

} // namespace quorvel
