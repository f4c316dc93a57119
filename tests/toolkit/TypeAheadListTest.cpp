// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CTypeAheadListBox.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// A list among other controls, shown and active so that focus can move.
struct ListFixture {
    // The list and the line edit are created without parents; adding them to the layout on window
    // makes them its children, so window's destruction deletes both.
    QWidget window;
    CTypeAheadListBox* list = new CTypeAheadListBox;
    QLineEdit* other = new QLineEdit;

    // By default two names share the prefix "du" and differ only at the third letter, so a test
    // can tell a one-letter match from a longer one.
    explicit ListFixture(const QStringList& names = {"Dupont, Anne", "Durand, Paul", "Martin, Luc"})
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        list->addItems(names);
        // Row 0 is made current so that a selection exists before any key is typed.
        list->setCurrentRow(0);
        window.resize(200, 200);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        list->setFocus();
    }
    void type(const QString& keys) { QTest::keyClicks(list, keys); }
    QString selected() const
    {
        // Returns the first selected item's text, or an empty string when nothing is selected, so
        // a lost selection shows as a plain mismatch.
        const auto items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
};

// One typing case: name labels the test, keys are typed in order, selected is the text expected
// afterwards and prefixLength the number of letters the list still holds.
struct KeysRow {
    const char* name;
    const char* keys;
    const char* selected;
    int prefixLength;
};
// Lets gtest print a row by its name in failure messages.
void PrintTo(const KeysRow& row, std::ostream* out) { *out << row.name; }

class TypeAheadKeys : public ::testing::TestWithParam<KeysRow> {};

TEST_P(TypeAheadKeys, CollectsLettersAndRestartsWithTheLastOne)
{
    const KeysRow& c = GetParam();
    SCOPED_TRACE(c.keys);
    ListFixture f;
    f.list->setCurrentRow(1); // start somewhere that is not the answer
    f.type(QString::fromLatin1(c.keys));
    EXPECT_EQ(f.selected(), QString::fromLatin1(c.selected));
    // prefixLength counts only the letters kept: with "du5" the digit is dropped, leaving 2.
    EXPECT_EQ(f.list->prefixLength(), c.prefixLength);
}

// Trace of "durm": d, u and r narrow to Durand (3 letters); "durm" matches nothing, so the
// collection restarts as "m", selecting Martin with length 1. In "mx", x fails both after m and
// alone, leaving Martin and length 0.
INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadKeys,
                         ::testing::Values(KeysRow{"OneLetter", "d", "Dupont, Anne", 1},
                                           KeysRow{"ThreeLetters", "dur", "Durand, Paul", 3},
                                           // "durm" leads nowhere: start again with m
                                           KeysRow{"DeadEndRestartsWithTheLastLetter", "durm", "Martin, Luc", 1},
                                           // case does not matter
                                           KeysRow{"CapitalLetter", "D", "Dupont, Anne", 1},
                                           KeysRow{"CapitalLetters", "DUR", "Durand, Paul", 3},
                                           // x matches nothing, even alone
                                           KeysRow{"LetterWithoutMatch", "mx", "Martin, Luc", 0},
                                           // and the next letter starts afresh
                                           KeysRow{"LetterAfterNoMatchStartsAfresh", "mxd", "Dupont, Anne", 1},
                                           // a digit changes nothing
                                           KeysRow{"DigitIgnored", "du5", "Dupont, Anne", 2},
                                           KeysRow{"DigitInTheMiddleIgnored", "du5r", "Durand, Paul", 3},
                                           // nor do blanks and punctuation
                                           KeysRow{"BlankAndPunctuationIgnored", "du ,r", "Durand, Paul", 3}),
                         [](const auto& row) { return std::string(row.param.name); });

// From Martin, a lone x matches nothing: the selection stays put and no letter is kept.
TEST(TypeAheadList, LetterWithoutMatchLeavesTheSelection)
{
    ListFixture f;
    f.list->setCurrentRow(2);
    f.type("x");
    EXPECT_EQ(f.selected(), QStringLiteral("Martin, Luc"));
    EXPECT_EQ(f.list->prefixLength(), 0);
}

// Key_unknown with only text means the list must match on the event's text, not its key code; é
// matches the capital É, then "éø" fails, so ø starts over alone and finds Ørsted.
TEST(TypeAheadList, LettersBeyondLatinCount)
{
    ListFixture f({"Dupont, Anne", "Émile, Zoé", "Ørsted, Hans"});
    QTest::sendKeyEvent(QTest::Click, f.list, Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(f.selected(), QStringLiteral("Émile, Zoé"));
    EXPECT_EQ(f.list->prefixLength(), 1);
    QTest::sendKeyEvent(QTest::Click, f.list, Qt::Key_unknown, QStringLiteral("ø"), Qt::NoModifier);
    EXPECT_EQ(f.selected(), QStringLiteral("Ørsted, Hans"));
}

// Losing focus keeps the collection; only regaining it clears it, so the later "r" is judged
// alone.
TEST(TypeAheadList, FocusComingBackStartsANewCollection)
{
    ListFixture f;
    f.type("du");
    EXPECT_EQ(f.list->prefixLength(), 2);
    f.other->setFocus();
    EXPECT_TRUE(f.other->hasFocus());
    EXPECT_EQ(f.list->prefixLength(), 2); // leaving keeps the letters
    f.list->setFocus();
    EXPECT_EQ(f.list->prefixLength(), 0);
    f.type("r"); // alone, "r" matches nobody
    EXPECT_EQ(f.list->prefixLength(), 0);
    EXPECT_EQ(f.selected(), QStringLiteral("Dupont, Anne"));
}

// The long name is forty a's, so thirty typed a's still match it alone, while Abel fails at the
// second letter.
TEST(TypeAheadList, ThirtyOneLettersEmptyTheCollection)
{
    const QString longName = QString(40, QLatin1Char('a'));
    ListFixture f({"Abel, Zoé", longName});
    f.type(QString(30, QLatin1Char('a')));
    EXPECT_EQ(f.list->prefixLength(), 30);
    EXPECT_EQ(f.selected(), longName);
    // The 31st letter clears the collection instead of extending it, leaving length 0.
    f.type("a");
    EXPECT_EQ(f.list->prefixLength(), 0);
    f.type("a"); // the 32nd letter starts a new collection
    EXPECT_EQ(f.list->prefixLength(), 1);
    EXPECT_EQ(f.selected(), QStringLiteral("Abel, Zoé"));
}

// typedSelection fires once per key typed, and typing never fires itemSelectionChanged; Key_Up,
// moving from Martin to Durand, fires only the latter.
TEST(TypeAheadList, TypingReportsThroughItsOwnSignalOnly)
{
    ListFixture f;
    QSignalSpy typed(f.list, &CTypeAheadListBox::typedSelection);
    QSignalSpy changed(f.list, &QListWidget::itemSelectionChanged);
    f.type("m5");
    EXPECT_EQ(typed.count(), 2);   // letters and non-letters alike
    EXPECT_EQ(changed.count(), 0); // the window's selection handler stays out
    QTest::keyClick(f.list, Qt::Key_Up);
    EXPECT_EQ(changed.count(), 1); // the arrow keys do go through it
    EXPECT_EQ(typed.count(), 2);
    EXPECT_EQ(f.selected(), QStringLiteral("Durand, Paul"));
}

TEST(TypeAheadList, FoundItemBecomesTheFirstVisible)
{
    QStringList names;
    // Row i is named by a capital from i/26 and a small letter from i%26: row 36 gives 'A'+1 and
    // 'a'+10, "Bk"; sixty rows overflow the 200-pixel window, so the list has to scroll.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("%1%2, X").arg(QChar(u'A' + i / 26)).arg(QChar(u'a' + i % 26));
    ListFixture f(names);
    f.type("Bk"); // row 36
    EXPECT_EQ(f.selected(), QStringLiteral("Bk, X"));
    // The row under the viewport's top-left corner is the found one, so it was scrolled to the
    // top, not merely into view.
    EXPECT_EQ(f.list->indexAt(QPoint(2, 2)).row(), 36);
}

} // namespace
} // namespace quorvel

namespace quorvel {
namespace {

TEST(TypeAheadList, ClicksNeverLeaveTheListWithoutSelection)
{
    ListFixture f;
    f.list->setCurrentRow(1);
    const QRect second = f.list->visualItemRect(f.list->item(1));
    // A Ctrl-click on the row already selected must not deselect it.
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    EXPECT_EQ(f.selected(), QStringLiteral("Durand, Paul"));
    const QRect last = f.list->visualItemRect(f.list->item(2));
    // Twenty pixels below the last row lands on empty viewport space, which must leave the
    // selection as it was.
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(f.selected(), QStringLiteral("Durand, Paul"));
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(f.selected(), QStringLiteral("Martin, Luc"));
}

} // namespace
} // namespace quorvel
