// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace quorvel {

class QtDrawingSurface;

// The printer the window prints on, for the whole run: the system's default
// printer until the user confirms a configuration in the printer set-up;
// from then on exactly that configuration (printer, paper size,
// orientation, paper source, duplex, colour mode). Nothing of it is stored
// between runs.
class CardPrinter {
public:
    // Edits a printer configuration in place; returns true when the user
    // confirmed it. The printer handed in already holds the configuration in
    // use, so the set-up opens on it.
    using Setup = std::function<bool(QWidget* parent, QPrinter& printer)>;

    CardPrinter();
    ~CardPrinter();
    CardPrinter(const CardPrinter&) = delete;
    CardPrinter& operator=(const CardPrinter&) = delete;

    // Runs `setup` (default: standardSetup) on a copy of the configuration
    // in use; the copy replaces it only when the user confirms, so a
    // cancelled set-up changes nothing. Returns whether it was confirmed.
    bool runSetup(QWidget* parent, const Setup& setup = {});

    // The configuration confirmed in the set-up, or null while the system's
    // default printer is used.
    const QPrinter* configured() const { return m_configured.get(); }
    // The name of the printer confirmed in the set-up; empty: the default.
    QString printerName() const;

    // Prints into this PDF file instead of on a printer (empty: on the
    // printer). A file has no unprintable band: its origin is the sheet's
    // corner.
    void setOutputFile(const QString& pdfPath) { m_outputFile = pdfPath; }
    const QString& outputFile() const { return m_outputFile; }

    // The platform's print dialog in its set-up form: printer and paper only,
    // no page range, selection, copies or printing to a file, and a
    // confirming button that does not print. `title` names it (empty: the
    // toolkit's own title).
    static bool standardSetup(QWidget* parent, QPrinter& printer, const QString& title = {});

    // One document being printed: the printer and a drawing surface whose
    // origin is the corner of the printable area the printer reports (the
    // sheet's corner for a file), in the printer's own resolution, unscaled.
    // Destroying the job ends the page and the document and hands the
    // document to the printing system.
    class Job {
    public:
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        QtDrawingSurface& surface();
        QPrinter& printer();

    private:
        friend class CardPrinter;
        struct Impl;
        explicit Job(std::unique_ptr<Impl> impl);
        std::unique_ptr<Impl> m_impl;
    };

    enum class Status {
        Started,
        NoPrinter, // no printer configured and no system default
        NoSurface, // the printer could not be opened for drawing
    };
    struct Start {
        Status status = Status::NoPrinter;
        std::unique_ptr<Job> job; // set only when started
    };
    // Begins a document named `documentName` and its first page on the
    // printer in use.
    Start begin(const QString& documentName);

    // The printer in use made ready for a document named `documentName`,
    // with the origin where begin() puts it, for callers that open the
    // painter themselves (a print preview, a run over many cards). `owned`
    // is set when the printer was made for this document (the default
    // printer, a file); else `printer` is the configuration confirmed in
    // the set-up.
    struct Target {
        Status status = Status::NoPrinter;
        std::unique_ptr<QPrinter> owned;
        QPrinter* printer = nullptr; // set only when status is Started
    };
    Target prepare(const QString& documentName);

private:
    std::unique_ptr<QPrinter> m_configured;
    QString m_outputFile;
};

} // namespace quorvel
