// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"

#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace quorvel {
class DrawingSurface;
}

namespace quorvel {

// What a long run over many cards shows while it works: the cards done of
// the total, and whether the user asked to stop.
class CardProgress {
public:
    virtual ~CardProgress() = default;
    virtual void setDone(int done, int total) = 0;
    virtual bool cancelled() const = 0;
};

// How a run over cards ended.
struct CardRunResult {
    int printed = 0; // pages drawn
    int skipped = 0; // records whose name is blank: no page
    bool cancelled = false;
};

// The one way the program writes a document of cards, whatever its
// destination: a printer (or a print preview) made ready by the caller, a
// PDF file, or PNG files, one per page. It opens the destination, starts a
// page per card, and tells whether the document reached its destination
// whole. A file is written whole or not at all: its pages go to a
// temporary file beside it, put in place only when the last byte is known
// to be on the disk; any failure or cancel leaves no file and no temporary
// file behind.
class DocumentWriter {
public:
    enum class Status {
        Written,        // the whole document is at its destination
        NothingPrinted, // no card had a name: no page, no file
        Cancelled,      // dropped on request; no file
        CannotOpen,     // the destination could not be opened (errorString says why)
        CutShort,       // a write stopped short: a full disk, a file-size limit
        Refused,        // the printer did not take the document
    };

    // A PDF file of `pageSize` at `dpi` units per inch, its origin at the
    // sheet's corner.
    static std::unique_ptr<DocumentWriter> pdfFile(const QString& path, const QPageSize& pageSize, int dpi,
                                                   const QString& creator);
    // PNG pictures of the sheet at `dpi`; with `numbered`, page n goes to
    // "name-n.png" beside `path`, else every page to `path` itself.
    static std::unique_ptr<DocumentWriter> pngFiles(const QString& path, bool numbered, const QPageSize& pageSize,
                                                    int dpi);
    // A printer or preview page device the caller made ready (its origin,
    // its paper). `unitsPerInch` 0 takes the device's own resolution.
    // `abort`, when given, is called on cancel, so that a device that can
    // drop a job does so.
    static std::unique_ptr<DocumentWriter> pagedDevice(QPagedPaintDevice& device, int unitsPerInch = 0,
                                                       std::function<void()> abort = {});

    virtual ~DocumentWriter();
    DocumentWriter(const DocumentWriter&) = delete;
    DocumentWriter& operator=(const DocumentWriter&) = delete;

    // Opens the destination; on false, finish() reports CannotOpen.
    [[nodiscard]] virtual bool open() = 0;
    // The card on a page of its own; false when it prints nothing (a blank
    // name), and no page is begun.
    virtual bool addCard(const CardData& card) = 0;
    // A page of its own drawn by `draw` on the document's surface (a sheet
    // that is not a card, such as the calibration sheet); false when the
    // destination cannot take such a page.
    using PageDrawing = std::function<void(DrawingSurface&)>;
    virtual bool addPage(const PageDrawing& draw);
    // The cards of `records` in order. With a progress, pending events are
    // processed before each page, so the window repaints and Cancel is
    // seen; after Cancel no further page is begun and the document is
    // dropped (cancel()).
    CardRunResult addCards(const std::vector<int>& records, const std::function<CardData(int)>& cardFor,
                           CardProgress* progress);
    // Drops the document: nothing more reaches the destination.
    void cancel() { m_cancelled = true; }
    // Ends the document and reports whether it reached its destination
    // whole. Called once; the destructor finishes an unfinished document
    // as cancelled.
    [[nodiscard]] Status finish();

    int pages() const { return m_pages; }
    // Why the destination could not be opened or written, as the system
    // says it.
    const QString& errorString() const { return m_error; }
    // The file that failed (for a PNG run, the page that failed).
    const QString& failedFile() const { return m_failedFile; }

protected:
    DocumentWriter() = default;
    // Puts the document in place, or drops it when `keep` is false.
    virtual Status close(bool keep) = 0;
    // For the destructors of the destinations: a document never finished
    // is dropped.
    void dropUnfinished();

    int m_pages = 0;
    bool m_opened = false;
    bool m_failed = false; // a write failed already: the document is lost
    Status m_failure = Status::CutShort;
    QString m_error;
    QString m_failedFile;

private:
    bool m_cancelled = false;
    bool m_finished = false;
};

} // namespace quorvel
