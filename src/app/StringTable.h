// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The numbers of the string table that the code asks for. A name ending in
// "First" is the first of a run of numbers that the code counts on from
// (for example CardMonthFirst + calendar month).
enum StringId : int {
    AboutMenuEntry = 101,
    PasswordPromptText = 102,
    PasswordRefused = 103,
    PreviewNameCaption = 104,
    PreviewAddressCaption = 105,
    PreviewPhoneCaption = 106,
    PreviewBirthDateCaption = 107,
    PreviewBaptismDateCaption = 108,
    PreviewAnointedCaption = 109,
    PreviewElderMark = 110,
    PreviewRegularPioneerMark = 111,
    PreviewServantMark = 112,
    AnointedMark = 113,   // "O"
    OtherSheepMark = 114, // "A.B."
    MarginValueMessage = 116,
    MonthAbbreviationBase = 116, // + month number 1 .. 12
    NamePositionSwitch = 132,    // "1": the header preview shows the name further right
    LanguageCodeWord = 133,
    AllPublishersCaption = 137,
    QuarterFractionBase = 140, // + quarters 1 .. 3: "¼", "½", "¾"
    LeadingZeroSwitch = 144,   // "1": a quarter hour alone keeps its leading 0
    PreviewMobileCaption = 145,
    CardVersionCount = 146, // the number of card versions of the build
    ProgramTitle = 147,
    LayoutDetailsTitle = 148,
    LayoutDefaultsButton = 149,
    MaleText = 150,
    FemaleText = 151,
    FirstNameSortCaption = 152,
    CardVersionNameFirst = 400,    // + card version
    LayoutXDefaultsFirst = 500,    // + 20 * card version + item
    LayoutYDefaultsFirst = 600,    // + 20 * card version + item
    LayoutBodyDefaultsFirst = 700, // + 20 * card version + body value
    PreviewRemarksCaption = 1019,
    AuxiliaryPioneerRemark = 1026,
    GroupCaption = 1058,
    PreviewTotalCaption = 1068,
    PreviewMonthFirst = 1203,  // + calendar month
    PreviewColumnFirst = 1415, // + column
    PlacementsCaption = 1420,
    VideoShowingsCaption = 1421,
    CardTitle = 1422,
    CardNameCaption = 1423,
    CardAddressCaption = 1424,
    CardPhoneCaption = 1425,
    CardMobileCaption = 1426,
    CardBirthDateCaption = 1427,
    CardBaptismDateCaption = 1428,
    CardAnointedCaption = 1429,
    CardElderCaption = 1430,
    CardServantCaption = 1431,
    CardRegularPioneerCaption = 1432,
    CardServiceYearCaption = 1433,
    CardColumnFirst = 1434, // + column
    CardMonthFirst = 1440,  // + calendar month
    CardTotalCaption = 1452,
    CardFormCode = 1453,
    CardColumnWidths = 1454,
    CardHeaderPositions = 1459,
    CardFrameOffset = 1464,
    CardGridRows = 1465,
    PioneersCaption = 1466,
    UnassignedCaption = 1467,
};

// Texts of the build's string table by number, UTF-8. A number the table
// lacks gives the empty text, never an error: several callers rely on that
// (for example a layout default that a card version does not define).
std::string_view loadString(int id);

// The leading decimal number of a string-table text, 0 when there is none.
// Used for the table's numeric switches (card version count, name position).
int loadStringNumber(int id);

} // namespace quorvel
