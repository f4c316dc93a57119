// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/qt/CardPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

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

// Until the user confirms a set-up, the queue's own default paper, as the
// printing system reports it for that queue (its driver's default, or the
// default an administrator set on it): the toolkit starts from A4 and keeps
// it whenever the queue also offers A4. The paper source is left to the
// queue, which then takes its own default.
void takeQueueDefaults(QPrinter& printer, const QPrinterInfo& queue)
{
    const QPageSize paper = queue.defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);
}

} // namespace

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
        if (!system.isNull()) {
            candidate->setPrinterName(system.printerName());
            takeQueueDefaults(*candidate, system);
        }
    }
    const bool confirmed = setup && setup(parent, *candidate);
    if (confirmed)
        m_configured = std::move(candidate);
    return confirmed;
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
        takeQueueDefaults(*target.owned, system);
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

} // namespace quorvel
