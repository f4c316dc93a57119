// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace quorvel {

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

    // Runs `setup` (the window passes the platform's print dialog) on a
    // copy of the configuration in use; the copy replaces it only when the
    // user confirms, so a cancelled set-up changes nothing. Returns whether
    // it was confirmed.
    bool runSetup(QWidget* parent, const Setup& setup);

    // The configuration confirmed in the set-up, or null while the system's
    // default printer is used.
    const QPrinter* configured() const { return m_configured.get(); }
    // The name of the printer confirmed in the set-up; empty: the default.
    QString printerName() const;

    // Prints into this PDF file instead of on a printer (empty: on the
    // printer). A file has no unprintable band: its origin is the sheet's
    // corner.
    void setOutputFile(const QString& pdfPath) { m_outputFile = pdfPath; }

    enum class Status {
        Started,
        NoPrinter, // no printer configured and no system default
    };
    // The printer in use made ready for a document named `documentName`:
    // on a printer the origin is the corner of the printable area the
    // printer reports, in the printer's own resolution, unscaled; on a file
    // the sheet's corner. The document writer draws on it. `owned`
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
