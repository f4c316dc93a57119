// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quorvel {

// The program's own texts: menus and messages that the string table of the
// records program never had. They live in a resource of their own beside
// the string table of the language build, so that table stays as it is.
// Texts with %1, %2 take arguments in that order.
enum class ProgramText : int {
    PreviewEntry,   // context menu: the preview of the card "&Imprimer" prints
    PrintListEntry, // context menu: every card of the list, one job
    SavePdfEntry,   // context menu: the card or the list to a PDF file
    PreviewTitle,
    PrintListTitle,
    PrintListQuestion, // %1 cards, %2 printer
    PrintListProgress, // %1 done, %2 total
    PrintListCancel,
    PrintListDone,      // %1 cards printed
    BlankNamesSkipped,  // %1 records without a name
    PrintListCancelled, // %1 cards already sent
    NothingToPrint,
    SavePdfTitle,
    SavePdfFilter,
    SavePdfWholeList,    // %1 cards
    SavePdfCurrentCard,  // %1 name
    SavePdfListFileName, // %1 service year
    SavePdfCardFileName, // %1 service year, %2 name
    SavePdfReplace,      // %1 file name
    SavePdfProgress,     // %1 done, %2 total
    SavePdfDone,         // %1 pages, %2 file
    SavePdfCancelled,
    SavePdfFailed,   // %1 file, %2 reason
    SavePdfNotAFile, // %1 file
    // The visual layout view: its context menu entry, its title (followed
    // by " - " and the card version's name), the names of its movable items
    // separated by "|" in the view's order, its controls and notes.
    LayoutViewEntry,
    LayoutViewTitle,
    LayoutViewItemNames,
    LayoutViewItemLabel,
    LayoutViewXLabel,
    LayoutViewYLabel,
    LayoutViewXName,
    LayoutViewYName,
    LayoutViewMillimetres,
    LayoutViewXMmName,
    LayoutViewYMmName,
    LayoutViewMillimetreMessage,
    LayoutViewUndo,
    LayoutViewUndoName,
    LayoutViewHelp,
    LayoutViewAnointedNote,
    LayoutViewBodyNote,
    LayoutViewOk,
    LayoutViewCancel,
    LayoutViewFullCardNote,
    // %1 item, %2 X in inches, %3 X in mm, %4 Y in inches, %5 Y in mm
    LayoutViewPosition,
    CalibrateEntry, // context menu: the card stock calibration assistant
    CalibrateTitle,
    CalibrationSheetTitle, // printed on the calibration sheet
    CalibrationSheetSteps, // printed on the sheet, one line per \n
    CalibrationIntro,      // the assistant's first step
    CalibrationPrintSheet, // button: print the sheet
    CalibrationSheetSent,  // %1 printer
    CalibrationReadings,   // the assistant's second step
    CalibrationScaleA,     // the line each scale is read against
    CalibrationScaleB,
    CalibrationScaleC,
    CalibrationScaleD,
    CalibrationInches, // %1 inches
    CalibrationTopMargin,
    CalibrationLeftMargin,
    CalibrationBefore,
    CalibrationAfter,
    CalibrationOutOfRange,    // %1 margin name, %2 inches wanted, %3 what to do
    CalibrationMoveCardDown,  // the top margin would go below 0.00
    CalibrationMoveCardRight, // the left margin would go below 0.00
    CalibrationMoveCardBack,  // a margin would go above 9.99
    CalibrationSheetDocument, // the print job's name
    SavePdfCutShort,          // reason for SavePdfFailed: a full disk or a file-size limit
    PrintListCancelledNothingSent,
    PrintListRefused, // %1 printer, %2 reason
    // Names a screen reader gives the controls that show no text of their own.
    PublisherListName,   // the publisher list of the card window
    HeaderPreviewName,   // the small drawing of the card header
    BodyPreviewName,     // the small drawing of the monthly figures
    OptionsDialogName,   // the options dialog, whose title bar is blank
    CardVersionListName, // the card versions of the options dialog
    TrueSizeNote,        // the print preview's title at true size: %1 title
    // The month boxes' names: MonthNameFirst + calendar month (0 = January).
    MonthJanuary,
    MonthFebruary,
    MonthMarch,
    MonthApril,
    MonthMay,
    MonthJune,
    MonthJuly,
    MonthAugust,
    MonthSeptember,
    MonthOctober,
    MonthNovember,
    MonthDecember,
    ProfileNotText, // %1 profile file: the settings of the run are not saved
    MonthNameFirst = MonthJanuary,
};

// UTF-8 text of the language build; never empty.
std::string_view programText(ProgramText id);

} // namespace quorvel
