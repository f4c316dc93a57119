// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "print/CardData.h"
#include "print/CardDates.h"
#include "print/DrawingSurface.h"

#include <string>

namespace quorvel {

// What the small drawing of the card header reads from the window. The
// table and the extended data are not const: a failed full-name lookup
// clears the publisher's link in memory for the rest of the run.
struct HeaderPreviewInput {
    PublisherTable* table = nullptr;
    ExtendedData* extended = nullptr; // null: nobody has a full name
    int selectedRecord = 0;
    bool useFullName = true;
    bool lastNameFirst = false;
    int cardVersion = 0;
    int dateFormat = 0;
    bool fullCard = false;
    bool previousServiceYear = false;
    CardDates dates;
    LanguageProfile language;
    bool printHeader = true; // check box "Imprimez l'en-tête"
    bool sexMarkOn = false;  // check box "H/F"
};

// The preview's input for the card the window would print: every value
// from that CardData, so that the preview and the printed card cannot
// differ. `table` is the card's own table, writable for the full-name
// look-up.
HeaderPreviewInput headerPreviewInput(const CardData& card, PublisherTable& table, ExtendedData* extended,
                                      bool useFullName);

// What the paint settles for the window: the name and mobile number that
// the printed header will use, and which check boxes belong on screen.
struct HeaderPreviewResult {
    bool drawn = false; // false with an empty table: nothing drawn, nothing settled
    std::string displayName;
    std::string mobileText;
    bool showFullNameBox = false;     // "Employez le nom complet"
    bool showLastNameFirstBox = true; // "Imprimer le nom de famille en premier"
    bool showSexMarkBox = false;      // "H/F"
    bool checkSexMarkBox = false;     // the complete card turns "H/F" on
};

// The preview's fixed proportions for a box of width w and height h.
struct HeaderPreviewGeometry {
    int h = 0;                          // row unit
    int y1 = 0, y2 = 0, y3 = 0, y4 = 0; // the four rules
    int d = 0;                          // how far below its rule a caption's bottom lies
    int x0 = 0;                         // left indent
    int R = 0;                          // right end of the rules and width unit
    int yU = 0, yL = 0;                 // upper and lower line of the appointment captions

    static HeaderPreviewGeometry forBox(int width, int height);
};

// White background, captions and rules. The box is a client rectangle:
// (0, 0, width, height).
void drawHeaderFrame(DrawingSurface& surface, const Rect& box, const HeaderPreviewInput& input);

// The whole header drawing of the selected publisher: frame, values and
// marks. Draws nothing when the table holds no record at all.
HeaderPreviewResult paintHeaderPreview(DrawingSurface& surface, const Rect& box, HeaderPreviewInput& input);

} // namespace quorvel
