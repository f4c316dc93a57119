// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/qt/SpooledPrinterJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

// The print engine's list of driver options the print dialog chose (name,
// value, name, value ...): the paper source and the driver's own settings.
constexpr auto kDriverOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The media keyword the printing system knows for a paper size.
std::string mediaName(const QPageSize& size)
{
    if (size.id() != QPageSize::Custom && !size.key().isEmpty())
        return size.key().toStdString();
    const QSizeF points = size.size(QPageSize::Point);
    return "Custom." + std::to_string(qRound(points.width())) + "x" + std::to_string(qRound(points.height()));
}

// Every option of the configuration as the printing system names it.
std::vector<std::pair<std::string, std::string>> jobOptions(QPrinter& printer)
{
    std::vector<std::pair<std::string, std::string>> options;
    const QStringList chosen = printer.printEngine()->property(kDriverOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplace_back(chosen[i].toStdString(), chosen[i + 1].toStdString());
    const auto set = [&](const std::string& name, const std::string& value) {
        for (auto& option : options)
            if (option.first == name) {
                option.second = value;
                return;
            }
        options.emplace_back(name, value);
    };
    set("media", mediaName(printer.pageLayout().pageSize()));
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        set("sides", "one-sided");
        break;
    case QPrinter::DuplexLongSide:
        set("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        set("sides", "two-sided-short-edge");
        break;
    case QPrinter::DuplexAuto:
        break; // the queue's own default
    }
    set("print-color-mode", printer.colorMode() == QPrinter::Color ? "color" : "monochrome");
    // The pages are drawn to the paper's size already: no scaling.
    set("fit-to-page", "false");
    set("copies", "1");
    return options;
}

class SpooledJobWriter final : public DocumentWriter {
public:
    explicit SpooledJobWriter(QPrinter& printer) : m_printer(printer) {}
    ~SpooledJobWriter() override { dropUnfinished(); }

    bool open() override
    {
        if (m_printer.outputFormat() != QPrinter::NativeFormat || m_printer.printerName().isEmpty()) {
            m_error = QStringLiteral("no printer queue");
            return false;
        }
        if (!m_file.open()) {
            m_error = m_file.errorString();
            return false;
        }
        m_pdf.emplace(&m_file);
        // The printer's paper and margins: the origin stays at the corner
        // of the printable area the printer reports.
        m_pdf->setPageLayout(m_printer.pageLayout());
        m_pdf->setResolution(m_printer.resolution());
        m_pdf->setTitle(m_printer.docName());
        m_pdf->setCreator(QStringLiteral("Quorvel"));
        // The pages are drawn on the temporary PDF as on any paged device.
        m_drawn = DocumentWriter::pagedDevice(*m_pdf);
        if (!m_drawn->open()) {
            m_error = QStringLiteral("cannot draw the job");
            return false;
        }
        m_opened = true;
        return true;
    }

    bool addCard(const CardData& card) override
    {
        if (!m_opened || !m_drawn->addCard(card))
            return false;
        ++m_pages;
        return true;
    }

    bool addPage(const PageDrawing& draw) override
    {
        if (!m_opened || !m_drawn->addPage(draw))
            return false;
        ++m_pages;
        return true;
    }

private:
    Status close(bool keep) override
    {
        if (!m_opened)
            return Status::CannotOpen;
        m_opened = false;
        if (!keep)
            m_drawn->cancel();
        const bool ended = m_drawn->finish() == Status::Written;
        m_drawn.reset();
        m_pdf.reset();
        if (!keep)
            return Status::Cancelled; // the temporary file goes with the writer
        if (!ended || !m_file.flush() || m_file.error() != QFileDevice::NoError) {
            m_error = m_file.errorString();
            return Status::CutShort;
        }
        const auto options = jobOptions(m_printer);
        int count = 0;
        cups_option_t* cupsOptions = nullptr;
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
        const std::string queue = m_printer.printerName().toStdString();
        const std::string file = m_file.fileName().toStdString();
        const std::string title = m_printer.docName().toStdString();
        const int job = cupsPrintFile(queue.c_str(), file.c_str(), title.c_str(), count, cupsOptions);
        cupsFreeOptions(count, cupsOptions);
        if (job == 0) {
            m_error = QString::fromUtf8(cupsLastErrorString());
            return Status::Refused;
        }
        return Status::Written;
    }

    QPrinter& m_printer;
    QTemporaryFile m_file;
    std::optional<QPdfWriter> m_pdf;
    std::unique_ptr<DocumentWriter> m_drawn; // draws on m_pdf
};

} // namespace

std::unique_ptr<DocumentWriter> spooledPrinterJob(QPrinter& printer)
{
    return std::make_unique<SpooledJobWriter>(printer);
}

} // namespace quorvel
