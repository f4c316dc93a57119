// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/qt/DocumentWriter.h"

#include "print/PrintJob.h"
#include "print/qt/CardImage.h"
#include "print/qt/QtDrawingSurface.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace quorvel {
namespace {

// Whether every byte written so far reached the file. A write that stops
// short (a full disk, a file-size limit) is not always reported by the file
// device, so the size on disk is compared with what was written.
bool writtenWhole(QSaveFile& file)
{
    return file.flush() && file.error() == QFileDevice::NoError && file.size() == file.pos();
}

// Drops a temporary file that holds a document that will not be used.
void discard(QSaveFile& file)
{
    file.cancelWriting();
    file.commit(); // with writing cancelled: removes the temporary file, leaves the target as it was
}

// A destination drawn through a painter: a PDF file or a paged device.
// Each card or page after the first starts a new page of the device.
class PaintedWriter : public DocumentWriter {
public:
    bool addCard(const CardData& card) override
    {
        if (!m_opened || !printCard(*m_surface, card))
            return false;
        ++m_pages;
        return true;
    }

    bool addPage(const PageDrawing& draw) override
    {
        if (!m_opened || m_failed)
            return false;
        m_surface->startDocument("Card Header");
        m_surface->startPage();
        draw(*m_surface);
        m_surface->endPage();
        m_surface->endDocument();
        ++m_pages;
        return true;
    }

protected:
    QPainter m_painter;
    std::optional<QtDrawingSurface> m_surface;
};

class PdfFileWriter final : public PaintedWriter {
public:
    PdfFileWriter(const QString& path, const QPageSize& pageSize, int dpi, const QString& creator)
        : m_file(path), m_pageSize(pageSize), m_dpi(dpi), m_creator(creator)
    {
    }
    ~PdfFileWriter() override { dropUnfinished(); }

    bool open() override
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_error = m_file.errorString();
            m_failedFile = m_file.fileName();
            return false;
        }
        m_writer.emplace(&m_file);
        m_writer->setPageSize(m_pageSize);
        m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        m_writer->setResolution(m_dpi);
        m_writer->setCreator(m_creator);
        m_writer->setTitle(QStringLiteral("Card Header"));
        if (!m_painter.begin(&*m_writer)) {
            m_error = QStringLiteral("cannot draw on the PDF writer");
            m_failedFile = m_file.fileName();
            discard(m_file);
            return false;
        }
        m_surface.emplace(m_painter, m_dpi, m_dpi);
        m_surface->setPagedDevice(&*m_writer); // each card after the first starts a new page
        m_opened = true;
        return true;
    }

private:
    Status close(bool keep) override
    {
        if (!m_opened)
            return Status::CannotOpen;
        m_opened = false;
        m_surface.reset();
        m_painter.end(); // writes the trailer
        m_writer.reset();
        if (!keep) {
            discard(m_file);
            return Status::Cancelled;
        }
        m_failedFile = m_file.fileName();
        if (!writtenWhole(m_file)) {
            m_error = m_file.errorString();
            discard(m_file);
            return Status::CutShort;
        }
        if (!m_file.commit()) {
            m_error = m_file.errorString();
            return Status::CutShort;
        }
        m_failedFile.clear();
        return Status::Written;
    }

    QSaveFile m_file;
    QPageSize m_pageSize;
    int m_dpi;
    QString m_creator;
    std::optional<QPdfWriter> m_writer;
};

QString numberedName(const QString& path, int page)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("-%1").arg(page) + path.mid(dot);
}

class PngFilesWriter final : public DocumentWriter {
public:
    PngFilesWriter(const QString& path, bool numbered, const QPageSize& pageSize, int dpi)
        : m_path(path), m_numbered(numbered), m_pageSize(pageSize), m_dpi(dpi)
    {
    }
    ~PngFilesWriter() override { dropUnfinished(); }

    // Every page is its own file, opened when it is drawn.
    bool open() override
    {
        m_opened = true;
        return true;
    }

    bool addCard(const CardData& card) override
    {
        if (!m_opened || m_failed)
            return false;
        const QImage image = cardImage(card, m_pageSize, m_dpi);
        if (image.isNull())
            return false; // a publisher without a name prints nothing
        const QString name = m_numbered ? numberedName(m_path, m_pages + 1) : m_path;
        // Encoded in memory first: the picture library does not clean up
        // after a write that fails half-way, so the file only gets whole bytes.
        QByteArray png;
        {
            QBuffer buffer(&png);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                return fail(Status::CutShort, name, QStringLiteral("cannot encode the picture"));
        }
        auto file = std::make_unique<QSaveFile>(name);
        if (!file->open(QIODevice::WriteOnly))
            return fail(Status::CannotOpen, name, file->errorString());
        if (file->write(png) != png.size() || !writtenWhole(*file)) {
            const QString why = file->errorString();
            discard(*file);
            return fail(Status::CutShort, name, why);
        }
        m_files.push_back(std::move(file));
        ++m_pages;
        return true;
    }

private:
    bool fail(Status status, const QString& name, const QString& why)
    {
        m_failed = true;
        m_failure = status;
        m_failedFile = name;
        m_error = why;
        return false;
    }

    Status close(bool keep) override
    {
        m_opened = false;
        if (!keep) {
            for (auto& file : m_files)
                discard(*file);
            m_files.clear();
            return Status::Cancelled;
        }
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            if (!m_files[i]->commit()) {
                m_failedFile = m_files[i]->fileName();
                m_error = m_files[i]->errorString();
                // The pages already in place go again, so that none is left.
                for (std::size_t j = 0; j < i; ++j)
                    QFile::remove(m_files[j]->fileName());
                for (std::size_t j = i + 1; j < m_files.size(); ++j)
                    discard(*m_files[j]);
                m_files.clear();
                return Status::CutShort;
            }
        }
        m_files.clear();
        return Status::Written;
    }

    QString m_path;
    bool m_numbered;
    QPageSize m_pageSize;
    int m_dpi;
    std::vector<std::unique_ptr<QSaveFile>> m_files;
};

class PagedDeviceWriter final : public PaintedWriter {
public:
    PagedDeviceWriter(QPagedPaintDevice& device, int unitsPerInch, std::function<void()> abort)
        : m_device(device), m_unitsPerInch(unitsPerInch), m_abort(std::move(abort))
    {
    }
    ~PagedDeviceWriter() override { dropUnfinished(); }

    bool open() override
    {
        if (!m_painter.begin(&m_device)) {
            m_error = QStringLiteral("the printer cannot be drawn on");
            return false;
        }
        if (m_unitsPerInch > 0)
            m_surface.emplace(m_painter, m_unitsPerInch, m_unitsPerInch);
        else
            m_surface.emplace(m_painter);
        m_surface->setPagedDevice(&m_device);
        m_opened = true;
        return true;
    }

private:
    Status close(bool keep) override
    {
        if (!m_opened)
            return Status::CannotOpen;
        m_opened = false;
        m_surface.reset();
        if (!keep && m_abort)
            m_abort();
        const bool ended = m_painter.end();
        if (!keep)
            return Status::Cancelled;
        return ended ? Status::Written : Status::Refused;
    }

    QPagedPaintDevice& m_device;
    int m_unitsPerInch;
    std::function<void()> m_abort;
};

} // namespace

DocumentWriter::~DocumentWriter() = default;

std::unique_ptr<DocumentWriter> DocumentWriter::pdfFile(const QString& path, const QPageSize& pageSize, int dpi,
                                                        const QString& creator)
{
    return std::make_unique<PdfFileWriter>(path, pageSize, dpi, creator);
}

std::unique_ptr<DocumentWriter> DocumentWriter::pngFiles(const QString& path, bool numbered, const QPageSize& pageSize,
                                                         int dpi)
{
    return std::make_unique<PngFilesWriter>(path, numbered, pageSize, dpi);
}

std::unique_ptr<DocumentWriter> DocumentWriter::pagedDevice(QPagedPaintDevice& device, int unitsPerInch,
                                                            std::function<void()> abort)
{
    return std::make_unique<PagedDeviceWriter>(device, unitsPerInch, std::move(abort));
}

void DocumentWriter::dropUnfinished()
{
    if (!m_finished) {
        m_finished = true;
        close(false);
    }
}

bool DocumentWriter::addPage(const PageDrawing&)
{
    // Only a destination with a drawing surface of its own takes a free page.
    return false;
}

CardRunResult DocumentWriter::addCards(const std::vector<int>& records, const std::function<CardData(int)>& cardFor,
                                       CardProgress* progress)
{
    CardRunResult result;
    const int total = static_cast<int>(records.size());
    for (int record : records) {
        // Events first: the window repaints and a Cancel pressed during the
        // last page is seen before another page is begun. A run without a
        // progress dialog is one short card and leaves the events alone, so
        // nothing the user does can start another run inside this one.
        if (progress) {
            QCoreApplication::processEvents();
            if (progress->cancelled()) {
                result.cancelled = true;
                cancel();
                break;
            }
        }
        if (m_failed)
            break; // the document is lost already: no use drawing more
        if (addCard(cardFor(record)))
            ++result.printed;
        else
            ++result.skipped;
        if (progress)
            progress->setDone(result.printed + result.skipped, total);
    }
    return result;
}

DocumentWriter::Status DocumentWriter::finish()
{
    if (m_finished)
        return Status::Cancelled;
    m_finished = true;
    if (!m_opened && !m_failed) {
        close(false);
        return Status::CannotOpen;
    }
    if (m_cancelled) {
        close(false);
        return Status::Cancelled;
    }
    if (m_failed) {
        close(false);
        return m_failure;
    }
    if (m_pages == 0) {
        close(false);
        return Status::NothingPrinted;
    }
    return close(true);
}

} // namespace quorvel
