#include "support/TempDir.h"

#include "CardFixture.h"

#include "data/ExtendedFile.h"
#include "CongregationWriter.h"
#include "data/CodePage.h"
#include "data/NameFormat.h"
#include "print/CardText.h"
#include "print/PrintJob.h"
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace quorvel {
namespace {

using test::CardFixture;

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

TEST(PrintJob, BlankNamePrintsNothing)
{
    struct Case {
        const char* first;
        const char* last;
        bool lastNameFirst;
        bool prints;
    };
    const Case cases[] = {
        {"", "", false, false},
        {"   ", "  ", false, false},
        {"", "", true, true}, // "Last, First" keeps its comma
        {"Jean", "", false, true},
    };
    for (const Case& c : cases) {
        CardFixture f;
        f.setText(publisher_layout::kFirstName, c.first);
        f.setText(publisher_layout::kLastName, c.last);
        f.put();
        f.card.lastNameFirst = c.lastNameFirst;
        RecordingSurface s;
        const std::string composed =
            composeName(f.table, 1, c.lastNameFirst, f.card.language); // what the rule looks at
        SCOPED_TRACE("composed \"" + composed + "\"");
        EXPECT_EQ(printCard(s, f.card), c.prints);
        EXPECT_EQ(s.documentsStarted(), c.prints ? 1 : 0);
        if (!c.prints)
            EXPECT_TRUE(s.log().empty());
    }
    CardFixture none;
    none.card.selectedRecord = 0;
    RecordingSurface s;
    EXPECT_FALSE(printCard(s, none.card));
    EXPECT_TRUE(s.log().empty());
}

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

class CardTextTest : public quorvel::testing::TempDirTest {};

TEST_F(CardTextTest, FullNameWhenFoundAndWanted)
{
    datawriter::Congregation c;
    datawriter::PublisherSpec withFull;
    withFull.firstName = "Jean";
    withFull.lastName = "Dupont";
    withFull.mobilePhone = "06 11 22";
    withFull.publisherId = 7;
    withFull.extendedRecordNumber = 1;
    datawriter::PublisherSpec plain;
    plain.firstName = "Anne";
    plain.lastName = "Martin";
    plain.publisherId = 8;
    c.publishers = {withFull, plain};
    std::string accented;
    ASSERT_TRUE(encodeText("Jean-Baptiste Dupont-Lefèvre", "CP1252", accented));
    c.extended.push_back({1, 7, accented, "", ""});
    c.writeTo(dir);

    PublisherTable table;
    GroupFile groups;
    loadPublisherData(table, groups, dir);
    ExtendedData extended;
    extended.directory = dir;
    loadExtendedCount(extended);

    struct Case {
        int index;
        bool useFullName, lastNameFirst;
        const char* name;
        const char* mobile;
    };
    const Case cases[] = {
        {1, true, false, "Jean-Baptiste Dupont-Lefèvre", "06 11 22"},
        {1, false, true, "Dupont, Jean", "06 11 22"},
        {1, false, false, "Jean Dupont", "06 11 22"},
        {2, true, true, "Martin, Anne", ""}, // no extended record: the composed name
    };
    for (const Case& k : cases) {
        CardData card;
        card.table = &table;
        card.selectedRecord = k.index;
        card.language = LanguageProfile::fromCode("french");
        card.lastNameFirst = k.lastNameFirst;
        settleCardTexts(card, table, extended, k.useFullName);
        EXPECT_EQ(card.displayName, k.name);
        EXPECT_EQ(card.mobileText, k.mobile);
    }
}

} // namespace
} // namespace quorvel
