// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFixture.h"

#include "DemoCongregation.h"
#include "data/CodePage.h"
#include "data/ExtendedFile.h"
#include "data/RemarksFile.h"

#include <set>

using namespace quorvel;
using namespace quorvel::datawriter;
using quorvel::testing::DataDirTest;

namespace {

class DemoCongregationTest : public DataDirTest {
protected:
    // The order matters. The files are written before any reader runs, the extended directory is
    // set before counting, and loadRemarks is given the table that was already loaded.
    void load(const DemoOptions& options)
    {
        demo = makeDemoCongregation(options);
        demo.writeTo(dir);
        loadPublisherData(table, groups, dir);
        extended.directory = dir;
        loadExtendedCount(extended);
        loadRemarks(remarks, table, dir);
    }

    Congregation demo;
    PublisherTable table;
    GroupFile groups;
    ExtendedData extended;
    RemarkTable remarks;
};

// The demo's content depends on this date alone, so equal dates give equal files and another date
// gives different ones.
DemoOptions day(int y, int m, int d)
{
    DemoOptions o;
    o.year = y;
    o.month = m;
    o.day = d;
    return o;
}

TEST(DemoCongregation, SameDayGivesTheSameBytes)
{
    const Congregation a = makeDemoCongregation(day(2026, 12, 13));
    const Congregation b = makeDemoCongregation(day(2026, 12, 13));
    EXPECT_EQ(a.publisherFileBytes(), b.publisherFileBytes());
    EXPECT_EQ(a.extendedFileBytes(), b.extendedFileBytes());
    EXPECT_EQ(a.remarksFileBytes(), b.remarksFileBytes());
    EXPECT_NE(a.publisherFileBytes(), makeDemoCongregation(day(2027, 3, 1)).publisherFileBytes());
}

TEST_F(DemoCongregationTest, ReadersFindWhatTheDemoPromises)
{
    load(day(2026, 12, 13)); // report month November 2026
    // There are 61 records: the header plus 60 publishers. Record i is compared with
    // demo.publishers[i - 1].
    ASSERT_EQ(table.recordCount, 61);
    // The demo data is scrambled, so the plain-text marker is not 'A'. With no password chosen, a
    // single blank is stored.
    EXPECT_NE(table.header().plainTextMarker(), 'A');
    EXPECT_EQ(table.header().dataPassword(), " ");
    EXPECT_EQ(groups.groupCount(), 4);

    int hidden = 0, anointed = 0, elders = 0, servants = 0, noGroup = 0, regular = 0, auxiliary = 0, accents = 0;
    for (int i = 1; i < table.recordCount; ++i) {
        const PublisherRecord r = table.record(i);
        const PublisherSpec& p = demo.publishers[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(r.firstName(), p.firstName);
        ASSERT_EQ(r.lastName(), p.lastName);
        ASSERT_EQ(r.address(), p.address);
        ASSERT_EQ(r.mobilePhone(), p.mobilePhone);
        EXPECT_TRUE(r.isMale() != r.isFemale());
        hidden += r.isHidden();
        anointed += r.isAnointed();
        elders += r.appointment() == 2;
        servants += r.appointment() == 1;
        noGroup += r.groupNumber() == 0;
        // Decoding from CP1252 changes a name only if it holds a byte above ASCII, so this counts
        // names with accented letters.
        if (decodeText(r.firstName(), "CP1252") != std::string(r.firstName()))
            ++accents;
        // Regular pioneers in every reported month: Sept 2025 .. Nov 2026.
        if (r.pioneerStatus(10, 0) == 2) {
            ++regular;
            // The second argument picks one of two year columns, and a regular pioneer must show
            // in both.
            EXPECT_EQ(r.pioneerStatus(8, 1), 2);
            EXPECT_GE(r.figureWord(Hours, 10, 0), 50);
        }
        for (int m = 0; m < 12; ++m)
            auxiliary += r.pioneerStatus(m, 0) == 1 || r.pioneerStatus(m, 1) == 1;
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_GE(anointed, 1);
    EXPECT_GE(elders, 2);
    EXPECT_GE(servants, 2);
    EXPECT_GE(noGroup, 1);
    EXPECT_GE(regular, 2);
    EXPECT_GE(auxiliary, 2);
    EXPECT_GE(accents, 5);
    // Nothing is reported after the report month.
    for (int i = 1; i < table.recordCount; ++i)
        EXPECT_EQ(table.record(i).figureWord(Hours, 11, 0), 0) << i;

    int found = 0, broken = 0;
    for (int i = 1; i < table.recordCount; ++i) {
        // Only linked publishers are looked up. Exactly one link in the demo is meant to fail.
        if (table.record(i).extendedRecordNumber() == 0)
            continue;
        if (findExtendedRecord(extended, table, i) & ExtendedHasFullName)
            ++found;
        else
            ++broken;
    }
    EXPECT_GE(found, 5);
    EXPECT_EQ(broken, 1);
    // The remark count includes the leading all-zero entry, hence the minus one.
    EXPECT_EQ(remarks.remarkCount - 1, static_cast<int>(demo.remarks.size()));
}

TEST_F(DemoCongregationTest, PasswordIsStoredInTheDataCodePage)
{
    DemoOptions o = day(2026, 12, 13);
    // The password is stored as CP1252 bytes, û as 0xFB and é as 0xE9. The summary says that one
    // is set but never shows its text.
    o.password = "Brûlé";
    load(o);
    EXPECT_EQ(table.header().dataPassword(), "Br\xFBl\xE9");
    EXPECT_NE(congregationSummary(dir).find("Password: set"), std::string::npos);
    EXPECT_EQ(congregationSummary(dir).find("Br"), std::string::npos);
}

struct BadPasswordRow {
    const char* name;
    const char* password;
};
void PrintTo(const BadPasswordRow& row, std::ostream* out) { *out << row.name; }

// The empty and blank passwords are refused along with the others, because a single blank is what
// the data holds when there is no password.
const BadPasswordRow kBadPasswordRows[] = {
    {"Empty", ""},
    {"Blank", " "},
    {"OutsideTheCodePage", "Иван"},
    {"TwentyOneCharacters", "123456789012345678901"},
};

class DemoCongregationBadPassword : public DemoCongregationTest,
                                    public ::testing::WithParamInterface<BadPasswordRow> {};

TEST_P(DemoCongregationBadPassword, RefusesAPasswordTheDataCannotHold)
{
    DemoOptions o = day(2026, 12, 13);
    o.password = GetParam().password;
    // The refusal comes from makeDemoCongregation itself, before any file exists.
    EXPECT_THROW(makeDemoCongregation(o), std::invalid_argument) << GetParam().password;
}

INSTANTIATE_TEST_SUITE_P(DemoCongregationTest, DemoCongregationBadPassword, ::testing::ValuesIn(kBadPasswordRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DemoCongregationTest, LargeTableFillsEveryLimit)
{
    // The large demo must reach the capacity each reader allows: the publisher records, the
    // extended records and the remarks. The summary must report those totals and count the one
    // hidden publisher apart.
    DemoOptions o = day(2026, 1, 5);
    o.large = true;
    load(o);
    EXPECT_EQ(table.recordCount, kRecordCapacity);
    EXPECT_EQ(extended.extendedRecordCount, extended_layout::kMaxRecords);
    EXPECT_EQ(remarks.remarkCount, remark_layout::kLastRemarkCount);
    const std::string summary = congregationSummary(dir);
    EXPECT_NE(summary.find("Publishers: 909 (908 listed, 1 hidden)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Remarks: 898"), std::string::npos) << summary;
}

} // namespace
