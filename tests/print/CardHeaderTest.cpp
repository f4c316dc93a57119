// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardFixture.h"

#include "print/CardFrame.h"
#include "print/CardHeaderRenderer.h"
#include "print/RecordingSurface.h"

#include "support/CardKindRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using test::CardFixture;
using Text = RecordingSurface::TextOp;

// Collects the drawn position of every "x" text in drawing order. The sex, appointment and pioneer
// marks are all drawn as "x", so comparing vectors checks their count, place and order at once.
std::vector<Point> markPositions(const RecordingSurface& s)
{
    std::vector<Point> out;
    for (const Text* t : s.findTexts("x"))
        out.push_back(t->given);
    return out;
}

// Data-only printing for pre-printed stock: each value is drawn top-left aligned at its layout
// position, in the 83-unit Arial data font.
TEST(CardHeader, DataOnlyItemsAtTheLayoutPositions)
{
    CardFixture f;
    RecordingSurface s;
    renderCardHeader(s, f.card);
    struct Expect {
        const char* text;
        Point at;
    };
    // Every x adds the 120-unit left margin (0.20 inch at 600 units). The dates are the record's
    // eight-digit fields split as two, two and four digits with slashes, so "03021970" becomes
    // "03/02/1970".
    const Expect items[] = {
        {"Dupont, Jean", {120 + 180, 132}}, {"12 rue des Lilas", {120 + 360, 228}}, {"0102030405", {120 + 360, 342}},
        {"0611223344", {120 + 1320, 342}},  {"03/02/1970", {120 + 2640, 342}},      {"06/15/1990", {120 + 480, 486}},
        {"A.B.", {120 + 1920, 486}},
    };
    for (const Expect& e : items) {
        const Text* t = s.findText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->given, e.at) << e.text;
        EXPECT_EQ(t->align, (TextAlign{HAlign::Left, VAlign::Top, false})) << e.text;
        EXPECT_EQ(t->font, (FontSpec{"Arial", 83, 400, 1, 0})) << e.text;
    }
    // With person flags zero and no pioneer status, nothing earns a mark, and this mode draws no
    // frame lines. An empty objectProblems list is the surface's check that drawing objects were
    // released and restored.
    EXPECT_TRUE(markPositions(s).empty());
    EXPECT_TRUE(s.lines().empty());
    EXPECT_TRUE(s.objectProblems().empty());
}

TEST(CardHeader, NothingWhenTheHeaderIsOffOnPrePrintedStock)
{
    CardFixture f;
    f.card.printHeader = false;
    RecordingSurface s;
    renderCardHeader(s, f.card);
    // With the header switched off, data-only output leaves the surface's log empty.
    EXPECT_TRUE(s.log().empty());

    f.card.fullCard = true; // the complete card always has its header
    RecordingSurface full;
    renderCardHeader(full, f.card);
    EXPECT_TRUE(full.hasText("Dupont, Jean"));
}

struct SexMarkRow {
    const char* name;
    std::uint8_t flags;
    const char* maleX;
    bool printSexMark;
    bool fullCard;
    std::vector<Point> marks;
};
void PrintTo(const SexMarkRow& row, std::ostream* out) { *out << row.name; }

// Bit 0x20 marks male and 0x40 female. The male mark lands at MaleX (5.40 × 600 = 3240, plus the
// margin) and the female mark 60 units lower.
const SexMarkRow kSexMarkRows[] = {
    {"Male", 0x20, "5.40", true, false, {{120 + 3240, 0}}},
    {"Female", 0x40, "5.40", true, false, {{120 + 3240, 60}}},
    {"BothBitsFemaleOnly", 0x60, "5.40", true, false, {{120 + 3240, 60}}}, // both bits: the female position only
    {"NoSex", 0x00, "5.40", true, false, {}},
    {"ZeroX", 0x20, "0.00", true, false, {}}, // an x of zero means no mark
    {"SexMarkOff", 0x20, "5.40", false, false, {}},
    {"CompleteCard", 0x20, "5.40", true, true, {}}, // the complete card has its boxes instead
};

class SexMarkRuleOf : public ::testing::TestWithParam<SexMarkRow> {};

TEST_P(SexMarkRuleOf, SexMarkRule)
{
    const SexMarkRow& c = GetParam();
    CardFixture f;
    f.setByte(publisher_layout::kPersonFlags, c.flags);
    f.put();
    // MaleX is read as inches from the layout, so "0.00" tests the no-mark case rather than a mark
    // at the margin.
    f.card.layout.setValue(MaleX, c.maleX);
    f.card.printSexMark = c.printSexMark;
    f.card.fullCard = c.fullCard;
    RecordingSurface s;
    renderCardHeader(s, f.card);
    EXPECT_EQ(markPositions(s), c.marks);
}

INSTANTIATE_TEST_SUITE_P(CardHeader, SexMarkRuleOf, ::testing::ValuesIn(kSexMarkRows),
                         [](const auto& row) { return std::string(row.param.name); });

namespace markAt {
// Elder and servant marks share one row. The pioneer mark sits 66 units lower, under the elder
// mark.
const Point kElder{120 + 2370, 450}, kServant{120 + 2670, 450}, kPioneer{120 + 2370, 516};
} // namespace markAt

// Report month November 2024: reportYear 24, slot 0.
struct AppointmentRow {
    const char* name;
    std::uint8_t flags;
    // Pioneer status for month index 10 (November) in slots 0 and 1: 2 is a regular pioneer and 1
    // an auxiliary one.
    int pioneerSlot0, pioneerSlot1;
    bool previousYear;
    std::vector<Point> marks;
};
void PrintTo(const AppointmentRow& row, std::ostream* out) { *out << row.name; }

// The low two flag bits give the appointment: 1 servant, 2 elder, 3 neither. 0x22 also sets the
// male bit, yet with the fixture's defaults only the elder and pioneer marks are expected.
const AppointmentRow kAppointmentRows[] = {
    {"Elder", 0x02, 0, 0, false, {markAt::kElder}},
    {"Servant", 0x01, 0, 0, false, {markAt::kServant}},
    {"ValueThree", 0x03, 0, 0, false, {}}, // value 3: neither mark
    {"RegularPioneer", 0x00, 2, 0, false, {markAt::kPioneer}},
    {"RegularPioneerPreviousYearShown",
     0x00,
     2,
     0,
     true,
     {markAt::kPioneer}}, // the report month decides, whatever year the body shows
    {"RegularPioneerInTheOtherYearOnly", 0x00, 0, 2, false, {}}, // a regular pioneer in the other year only
    {"AuxiliaryPioneer", 0x00, 1, 0, false, {}},                 // auxiliary pioneers get no mark
    {"ElderAndPioneer", 0x22, 2, 0, false, {markAt::kElder, markAt::kPioneer}},
};

class AppointmentMarksOf : public ::testing::TestWithParam<AppointmentRow> {};

TEST_P(AppointmentMarksOf, AppointmentAndPioneerMarks)
{
    const AppointmentRow& c = GetParam();
    CardFixture f;
    f.setByte(publisher_layout::kPersonFlags, c.flags);
    // Month index 10 is November, the report month for the fixture's default date.
    f.r.setPioneer(10, 0, static_cast<std::uint8_t>(c.pioneerSlot0));
    f.r.setPioneer(10, 1, static_cast<std::uint8_t>(c.pioneerSlot1));
    f.put();
    f.card.previousServiceYear = c.previousYear;
    RecordingSurface s;
    renderCardHeader(s, f.card);
    EXPECT_EQ(markPositions(s), c.marks);
}

INSTANTIATE_TEST_SUITE_P(CardHeader, AppointmentMarksOf, ::testing::ValuesIn(kAppointmentRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct AnointedRow {
    const char* name;
    const char* baptism;
    std::uint8_t mark;
    const char* language;
    int version;
    const char* text; // null: none
    int y;
};
void PrintTo(const AnointedRow& row, std::ostream* out) { *out << row.name; }

// Each row fixes the hope text: "O" for anointed ('A'), "A.B." otherwise, and nothing without a
// full eight-digit baptism date. The Czech profile at card version 0 prints "x" instead, raised 50
// units for anointed.
const AnointedRow kAnointedRows[] = {
    {"Anointed", "06151990", 'A', "french", 0, "O", 486},
    {"OtherSheep", "06151990", 0, "french", 0, "A.B.", 486},
    {"NoBaptism", "        ", 'A', "french", 0, nullptr, 0}, // no baptism: no mark whatever the record says
    {"YearOnlyBaptism", "1990", 'A', "french", 0, nullptr, 0},
    {"CzechAnointed", "06151990", 'A', "cz", 0, "x", 486 - 50},
    {"CzechOtherSheep", "06151990", 0, "cz", 0, "x", 486},
    {"CzechVersionOneAnointed", "06151990", 'A', "cz", 1, "O", 486},
};

class AnointedMarkOf : public ::testing::TestWithParam<AnointedRow> {};

TEST_P(AnointedMarkOf, AnointedMarkNeedsABaptismDate)
{
    const AnointedRow& c = GetParam();
    CardFixture f;
    f.setText(publisher_layout::kBaptismDate, c.baptism);
    f.setByte(publisher_layout::kAnointedMark, c.mark);
    f.put();
    f.card.language = LanguageProfile::fromCode(c.language);
    f.card.cardVersion = c.version;
    RecordingSurface s;
    renderCardHeader(s, f.card);
    // The hope text is the one expected at this x, so the last text found there is taken as the
    // mark.
    const int anointedXPos = 120 + 1920;
    const Text* found = nullptr;
    for (const Text& t : s.texts())
        if (t.given.x == anointedXPos)
            found = &t;
    if (!c.text) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text, c.text);
    EXPECT_EQ(found->given.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(CardHeader, AnointedMarkOf, ::testing::ValuesIn(kAnointedRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct CrPhoneRow {
    const char* name;
    const char* home;
    const char* mobile;
    const char* phoneText; // null: nothing at the telephone position
};
void PrintTo(const CrPhoneRow& row, std::ostream* out) { *out << row.name; }

// The CR profile joins home and mobile with " / " when both exist, and otherwise prints whichever
// one exists.
const CrPhoneRow kCrPhoneRows[] = {
    {"HomeAndMobile", "0102030405", "0611223344", "0102030405 / 0611223344"},
    {"MobileOnly", "", "0611223344", "0611223344"},
    {"HomeOnly", "0102030405", "", "0102030405"},
    {"Neither", "", "", nullptr},
};

class CrTelephoneLineOf : public ::testing::TestWithParam<CrPhoneRow> {};

TEST_P(CrTelephoneLineOf, CrPutsBothNumbersOnTheTelephoneLine)
{
    const CrPhoneRow& c = GetParam();
    CardFixture f;
    f.setText(publisher_layout::kHomePhone, c.home);
    f.put();
    f.card.mobileText = c.mobile;
    f.card.language = LanguageProfile::fromCode("CR");
    RecordingSurface s;
    renderCardHeader(s, f.card);
    std::vector<std::string> onPhoneLine;
    // y 342 is the telephone row. Stopping short of 120 + 2640 leaves out the birth date printed
    // on the same row.
    for (const Text& t : s.texts())
        if (t.given.y == 342 && t.given.x < 120 + 2640)
            onPhoneLine.push_back(t.text);
    if (c.phoneText)
        EXPECT_EQ(onPhoneLine, std::vector<std::string>{c.phoneText});
    else
        EXPECT_TRUE(onPhoneLine.empty());
}

INSTANTIATE_TEST_SUITE_P(CardHeader, CrTelephoneLineOf, ::testing::ValuesIn(kCrPhoneRows),
                         [](const auto& row) { return std::string(row.param.name); });

// On the complete card the renderer fixes the columns while the rows still come from the layout.
// The name moves from 180 to 240, and the baptism row drops 24 units.
TEST(CardHeader, CompleteCardUsesFixedColumnsAndTheLayoutsRows)
{
    CardFixture f;
    f.card.fullCard = true;
    f.card.layout.setValue(NameX, "3.00"); // ignored on the complete card
    RecordingSurface s;
    renderCardHeader(s, f.card);
    struct Expect {
        const char* text;
        Point at;
    };
    const Expect items[] = {
        {"Dupont, Jean", {120 + 240, 132}}, {"12 rue des Lilas", {120 + 360, 228}},
        {"0102030405", {120 + 360, 342}},   {"0611223344", {120 + 1428, 342}},
        {"03/02/1970", {120 + 2772, 342}},  {"06/15/1990", {120 + 510, 486 + 24}},
        {"A.B.", {120 + 1860, 486 + 24}},
    };
    for (const Expect& e : items) {
        const Text* t = s.findText(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->given, e.at) << e.text;
    }
    EXPECT_TRUE(markPositions(s).empty());
    EXPECT_TRUE(s.objectProblems().empty()) << s.objectProblems().front();
}

struct LanguageRow {
    const char* name;
    const char* language;
};
void PrintTo(const LanguageRow& row, std::ostream* out) { *out << row.name; }

const LanguageRow kLanguageRows[] = {
    {"French", "french"},
    {"Italian", "Ita"},
};

class TitleAndSexBoxesIn : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(TitleAndSexBoxesIn, TitleAndSexBoxes)
{
    const char* language = GetParam().language;
    CardFixture f;
    f.card.fullCard = true;
    f.card.language = LanguageProfile::fromCode(language);
    f.setByte(publisher_layout::kPersonFlags, 0x60); // both bits: both boxes crossed
    f.put();
    RecordingSurface s;
    renderCardHeader(s, f.card);
    const Text* title = s.findText("ACTIVITÉ DU PROCLAMATEUR (Fichier de la congrégation)");
    ASSERT_NE(title, nullptr);
    // The title is centred on the card: 1650 is half the 3300-unit width, offset by the margin.
    EXPECT_EQ(title->given, (Point{120 + 1650, 0}));
    EXPECT_EQ(title->align.horizontal, HAlign::Center);
    // The Italian title font is 87 units high against 91 for French, with bold weight 700 in both.
    const int height = std::string(language) == "Ita" ? 87 : 91;
    EXPECT_EQ(title->font, (FontSpec{"Times New Roman", height, 700, f.card.language.charset, 0x12}));
    ASSERT_TRUE(s.hasText("Homme") && s.hasText("Femme"));
    // Both sex captions stand 300 units in from the right edge, with Femme 66 units below Homme,
    // in the 58-unit caption font.
    EXPECT_EQ(s.findText("Homme")->given, (Point{120 + 3300 - 300, 0}));
    EXPECT_EQ(s.findText("Femme")->given, (Point{120 + 3300 - 300, 66}));
    EXPECT_EQ(s.findText("Homme")->font.height, 58);
}

INSTANTIATE_TEST_SUITE_P(CardFrame, TitleAndSexBoxesIn, ::testing::ValuesIn(kLanguageRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The box pen is rx / 120 wide: 5 units at 600; a = b = 46.
struct CheckBoxRow {
    const char* name;
    bool crossed;
};
void PrintTo(const CheckBoxRow& row, std::ostream* out) { *out << row.name; }

const CheckBoxRow kCheckBoxRows[] = {
    {"Empty", false},
    {"Crossed", true},
};

class CheckBoxGeometryOf : public ::testing::TestWithParam<CheckBoxRow> {};

TEST_P(CheckBoxGeometryOf, CheckBoxGeometry)
{
    const bool crossed = GetParam().crossed;
    RecordingSurface s;
    // (1000, 500) is the box's lower-right corner. The four sides run left, up, right and down
    // with a 46-unit side, and a crossed box adds the two diagonals from the right-hand corners.
    drawCheckBox(s, 1000, 500, crossed);
    std::vector<std::pair<Point, Point>> got;
    for (const auto& l : s.lines()) {
        EXPECT_EQ(l.penWidth, 5);
        got.push_back({l.from, l.to});
    }
    std::vector<std::pair<Point, Point>> want
        = {{{1000, 500}, {954, 500}}, {{954, 500}, {954, 454}}, {{954, 454}, {1000, 454}}, {{1000, 454}, {1000, 500}}};
    if (crossed) {
        want.push_back({{1000, 500}, {954, 454}});
        want.push_back({{1000, 454}, {954, 500}});
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(s.objectProblems().empty());
}

INSTANTIATE_TEST_SUITE_P(CardFrame, CheckBoxGeometryOf, ::testing::ValuesIn(kCheckBoxRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Caption font 58 units: 29 per code point on the recording surface.
struct AppointmentBoxRow {
    const char* name;
    int appointment;
    bool pioneer;
    int crossedBoxes;
};
void PrintTo(const AppointmentBoxRow& row, std::ostream* out) { *out << row.name; }

const AppointmentBoxRow kAppointmentBoxRows[] = {
    {"Servant", 1, false, 1},
    {"ElderAndPioneer", 2, true, 2},
    {"ValueThree", 3, false, 0},
};

class AppointmentRowOf : public ::testing::TestWithParam<AppointmentBoxRow> {};

TEST_P(AppointmentRowOf, AppointmentRowFollowsTheCaptions)
{
    const AppointmentBoxRow& c = GetParam();
    CardFixture f;
    f.card.fullCard = true;
    f.setByte(publisher_layout::kPersonFlags, static_cast<std::uint8_t>(c.appointment));
    f.r.setPioneer(10, 0, c.pioneer ? 2 : 0);
    f.put();
    RecordingSurface s;
    renderCardHeader(s, f.card);

    // 0.75 × 630 = 472.5, truncated to 472.
    const int rowY = 472; // "0.75" on a 630-unit inch
    const Text* servant = s.findText("Assistant ministériel");
    ASSERT_NE(servant, nullptr);
    EXPECT_EQ(servant->anchor, (Point{120 + 3300, rowY}));
    EXPECT_EQ(servant->align, (TextAlign{HAlign::Right, VAlign::Top, true}));
    // "Assistant ministériel" has 21 code points, so at 29 units each the right-aligned servant
    // caption starts at 120 + 3300 − 609 = 2811.
    const int px = 120 + 3300 - 21 * 29;
    const Text* elder = s.findText("Ancien");
    ASSERT_NE(elder, nullptr);
    // The elder caption ends 120 units before the servant caption starts.
    EXPECT_EQ(elder->anchor, (Point{px - 120, rowY}));
    // "Ancien" has 6 code points, so qx = 2811 − 120 − 174 = 2517. The elder caption starts there,
    // and the pioneer caption sits one 75-unit line lower.
    const int qx = px - 120 - 6 * 29;
    const Text* pioneer = s.findText("Pionnier permanent");
    ASSERT_NE(pioneer, nullptr);
    EXPECT_EQ(pioneer->given, (Point{qx, rowY + 75}));
    EXPECT_EQ(pioneer->align.followCurrentPosition, false);

    // Boxes: the servant's, the elder's and the pioneer's lower right corners.
    const std::vector<Point> corners = {{px - 33, rowY + 50}, {qx - 33, rowY + 50}, {qx - 33, rowY + 75 + 50}};
    // A box counts if at least two 5-unit lines touch its lower-right corner or start at its
    // top-right corner. It is crossed when a line runs from that corner 46 units left and up.
    int crossed = 0;
    for (const Point& corner : corners) {
        int lines = 0;
        for (const auto& l : s.linesWithPen(5))
            if (l.from == corner || l.to == corner || (l.from == Point{corner.x, corner.y - 46}))
                ++lines;
        EXPECT_GE(lines, 2) << "no box at " << corner.x << "," << corner.y;
        for (const auto& l : s.linesWithPen(5))
            if (l.from == corner && l.to == Point{corner.x - 46, corner.y - 46})
                ++crossed;
    }
    EXPECT_EQ(crossed, c.crossedBoxes);
}

INSTANTIATE_TEST_SUITE_P(CardFrame, AppointmentRowOf, ::testing::ValuesIn(kAppointmentBoxRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Complete-card captions and their rules. The telephone row is cut into thirds of the 3300-unit
// width, and each later caption starts 30 units after the previous rule's end.
TEST(CardFrame, CaptionsAndRules)
{
    CardFixture f;
    f.card.fullCard = true;
    RecordingSurface s;
    renderCardHeader(s, f.card);
    const int W = 3300, Lm = 120;
    struct Expect {
        const char* caption;
        Point start;
        int ruleEnd;
    };
    // Caption font 58 units high, 29 per code point.
    const int yt = 342 + 40;
    // For example, "Portable :" starts at 120 + 1100 + 30 = 1250 and its rule ends at 120 + 2200 =
    // 2320.
    const Expect rows[] = {
        {"Nom :", {Lm, 132 + 30}, Lm + W},
        {"Adresse :", {Lm, 228 + 40}, Lm + W},
        {"Téléphone :", {Lm, yt}, Lm + W / 3},
        {"Portable :", {Lm + W / 3 + 30, yt}, Lm + 2 * (W / 3)},
        {"Date de naissance :", {Lm + 2 * (W / 3) + 30, yt}, Lm + W},
        {"Date de baptême :", {Lm, 510 + 40}, -1},
    };
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.caption);
        const Text* t = s.findText(e.caption);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->anchor, e.start);
        EXPECT_EQ(t->font.height, 58);
        // Its rule: from just right of the caption's end, ry / 12 lower.
        bool ruled = false;
        for (const auto& l : s.linesWithPen(2))
            if (l.from == Point{t->right + 30, e.start.y + 50} && l.to.y == l.from.y
                && (e.ruleEnd < 0 || l.to.x == e.ruleEnd))
                ruled = true;
        EXPECT_TRUE(ruled);
    }
    // The baptism rule is `gap` long and the anointed caption starts one
    // more step after it; its rule ends at xlim.
    const Text* baptism = s.findText("Date de baptême :");
    const Text* anointed = s.findText("Oint ou « autre brebis » :");
    ASSERT_TRUE(baptism && anointed);
    // qx repeats the AppointmentRowOf arithmetic: 3420 − 609 − 120 − 174 = 2517. xlim stays 150
    // units left of it, at 2367.
    const int qx = Lm + W - 21 * 29 - 120 - 6 * 29;
    const int xlim = qx - 150;
    const int w1 = 17 * 41, w2 = 26 * 41; // data font 83: 41 per code point
    // gap = (2367 − 120 − 697 − 1066) / 2 + 200 = 242 + 200 = 442, so the anointed caption starts
    // 502 units right of the baptism caption's end.
    const int gap = (xlim - Lm - w1 - w2) / 2 + 200;
    // 550 is the baptism row, 510, plus the 40-unit caption drop.
    EXPECT_EQ(anointed->anchor, (Point{baptism->right + 60 + gap, 550}));
    bool anointedRule = false;
    for (const auto& l : s.linesWithPen(2))
        if (l.from == Point{anointed->right + 30, 600} && l.to == Point{xlim, 600})
            anointedRule = true;
    EXPECT_TRUE(anointedRule);
    EXPECT_TRUE(s.objectProblems().empty());
}

// Without the mobile caption the telephone row splits in halves. Its rule ends at the middle, 120
// + 1650, and the birth caption starts 30 units past it.
TEST(CardFrame, CrDropsTheMobileCaption)
{
    CardFixture f;
    f.card.fullCard = true;
    f.card.language = LanguageProfile::fromCode("CR");
    RecordingSurface s;
    renderCardHeader(s, f.card);
    EXPECT_FALSE(s.hasText("Portable :"));
    const Text* birth = s.findText("Date de naissance :");
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->anchor, (Point{120 + 1650 + 30, 382}));
    const Text* phone = s.findText("Téléphone :");
    bool toMiddle = false;
    for (const auto& l : s.linesWithPen(2))
        if (l.from.x == phone->right + 30 && l.to.x == 120 + 1650)
            toMiddle = true;
    EXPECT_TRUE(toMiddle);
}

TEST(CardFrame, NarrowRoomNeverDrawsRulesBackwards)
{
    // Fonts follow the vertical resolution, positions the horizontal one:
    // with four times more units down than across, the captions outgrow the line.
    CardFixture f;
    f.card.fullCard = true;
    // The surface is 300 units across and 1200 down. Horizontal offsets halve (30 becomes 15, 60
    // becomes 30), while vertical ones double (50 becomes 100).
    RecordingSurface s(300, 1200);
    renderCardHeader(s, f.card);
    // The rules start just right of their captions (the check boxes share the pen width here).
    int rules = 0;
    for (const Text& t : s.texts()) {
        if (!t.align.followCurrentPosition || t.align.horizontal != HAlign::Left)
            continue;
        for (const auto& l : s.linesWithPen(2))
            if (l.from == Point{t.right + 15, t.anchor.y + 100}) {
                ++rules;
                EXPECT_GE(l.to.x, l.from.x) << t.text;
            }
    }
    // Seven captions get a rule: name, address, telephone, mobile, birth, baptism and anointed.
    EXPECT_EQ(rules, 7);
    const Text* baptism = s.findText("Date de baptême :");
    const Text* anointed = s.findText("Oint ou « autre brebis » :");
    ASSERT_TRUE(baptism && anointed);
    // The gap falls to zero here, so only the two 15-unit steps separate the baptism caption's end
    // from the anointed caption.
    EXPECT_EQ(anointed->anchor.x, baptism->right + 2 * (300 / 20)); // gap 0
    EXPECT_TRUE(s.objectProblems().empty());
}

using quorvel::testing::CardKindRow;
using quorvel::testing::kCardKindRows;

class CardHeaderObjectsOf : public ::testing::TestWithParam<CardKindRow> {};

TEST_P(CardHeaderObjectsOf, ObjectsAreReleasedAndRestored)
{
    const bool full = GetParam().full;
    CardFixture f;
    f.card.fullCard = full;
    f.card.printSexMark = true;
    f.setByte(publisher_layout::kPersonFlags, 0x22);
    f.put();
    RecordingSurface s;
    renderCardHeader(s, f.card);
    const auto problems = s.objectProblems();
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Fonts created: three on the complete card and one in data-only mode, even with the elder and
    // male bits set and the sex mark switched on.
    EXPECT_EQ(s.fontsCreated(), full ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(CardHeader, CardHeaderObjectsOf, ::testing::ValuesIn(kCardKindRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
