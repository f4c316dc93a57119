// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/qt/CardPrinter.h"
#include "ui/CardListDialogs.h"

#include <vector>

class QPageSize;

namespace quorvel {

class CardSession;
class CPublisherCardDlg;

// The list commands of the card window's menu: the preview of the card
// "&Imprimer" would print, every card of the list in one print job, and the
// card shown or the whole list saved as a PDF file.
class CardListCommands {
public:
    // `dialogs`: those left empty are the real dialogs.
    CardListCommands(CPublisherCardDlg& window, CardListDialogs dialogs);

    void showPrintPreview();
    void printWholeList();
    void saveAsPdf();

private:
    const CardSession& session() const;
    // The printer the commands print on, made ready as "&Imprimer"'s own
    // (the set-up's configuration, the printable area's corner).
    CardPrinter::Target openCardPrinter();
    // "No Printer", as "&Imprimer" says it, and the focus back to the list.
    void refuseWithoutPrinter(const QString& title);
    QPageSize pdfPageSize();
    CardListDialogs& listDialogs();

    CPublisherCardDlg& m_window;
    CardListDialogs m_dialogs;
};

} // namespace quorvel
