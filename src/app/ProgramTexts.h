// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quorvel {

// The program's own texts: menus and messages that the string table of the
// records program never had. They live in a resource of their own beside
// the string table of the language build, so that table stays as it is.
// Texts with %1, %2 take arguments in that order.
enum class ProgramText : int {
    PreviewEntry,          // context menu: the preview of the card "&Imprimer" prints
    PrintListEntry,        // context menu: every card of the list, one job
    SavePdfEntry,          // context menu: the card or the list to a PDF file
    PreviewTitle,
    PrintListTitle,
    PrintListQuestion,     // %1 cards, %2 printer
    PrintListProgress,     // %1 done, %2 total
    PrintListCancel,
    PrintListDone,         // %1 cards printed
    BlankNamesSkipped,     // %1 records without a name
    PrintListCancelled,    // %1 cards already sent
    NothingToPrint,
    SavePdfTitle,
    SavePdfFilter,
    SavePdfWholeList,      // %1 cards
    SavePdfCurrentCard,    // %1 name
    SavePdfListFileName,   // %1 service year
    SavePdfCardFileName,   // %1 service year, %2 name
    SavePdfReplace,        // %1 file name
    SavePdfProgress,       // %1 done, %2 total
    SavePdfDone,           // %1 pages, %2 file
    SavePdfCancelled,
    SavePdfFailed,         // %1 file, %2 reason
    SavePdfNotAFile,       // %1 file
};

// UTF-8 text of the language build; never empty.
std::string_view programText(ProgramText id);

} // namespace quorvel
