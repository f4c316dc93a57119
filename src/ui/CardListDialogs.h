// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/qt/DocumentWriter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrintPreviewDialog;
class QWidget;

namespace quorvel {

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
    // A question with the answers Oui and Non; true for Oui. Enter gives
    // Oui, unless Oui would destroy something (`destructive`): then Non.
    std::function<bool(QWidget* parent, const QString& title, const QString& question, bool destructive)> confirm;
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

} // namespace quorvel
