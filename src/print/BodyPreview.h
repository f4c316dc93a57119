// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LanguageProfile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "print/CardData.h"
#include "print/CardDates.h"
#include "print/DrawingSurface.h"

#include <array>

namespace quorvel {

// What the small drawing of the card body reads from the window.
struct BodyPreviewInput {
    const PublisherTable* table = nullptr;
    const RemarkTable* remarks = nullptr; // null: no remarks
    int selection = -1;                   // record index of the list's selection, negative for none
    bool previousYearBox = false;         // state of "Année de service précédente"
    bool previousServiceYear = false;     // the window's value as last handled
    std::array<bool, 12> monthOn{};       // month boxes, row 0 = September
    bool totalsOn = false;                // totals box
    bool fullCard = false;
    CardDates dates;
    LanguageProfile language;
};

// The preview's input for the card the window would print: every value
// from that CardData, so that the preview and the printed card cannot
// differ. `selection` is the list's selection and `previousYearBox` the
// state of its check box, which the window has not handled yet while a
// click is on its way.
BodyPreviewInput bodyPreviewInput(const CardData& card, int selection, bool previousYearBox);

// The preview's fixed proportions for a box of width w and height h.
struct BodyPreviewGeometry {
    int colW = 0; // column unit
    int rowH = 0; // row unit
    int cx = 1, cy = 1;
    int yH = 0; // top of the titles
    int xM = 0; // right end of the row labels
    int yT = 0; // top of the totals row texts
    int xR = 0; // left end of the remarks

    static BodyPreviewGeometry forBox(int width, int height, int borderWidth, int borderHeight);
    int rowTop(int row) const { return (row + 1) * rowH + cy; }
    int figureRight(int column) const { return (column + 2) * colW - 10 * cx; }
};

// The twelve months, the totals and their titles of the shown service year,
// grey for what a click on the check boxes would leave off the card. The
// box is a client rectangle: (0, 0, width, height). Changes no state.
void paintBodyPreview(DrawingSurface& surface, const Rect& box, const BodyPreviewInput& input);

} // namespace quorvel
