// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrintPreviewDialog;
class QWidget;

namespace quorvel {

// What a long run over the cards of the list shows while it works: the
// cards done of the total, and whether the user asked to stop.
class CardProgress {
public:
    virtual ~CardProgress() = default;
    virtual void setDone(int done, int total) = 0;
    virtual bool cancelled() const = 0;
};

// Where the cards of "Enregistrer en PDF" go, as chosen in the file dialog.
struct PdfChoice {
    QString path;
    bool wholeList = true; // false: the card shown in the window only
};

// What the file dialog is given to propose.
struct PdfRequest {
    QString folder;       // the data folder
    QString listFileName; // proposed for the whole list
    QString cardFileName; // proposed for the card shown
    QString cardName;     // the name of the card shown; empty: no card to save alone
    int listCount = 0;
};

// The dialogs of the list commands. Each one left empty is the real dialog;
// tests put their own in, so nothing ever waits for a person.
struct CardListDialogs {
    // A question with the answers Oui and Non; true for Oui.
    std::function<bool(QWidget* parent, const QString& title, const QString& question)> confirm;
    // A short report with one OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> inform;
    // The progress of a run of `total` cards, with its Cancel button.
    std::function<std::unique_ptr<CardProgress>(QWidget* parent, const QString& title, int total)> progress;
    // The standard file dialog with the choice of the card or the list;
    // no value when cancelled.
    std::function<std::optional<PdfChoice>(QWidget* parent, const PdfRequest& request)> choosePdf;
    // Runs the preview dialog (modal by default).
    std::function<void(QPrintPreviewDialog& preview)> runPreview;
};

// Fills every empty member of `dialogs` with the real dialog.
void completeWithStandardDialogs(CardListDialogs& dialogs);

// How a run over cards ended.
struct CardRunResult {
    int printed = 0; // pages drawn
    int skipped = 0; // records whose name is blank: no page
    bool cancelled = false;
};

// Draws the card of each record on a page of its own of one paged device
// (a printer or a PDF writer), in the given order, on a surface made from
// `painter` as a single card is printed. A record whose composed name is
// blank gives no page. With a progress, the pending events are processed
// before each page, so the window repaints and Cancel is seen; after Cancel
// no further page is begun. `unitsPerInch` 0 takes the device's own
// resolution.
CardRunResult drawCardPages(QPagedPaintDevice& device, QPainter& painter, int unitsPerInch,
                            const std::vector<int>& records, const std::function<CardData(int)>& cardFor,
                            CardProgress* progress);

} // namespace quorvel
