// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"

#include "CardFixture.h"

#include "CongregationWriter.h"
#include "data/CodePage.h"
#include "data/ExtendedFile.h"
#include "data/NameFormat.h"
#include "print/CardText.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace quorvel {
namespace {

using test::CardFixture;

// Today December 2024 makes November the report month, so the October placement in slot 0 is
// drawn; with totals off, "12" is the last text, after the header's name.
TEST(PrintJob, OneDocumentOfOnePageHeaderFirst)
{
    CardFixture f(2024, 12);
    f.r.setWord(Placements, 9, 0, 12);
    f.put();
    f.card.totalsOn = false;
    RecordingSurface s;
    EXPECT_TRUE(printCard(s, f.card));
    EXPECT_EQ(s.documentName(), "Card Header");
    EXPECT_EQ(s.documentsStarted(), 1);
    EXPECT_EQ(s.documentsEnded(), 1);
    EXPECT_EQ(s.pagesStarted(), 1);
    EXPECT_EQ(s.pagesEnded(), 1);
    const auto& t = s.texts();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t.front().text, "Dupont, Jean");
    EXPECT_EQ(t.back().text, "12"); // the body comes after the header
    EXPECT_EQ(s.log().front(), "start document Card Header");
    EXPECT_EQ(s.log().back(), "end document");
    EXPECT_TRUE(s.objectProblems().empty());
}

// One blank-name case: the two name fields, the order used to compose the name, and whether
// printCard is expected to print.
struct BlankNameRow {
    const char* name;
    const char* first;
    const char* last;
    bool lastNameFirst;
    bool prints;
};
void PrintTo(const BlankNameRow& row, std::ostream* out) { *out << row.name; }

const BlankNameRow kBlankNameRows[] = {
    {"EmptyNames", "", "", false, false},
    {"SpacesOnly", "   ", "  ", false, false},
    {"EmptyLastNameFirst", "", "", true, true}, // "Last, First" keeps its comma
    {"FirstNameOnly", "Jean", "", false, true},
};

class BlankNameOf : public ::testing::TestWithParam<BlankNameRow> {};

TEST_P(BlankNameOf, PrintsOnlyWhenTheComposedNameShowsSomething)
{
    const BlankNameRow& c = GetParam();
    CardFixture f;
    f.setText(publisher_layout::kFirstName, c.first);
    f.setText(publisher_layout::kLastName, c.last);
    f.put();
    f.card.lastNameFirst = c.lastNameFirst;
    RecordingSurface s;
    // Composed only for the failure trace; the value does not feed printCard.
    const std::string composed = composeName(f.table, 1, c.lastNameFirst, f.card.language); // what the rule looks at
    SCOPED_TRACE("composed \"" + composed + "\"");
    EXPECT_EQ(printCard(s, f.card), c.prints);
    EXPECT_EQ(s.documentsStarted(), c.prints ? 1 : 0);
    // A refused card must not even start a document, so the surface log stays empty.
    if (!c.prints) {
        EXPECT_TRUE(s.log().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(PrintJob, BlankNameOf, ::testing::ValuesIn(kBlankNameRows),
                         [](const auto& row) { return std::string(row.param.name); });

// With selectedRecord 0, printCard returns false and leaves the log empty, so nothing is opened on
// the surface.
TEST(PrintJob, NoSelectedRecordPrintsNothing)
{
    CardFixture none;
    none.card.selectedRecord = 0;
    RecordingSurface s;
    EXPECT_FALSE(printCard(s, none.card));
    EXPECT_TRUE(s.log().empty());
}

// Header, every month and the totals switched off still give a successful print of one empty page.
TEST(PrintJob, HeaderOffLeavesOnlyTheBody)
{
    CardFixture f(2024, 12);
    f.card.printHeader = false;
    f.card.monthOn.fill(false);
    f.card.totalsOn = false;
    RecordingSurface s;
    EXPECT_TRUE(printCard(s, f.card));
    EXPECT_TRUE(s.texts().empty()); // a blank page, still one document
    EXPECT_EQ(s.pagesStarted(), 1);
}

// One card-text case: the table index to select, whether the full name is wanted, the name order,
// and the display name and mobile text expected.
struct CardTextRow {
    const char* name;
    int index;
    bool useFullName, lastNameFirst;
    const char* displayName;
    const char* mobile;
};
void PrintTo(const CardTextRow& row, std::ostream* out) { *out << row.name; }

const CardTextRow kCardTextRows[] = {
    {"FullNameWanted", 1, true, false, "Jean-Baptiste Dupont-Lefèvre", "06 11 22"},
    {"ComposedLastNameFirst", 1, false, true, "Dupont, Jean", "06 11 22"},
    {"ComposedFirstNameFirst", 1, false, false, "Jean Dupont", "06 11 22"},
    {"NoExtendedRecord", 2, true, true, "Martin, Anne", ""}, // no extended record: the composed name
};

// TempDirTest provides dir, where the congregation files are written and then read back.
class CardTextOf : public quorvel::testing::TempDirTest, public ::testing::WithParamInterface<CardTextRow> {};

TEST_P(CardTextOf, FullNameWhenFoundAndWanted)
{
    datawriter::Congregation c;
    datawriter::PublisherSpec withFull;
    withFull.firstName = "Jean";
    withFull.lastName = "Dupont";
    withFull.mobilePhone = "06 11 22";
    withFull.publisherId = 7;
    // Links Jean to extended record 1, whose entry below carries publisher id 7 and the full name;
    // Anne has no link and no mobile phone.
    withFull.extendedRecordNumber = 1;
    datawriter::PublisherSpec plain;
    plain.firstName = "Anne";
    plain.lastName = "Martin";
    plain.publisherId = 8;
    c.publishers = {withFull, plain};
    std::string accented;
    // The full name is stored as CP1252 bytes, so the expected display name with "è" requires
    // settleCardTexts to decode it.
    ASSERT_TRUE(encodeText("Jean-Baptiste Dupont-Lefèvre", "CP1252", accented));
    c.extended.push_back({1, 7, accented, "", ""});
    c.writeTo(dir);

    PublisherTable table;
    GroupFile groups;
    loadPublisherData(table, groups, dir);
    ExtendedData extended;
    extended.directory = dir;
    loadExtendedCount(extended);

    const CardTextRow& k = GetParam();
    CardData card;
    card.table = &table;
    // Index 1 selects Jean Dupont and 2 Anne Martin, in the order the publishers were written.
    card.selectedRecord = k.index;
    card.language = LanguageProfile::fromCode("french");
    card.lastNameFirst = k.lastNameFirst;
    // The full name is used only when it is wanted and found; otherwise the name is composed in
    // the chosen order, as the NoExtendedRecord row shows.
    settleCardTexts(card, table, extended, k.useFullName);
    EXPECT_EQ(card.displayName, k.displayName);
    EXPECT_EQ(card.mobileText, k.mobile);
}

INSTANTIATE_TEST_SUITE_P(CardText, CardTextOf, ::testing::ValuesIn(kCardTextRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
