// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardFixture.h"

#include "print/CardContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using test::CardFixture;

// Columns of the body table: five figure kinds, then the remarks.
constexpr int kHours = 2;
// Column indices in the order BodyTableHasMonthsTotalsAndTheFigureColumns expects: 0 Publ., 1
// Vidéos, 2 Heures, 3 N.Vis, 4 Études, 5 Observations.
constexpr int kStudies = 4;
constexpr int kRemarks = 5;
// Rows 0 to 11 are the months September to August and row 12 is the Total row, so a body has 13
// rows.
constexpr int kTotalsRow = 12;

// Returns the value of the first item with this caption. When no item has it, it returns "(none)",
// so a missing caption fails the comparison instead of reading past the vector.
std::string valueOf(const std::vector<CardHeaderItem>& items, const std::string& caption)
{
    for (const CardHeaderItem& item : items)
        if (item.caption == caption)
            return item.value;
    return "(none)";
}

TEST(CardContent, HeaderItemsReadTheCardInReadingOrder)
{
    CardFixture f(2026, 11);                             // report month October
    f.setByte(publisher_layout::kPersonFlags, 0x20 | 2); // male elder
    f.r.setPioneer(9, 0, 2);
    f.put();
    const std::vector<CardHeaderItem> items = cardHeaderItems(f.card);
    std::vector<std::string> captions;
    for (const CardHeaderItem& item : items)
        captions.push_back(item.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Nom", "Homme", "Adresse", "Téléphone", "Tél cellulaire", "Date de Nais.",
                                        "Date du Bapt.", "Oint ou Autre Brebis", "Ancien", "Pionnier Permanant"}));
    EXPECT_EQ(valueOf(items, "Nom"), "Dupont, Jean");
    EXPECT_EQ(valueOf(items, "Adresse"), "12 rue des Lilas");
    EXPECT_EQ(valueOf(items, "Tél cellulaire"), "0611223344");
    // The fixture's record has a baptism date and no anointed mark, which gives the other-sheep
    // text.
    EXPECT_EQ(valueOf(items, "Oint ou Autre Brebis"), "A.B.");
    EXPECT_EQ(valueOf(items, "Ancien"), "X");
    const std::string text = cardHeaderText(f.card);
    // The text form gives one "caption: value" pair per line, starting with the name.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Nom: Dupont, Jean");
}

TEST(CardContent, HeaderWithoutAnyPublisherIsEmpty)
{
    CardFixture f;
    f.table.recordCount = 0;
    EXPECT_TRUE(cardHeaderItems(f.card).empty());
    EXPECT_EQ(cardHeaderText(f.card), "");
}

TEST(CardContent, BodyTableHasMonthsTotalsAndTheFigureColumns)
{
    CardFixture f(2024, 12);   // report month November: three months shown
    f.r.setHours(8, 0, 12, 2); // September 2024: 12 and a half hours
    f.r.setStudies(10, 0, 3);  // November: 3 studies
    f.r.setHours(0, 1, 40, 0); // January 2025 is still to come: not shown
    f.put();
    const CardBodyTable body = cardBodyTable(f.card);
    EXPECT_EQ(body.serviceYear, "2025");
    EXPECT_EQ(body.columns, (std::vector<std::string>{"Publ.", "Vidéos", "Heures", "N.Vis", "Études", "Observations"}));
    ASSERT_EQ(body.rows.size(), 13u);
    EXPECT_EQ(body.rows.front(), "Sep");
    EXPECT_EQ(body.rows[11], "Aoû");
    EXPECT_EQ(body.rows.back(), "Total");
    EXPECT_EQ(body.cells[0][kHours], "12½");
    EXPECT_EQ(body.cells[2][kStudies], "3");
    // Row 4 is January, counting from September in row 0.
    EXPECT_EQ(body.cells[4][kHours], "") << "January lies after the report month";
    // The total adds only the shown months, so January's 40 hours stay out of it.
    EXPECT_EQ(body.cells[kTotalsRow][kHours], "12½");
    EXPECT_EQ(body.cells[kTotalsRow][kStudies], "3");
    EXPECT_EQ(body.cells[kTotalsRow][kRemarks], "");
}

TEST(CardContent, BodyTableOfThePreviousYearShowsAllTwelveMonths)
{
    // With report month November 2024, the previous service year is 2024 and ends before it, so
    // all twelve of its months are shown, with August in row 11.
    CardFixture f(2024, 12);
    f.r.setHours(7, 0, 9, 0); // August 2024, slot 0 in the previous service year
    f.r.setPioneer(7, 0, 1);  // an auxiliary pioneer month
    f.put();
    f.card.previousServiceYear = true;
    const CardBodyTable body = cardBodyTable(f.card);
    EXPECT_EQ(body.serviceYear, "2024");
    EXPECT_EQ(body.cells[11][kHours], "9");
    // rfind at position 0 tests that the remark begins with PioAux, the text for pioneer status 1.
    EXPECT_EQ(body.cells[11][kRemarks].rfind("PioAux", 0), 0u);
    EXPECT_EQ(body.cells[kTotalsRow][kHours], "9");
}

TEST(CardContent, BodyTableWithoutSelectionHasHeadingsOnly)
{
    CardFixture f;
    f.r.setHours(8, 0, 12, 0);
    f.put();
    // Record 0 selects nothing here: the headings stay, and all 13 rows of cells are empty.
    f.card.selectedRecord = 0;
    const CardBodyTable body = cardBodyTable(f.card);
    ASSERT_EQ(body.cells.size(), 13u);
    for (const auto& row : body.cells)
        for (const std::string& cell : row)
            EXPECT_EQ(cell, "");
}

} // namespace
} // namespace quorvel
