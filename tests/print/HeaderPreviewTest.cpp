// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardFixture.h"
#include "support/TempDir.h"

#include "CongregationWriter.h"
#include "data/ByteOrder.h"
#include "print/HeaderPreview.h"
#include "print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using test::CardFixture;

// The header preview of record 1 of a CardFixture, 600 x 84 device units.
struct HeaderPreviewFixture : CardFixture {
    HeaderPreviewInput input;
    RecordingSurface surface;
    Rect box{0, 0, 600, 84};

    // Copies the card's dates into the preview input, so both read the same report month.
    explicit HeaderPreviewFixture(int year = 2024, int month = 12) : CardFixture(year, month)
    {
        input.table = &table;
        input.selectedRecord = 1;
        input.dates = card.dates;
        input.language = LanguageProfile::fromCode("french");
    }
    // Copies the record bytes into the table before painting, so setByte and setText calls made
    // after construction take effect.
    HeaderPreviewResult paint()
    {
        put();
        return paintHeaderPreview(surface, box, input);
    }
    // Texts drawn at exactly this point, in order.
    std::vector<std::string> textsAt(int x, int y) const
    {
        std::vector<std::string> found;
        for (const auto& op : surface.texts())
            if (op.anchor == Point{x, y})
                found.push_back(op.text);
        return found;
    }
};

// For a 600 × 84 box, the rows lie at 15, 30, 45 and 69, and the rules run from x0 15 to R 585. yU
// and yL sit d + 1 = 6 units above and below the fourth row.
TEST(HeaderPreviewGeometry, SixHundredByEightyFourBox)
{
    const auto g = HeaderPreviewGeometry::forBox(600, 84);
    EXPECT_EQ(g.h, 3);
    EXPECT_EQ(g.y1, 15);
    EXPECT_EQ(g.y2, 30);
    EXPECT_EQ(g.y3, 45);
    EXPECT_EQ(g.y4, 69);
    EXPECT_EQ(g.d, 5);
    EXPECT_EQ(g.x0, 15);
    EXPECT_EQ(g.R, 585);
    EXPECT_EQ(g.yU, 69 - 1 - 5);
    EXPECT_EQ(g.yL, 69 + 1 + 5);
}

// Captions are drawn bottom-left, 5 units below their row, and each is followed by a 1-unit rule
// that starts at the caption's right end.
TEST(HeaderPreview, FrameCaptionsAndRulesFollowTheCaptions)
{
    HeaderPreviewFixture f;
    f.paint();
    EXPECT_TRUE(f.surface.objectProblems().empty());

    // The caption font is Arial, 9 units, in the profile's character set.
    const auto* name = f.surface.findText("Nom ");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font, (FontSpec{"Arial", 9, 400, 0, kSwissFamily}));
    EXPECT_EQ(name->anchor, (Point{15, 20}));
    EXPECT_EQ(name->align, (TextAlign{HAlign::Left, VAlign::Bottom, true}));

    // Each rule runs on its row's height from the end of its caption.
    const auto rules = f.surface.linesWithPen(1);
    auto ruleEndingAt = [&](int y, int x) {
        for (const auto& line : rules)
            if (line.from.y == y && line.to == Point{x, y})
                return &line;
        return static_cast<const RecordingSurface::LineOp*>(nullptr);
    };
    const auto* row1 = ruleEndingAt(15, 585);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->from.x, name->right);
    EXPECT_NE(ruleEndingAt(30, 585), nullptr);
    // Row three splits at R/3 = 195 and R − R/3 = 390. Row four's rules stop at R/2 − R/12 = 244
    // and R − R/4 = 439, before the captions that follow them.
    EXPECT_NE(ruleEndingAt(45, 585 / 3), nullptr);
    EXPECT_NE(ruleEndingAt(45, 585 - 585 / 3), nullptr);
    EXPECT_NE(ruleEndingAt(45, 585), nullptr);
    EXPECT_NE(ruleEndingAt(69, 585 / 2 - 585 / 12), nullptr); // up to the hope caption
    EXPECT_NE(ruleEndingAt(69, 585 - 585 / 4), nullptr);      // up to the pioneer caption

    const auto* phone = f.surface.findText(" Tél cellulaire ");
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->anchor, (Point{585 / 3, 50}));
    const auto* elder = f.surface.findText(" [   ] Ancien");
    ASSERT_NE(elder, nullptr);
    // The elder caption sits at x 439 and y 62 = 69 + 5 − 12. The servant caption stands R/9 = 65
    // units further right and does not follow the current position.
    EXPECT_EQ(elder->anchor, (Point{585 - 585 / 4, 69 + 5 - 12}));
    const auto* servant = f.surface.findText(" [   ] Assistant min.");
    ASSERT_NE(servant, nullptr);
    EXPECT_EQ(servant->anchor, (Point{585 - 585 / 4 + 585 / 9, 62}));
    EXPECT_FALSE(servant->align.followCurrentPosition);
}

// A table with no records gives drawn false and leaves the surface's log empty.
TEST(HeaderPreview, EmptyTableDrawsNothingAndSettlesNothing)
{
    PublisherTable empty; // recordCount 0
    HeaderPreviewInput input;
    input.table = &empty;
    RecordingSurface surface;
    const auto result = paintHeaderPreview(surface, {0, 0, 600, 84}, input);
    EXPECT_FALSE(result.drawn);
    EXPECT_TRUE(surface.log().empty());
}

TEST(HeaderPreview, ValuesStandOnTheirRules)
{
    HeaderPreviewFixture f;
    f.input.dateFormat = 0;
    const auto result = f.paint();
    ASSERT_TRUE(result.drawn);
    const int x0 = 15, R = 585;
    // With lastNameFirst left off, the display name puts the first name first.
    EXPECT_EQ(result.displayName, "Jean Dupont");
    EXPECT_EQ(result.mobileText, "0611223344");
    // Values start just right of their captions. R/10 and R/8 give x 73 and 88, the mobile number
    // goes at 15 + 292 − 29 = 278, the birth date at 483, the baptism date at 112, and the hope
    // text at 15 + 585 − 146 − 65 = 389.
    EXPECT_EQ(f.textsAt(x0 + R / 10, 15), std::vector<std::string>{"Jean Dupont"});
    EXPECT_EQ(f.textsAt(x0 + R / 10, 30), std::vector<std::string>{"12 rue des Lilas"});
    EXPECT_EQ(f.textsAt(x0 + R / 8, 45), std::vector<std::string>{"0102030405"});
    EXPECT_EQ(f.textsAt(x0 + R / 2 - R / 20, 45), std::vector<std::string>{"0611223344"});
    ASSERT_EQ(f.textsAt(x0 + R - R / 5, 45).size(), 1u); // birth date
    ASSERT_EQ(f.textsAt(x0 + R / 6, 69).size(), 1u);     // baptism date
    // Other sheep, since the record is not marked anointed.
    EXPECT_EQ(f.textsAt(x0 + R - R / 4 - R / 9, 69), std::vector<std::string>{"A.B."});

    f.input.lastNameFirst = true;
    // A fresh surface keeps the second paint's texts apart from the first.
    f.surface = RecordingSurface();
    EXPECT_EQ(f.paint().displayName, "Dupont, Jean");
}

TEST(HeaderPreview, AnointedMarkNeedsABaptismDate)
{
    HeaderPreviewFixture f;
    f.setByte(publisher_layout::kAnointedMark, 'A');
    f.paint();
    EXPECT_TRUE(f.surface.hasText("O"));

    // An empty baptism date suppresses both hope texts.
    HeaderPreviewFixture unbaptised;
    unbaptised.setText(publisher_layout::kBaptismDate, "");
    unbaptised.paint();
    EXPECT_FALSE(unbaptised.surface.hasText("O"));
    EXPECT_FALSE(unbaptised.surface.hasText("A.B."));
}

struct SexMarkRow {
    const char* name;
    std::uint8_t flags;
    bool fullCard;
    const char* text; // nullptr: no mark
    bool checked;
};
void PrintTo(const SexMarkRow& row, std::ostream* out) { *out << row.name; }

// Both sex bits together give the female mark, and only the complete card makes checkSexMarkBox
// true.
const SexMarkRow kSexMarkRows[] = {
    {"NoSex", 0x00, false, nullptr, false},
    {"Male", 0x20, false, "[X] Homme", false},
    {"Female", 0x40, false, "[X] Femme", false},
    {"BothFemaleWins", 0x60, false, "[X] Femme", false},   // female wins
    {"MaleOnCompleteCard", 0x20, true, "[X] Homme", true}, // the complete card turns the box on
};

class PreviewSexMarkOf : public ::testing::TestWithParam<SexMarkRow> {};

TEST_P(PreviewSexMarkOf, SexMarkAndItsCheckBox)
{
    const SexMarkRow& c = GetParam();
    HeaderPreviewFixture f;
    f.setByte(publisher_layout::kPersonFlags, c.flags);
    f.input.fullCard = c.fullCard;
    const auto result = f.paint();
    EXPECT_EQ(result.showSexMarkBox, c.text != nullptr);
    EXPECT_EQ(result.checkSexMarkBox, c.checked);
    if (c.text) {
        const auto* mark = f.surface.findText(c.text);
        ASSERT_NE(mark, nullptr);
        // x0 + R − R/6 = 15 + 585 − 97 = 503, on the first row.
        EXPECT_EQ(mark->anchor, (Point{15 + 585 - 585 / 6, 15}));
        // Grey while the box is off, unless the complete card turned it on.
        EXPECT_EQ(mark->color, c.fullCard ? Color::black() : Color::grey());
    } else {
        for (const auto& op : f.surface.texts())
            EXPECT_EQ(op.text.find("[X]"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(HeaderPreview, PreviewSexMarkOf, ::testing::ValuesIn(kSexMarkRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct ColourRow {
    const char* name;
    bool printHeader, fullCard;
    Color caption, value;
};
void PrintTo(const ColourRow& row, std::ostream* out) { *out << row.name; }

// Captions turn black only on the complete card. Values turn black for either the header box or
// the complete card, and stay grey otherwise.
const ColourRow kColourRows[] = {
    {"NeitherBox", false, false, Color::grey(), Color::grey()},
    {"HeaderBox", true, false, Color::grey(), Color::black()},
    {"CompleteCard", false, true, Color::black(), Color::black()},
};

class PreviewColoursOf : public ::testing::TestWithParam<ColourRow> {};

TEST_P(PreviewColoursOf, ColoursFollowHeaderBoxAndCompleteCard)
{
    const ColourRow& c = GetParam();
    HeaderPreviewFixture f;
    f.input.printHeader = c.printHeader;
    f.input.fullCard = c.fullCard;
    f.paint();
    ASSERT_TRUE(f.surface.hasText("Nom "));
    EXPECT_EQ(f.surface.findText("Nom ")->color, c.caption);
    EXPECT_EQ(f.surface.findText("12 rue des Lilas")->color, c.value);
    EXPECT_EQ(f.surface.findText("Jean Dupont")->color, c.value);
}

INSTANTIATE_TEST_SUITE_P(HeaderPreview, PreviewColoursOf, ::testing::ValuesIn(kColourRows),
                         [](const auto& row) { return std::string(row.param.name); });

namespace markAt {
// kUpperY and kLowerY are the geometry's yU = 63 and yL = 75.
constexpr int kLeft = 15, kWidth = 585, kUpperY = 63, kLowerY = 75;
// Integer division gives R/80 = 7, R/4 = 146, R/55 = 10 and R/6 = 97. This puts the elder and
// pioneer marks at x 447 and the servant mark at 513.
const Point kElder{kLeft + kWidth - kWidth / 80 - kWidth / 4, kUpperY};
const Point kServant{kLeft + kWidth + kWidth / 55 - kWidth / 6, kUpperY};
const Point kPioneer{kLeft + kWidth - kWidth / 80 - kWidth / 4, kLowerY};
} // namespace markAt

// Today in November 2026: the report month is October, whose row in
// the current service year lies in 2026 (slot 0); in the previous
// service year it lies in 2025 (slot 1).
struct MarksRow {
    const char* name;
    std::uint8_t appointment;
    int pioneerSlot; // slot holding status 2 in October, -1 none
    bool previousYear;
    std::vector<Point> marks;
};
void PrintTo(const MarksRow& row, std::ostream* out) { *out << row.name; }

// The preview reads the slot of the year being viewed. A status in slot 0 seen from the previous
// year gives no mark, while one in slot 1 does.
const MarksRow kMarksRows[] = {
    {"Elder", 2, -1, false, {markAt::kElder}},
    {"Servant", 1, -1, false, {markAt::kServant}},
    {"PioneerThisYear", 0, 0, false, {markAt::kPioneer}},
    {"PioneerThisYearSeenFromPreviousYear", 0, 0, true, {}},
    {"PioneerPreviousYear", 0, 1, true, {markAt::kPioneer}},
    {"ServantAndPioneer", 1, 0, false, {markAt::kServant, markAt::kPioneer}},
};

class PreviewAppointmentMarksOf : public ::testing::TestWithParam<MarksRow> {};

TEST_P(PreviewAppointmentMarksOf, AppointmentAndPioneerMarks)
{
    const MarksRow& c = GetParam();
    HeaderPreviewFixture f(2026, 11);
    f.setByte(publisher_layout::kPersonFlags, c.appointment);
    if (c.pioneerSlot >= 0)
        f.r.setPioneer(9, c.pioneerSlot, 2);
    f.input.previousServiceYear = c.previousYear;
    f.paint();
    std::vector<Point> drawn;
    for (const auto* op : f.surface.findTexts("X")) {
        drawn.push_back(op->anchor);
        // In the captions' small font, so that the mark fits its "[   ]".
        EXPECT_EQ(op->font.face, "Arial");
        EXPECT_EQ(op->font.height, 9);
    }
    EXPECT_EQ(drawn, c.marks);
}

INSTANTIATE_TEST_SUITE_P(HeaderPreview, PreviewAppointmentMarksOf, ::testing::ValuesIn(kMarksRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct FullNameRow {
    const char* name;
    std::uint16_t extendedNumber;
    std::uint16_t publisherId;
    bool useFullName;
    const char* displayName;
    bool showFullNameBox;
    bool showLastNameFirstBox;
};
void PrintTo(const FullNameRow& row, std::ostream* out) { *out << row.name; }

// The full name replaces the short one only when the record's extended number and publisher id
// match an extended record that has a name, and useFullName is set. showLastNameFirstBox is false
// exactly in that case.
const FullNameRow kFullNameRows[] = {
    {"FullNameWanted", 1, 501, true, "Jean-Baptiste Dupont", true, false},
    {"FullNameNotWanted", 1, 501, false, "Jean Dupont", true, true},
    {"KeyDoesNotMatch", 1, 999, true, "Jean Dupont", false, true},      // key does not match
    {"NoLink", 0, 501, true, "Jean Dupont", false, true},               // no link
    {"RecordWithoutLetters", 2, 777, true, "Jean Dupont", false, true}, // record without letters
};

class PreviewFullNameOf : public ::testing::TestWithParam<FullNameRow> {};

TEST_P(PreviewFullNameOf, FullNameOnlyWhenTheExtendedRecordHasOne)
{
    // The extended file holds record 1 with key 501 and a full name, and record 2 with key 777 and
    // no name.
    testing::TempDir dir;
    datawriter::Congregation congregation;
    congregation.extended.push_back({1, 501, "Jean-Baptiste Dupont", "", ""});
    congregation.extended.push_back({2, 777, "", "", ""});
    datawriter::writeFile(dir / "xten7.dat", congregation.extendedFileBytes());

    const FullNameRow& c = GetParam();
    HeaderPreviewFixture f;
    ExtendedData extended;
    extended.directory = dir.path();
    // loadExtendedCount reads the file written above into the temporary directory's data.
    loadExtendedCount(extended);
    writeU16LE(f.r.bytes.data() + publisher_layout::kPublisherId, c.publisherId);
    writeU16LE(f.r.bytes.data() + publisher_layout::kExtendedRecordNumber, c.extendedNumber);
    f.input.extended = &extended;
    f.input.useFullName = c.useFullName;
    const auto result = f.paint();
    EXPECT_EQ(result.displayName, c.displayName);
    EXPECT_EQ(result.showFullNameBox, c.showFullNameBox);
    EXPECT_EQ(result.showLastNameFirstBox, c.showLastNameFirstBox);
    EXPECT_TRUE(f.surface.hasText(c.displayName));
}

INSTANTIATE_TEST_SUITE_P(HeaderPreview, PreviewFullNameOf, ::testing::ValuesIn(kFullNameRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HeaderPreview, CzechArrangementOfTheFourthRow)
{
    HeaderPreviewFixture f;
    f.input.language = LanguageProfile::fromCode("cz");
    f.setByte(publisher_layout::kAnointedMark, 'A');
    f.paint();
    const int x0 = 15, R = 585, yU = 63;
    // Card version 0: the hope is a mark beside two captions, no caption
    // "Oint ou Autre Brebis" and no rule after it.
    EXPECT_FALSE(f.surface.hasText(" Oint ou Autre Brebis "));
    // xA = 292 − (11 + 117) = 164, so the anointed caption " O" stands at 171, at y 62.
    const int xA = R / 2 - (R / 50 + R / 5);
    const auto* anointedCaption = f.surface.findText(" O");
    ASSERT_NE(anointedCaption, nullptr);
    EXPECT_EQ(anointedCaption->anchor, (Point{xA + R / 80, 69 + 5 - 12}));
    std::vector<Point> marks;
    for (const auto* op : f.surface.findTexts("X"))
        marks.push_back(op->anchor);
    // The anointed mark X goes at 15 + 292 − 48 = 259, on the upper line yU.
    EXPECT_EQ(marks, std::vector<Point>{(Point{x0 + R / 2 - R / 12, yU})});
}

} // namespace
} // namespace quorvel
