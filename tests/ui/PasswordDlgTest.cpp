// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CPasswordDlg.h"

#include "app/StringTable.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// The prompt opened for a stored password (bytes of the data's code page).
struct Prompt {
    // The dialog under test, created and shown by the constructor so that keystrokes reach a live
    // edit control.
    CPasswordDlg dialog;
    QLineEdit* edit = nullptr;

    // The stored password goes in as raw bytes together with the name of their code page, and it
    // is set before create(). The edit is looked up only after create(), once the control exists.
    explicit Prompt(const std::string& stored)
    {
        dialog.setExpectedPassword(stored, "CP1252");
        dialog.create();
        dialog.show();
        edit = dialog.controlAs<QLineEdit>(CPasswordDlg::kEditId);
    }
    // QTest knows keys for ASCII only; other characters arrive as text.
    void type(const QString& text)
    {
        // Characters are sent one at a time, so the dialog sees one text change per character. The
        // tests that count keystrokes below depend on this.
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Return pressed in the edit stands for the OK button.
    void ok() { QTest::keyClick(edit, Qt::Key_Return); }
    // Reads the prompt's message control. The refusal tests expect it to switch from kAskText to
    // kSorryText.
    QString message() const { return dialog.controlText(CPasswordDlg::kTextId); }
};

// These are the two texts the prompt must show: the question before any refusal and the refusal
// message after one. Both are decoded from the string table as UTF-8.
const QString kAskText = QString::fromUtf8(loadString(PasswordPromptText));
const QString kSorryText = QString::fromUtf8(loadString(PasswordRefused));

TEST(PasswordPrompt, OpensMaskedWithItsQuestion)
{
    Prompt p("abc");
    ASSERT_NE(p.edit, nullptr);
    EXPECT_EQ(p.edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p.message(), kAskText);
    EXPECT_EQ(p.dialog.windowTitle(), QStringLiteral("Mot de Passe Exigé"));
    EXPECT_FALSE(p.dialog.passwordAccepted());
    EXPECT_FALSE(p.dialog.failedOnce());
}

// The prompt must end on the keystroke that completes the stored password, with no OK needed. "ab"
// is only a prefix and leaves it open.
TEST(PasswordPrompt, AcceptsAtTheLastMatchingKeystrokeWithoutOK)
{
    Prompt p("abc");
    p.type("ab");
    EXPECT_FALSE(p.dialog.hasEnded());
    p.type("c");
    EXPECT_TRUE(p.dialog.hasEnded());
    EXPECT_TRUE(p.dialog.passwordAccepted());
}

// typedBeforeOK is refused by one OK. nextKey is the single change after which the prompt must
// have ended, with accepted telling whether it matched.
struct RefusalRow {
    const char* name;
    const char* typedBeforeOK;
    const char* nextKey;
    bool accepted;
};
// Lets gtest show a row by its name instead of dumping its fields.
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

const RefusalRow kRefusalRows[] = {
    {"StillWrong", "xy", "z", false},              // still wrong: the prompt ends refused
    {"CompletedAfterTheWarning", "ab", "c", true}, // the keystroke after the warning completes the password
};

class PasswordPromptRefusedOnce : public ::testing::TestWithParam<RefusalRow> {};

// After one refusal both the message and the title show kSorryText, and the prompt stays open. The
// next text change ends it either way, accepted only when the text then equals "abc" ("ab" + "c").
TEST_P(PasswordPromptRefusedOnce, OneRefusalThenTheNextChangeDecides)
{
    const RefusalRow& c = GetParam();
    Prompt p("abc");
    p.type(c.typedBeforeOK);
    p.ok();
    EXPECT_FALSE(p.dialog.hasEnded());
    EXPECT_TRUE(p.dialog.failedOnce());
    EXPECT_EQ(p.message(), kSorryText);
    EXPECT_EQ(p.dialog.windowTitle(), kSorryText);
    p.type(c.nextKey);
    EXPECT_TRUE(p.dialog.hasEnded());
    EXPECT_EQ(p.dialog.passwordAccepted(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(PasswordPrompt, PasswordPromptRefusedOnce, ::testing::ValuesIn(kRefusalRows),
                         [](const auto& row) { return std::string(row.param.name); });

// OK on an empty edit counts as the first refusal, and a second OK ends the prompt refused without
// any typing.
TEST(PasswordPrompt, SecondOKEndsRefused)
{
    Prompt p("abc");
    p.ok();
    EXPECT_FALSE(p.dialog.hasEnded());
    p.ok();
    EXPECT_TRUE(p.dialog.hasEnded());
    EXPECT_FALSE(p.dialog.passwordAccepted());
}

// Thirteen characters are allowed; the fourteenth is a first refusal
// and the fifteenth ends the prompt, accepted only on a match.
struct TooLongRow {
    const char* name;
    std::string stored;
    bool accepted;
};
void PrintTo(const TooLongRow& row, std::ostream* out) { *out << row.name; }

const TooLongRow kTooLongRows[] = {
    {"OtherPassword", "secret", false},
    {"FifteenCharactersMatching", "abcdefghijklmno", true},
};

class PasswordPromptTooLong : public ::testing::TestWithParam<TooLongRow> {};

// After 13 typed characters nothing has been refused yet. The 14th, "n", counts as a refusal and
// the 15th, "o", ends the prompt. With "secret" stored it ends refused; with "abcdefghijklmno"
// stored the full text matches and is accepted.
TEST_P(PasswordPromptTooLong, TooLongTextCountsAsAnAttempt)
{
    const TooLongRow& c = GetParam();
    Prompt p(c.stored);
    p.type("abcdefghijklm");
    EXPECT_FALSE(p.dialog.failedOnce());
    p.type("n");
    EXPECT_TRUE(p.dialog.failedOnce());
    EXPECT_FALSE(p.dialog.hasEnded());
    p.type("o");
    EXPECT_TRUE(p.dialog.hasEnded());
    EXPECT_EQ(p.dialog.passwordAccepted(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(PasswordPrompt, PasswordPromptTooLong, ::testing::ValuesIn(kTooLongRows),
                         [](const auto& row) { return std::string(row.param.name); });

// "lION" typed against "Lion" leaves the prompt open and unaccepted, so case is not folded. The
// accented case checks that typed Unicode is matched against the stored CP1252 bytes.
TEST(PasswordPrompt, ComparisonIsExactAndInTheDataCodePage)
{
    Prompt wrongCase("Lion");
    wrongCase.type("lION");
    EXPECT_FALSE(wrongCase.dialog.hasEnded());
    EXPECT_FALSE(wrongCase.dialog.passwordAccepted());

    Prompt accented("\xE9t\xE9"); // "été" in CP1252
    accented.type(QStringLiteral("été"));
    EXPECT_TRUE(accented.dialog.passwordAccepted());
}

// With an empty stored password, the empty edit at opening does not end the prompt. Only a change
// back to empty text, here "a" followed by Backspace, is accepted.
TEST(PasswordPrompt, EmptyPasswordMatchesWhenTheTextIsEmptiedAgain)
{
    Prompt p("");
    EXPECT_FALSE(p.dialog.hasEnded());
    p.type("a");
    EXPECT_FALSE(p.dialog.hasEnded());
    QTest::keyClick(p.edit, Qt::Key_Backspace);
    EXPECT_TRUE(p.dialog.hasEnded());
    EXPECT_TRUE(p.dialog.passwordAccepted());
}

// Escape ends the prompt with kIdCancel and leaves it unaccepted, even though "ab" is a prefix of
// the password.
TEST(PasswordPrompt, EscapeCancels)
{
    Prompt p("abc");
    p.type("ab");
    QTest::keyClick(p.edit, Qt::Key_Escape);
    EXPECT_TRUE(p.dialog.hasEnded());
    EXPECT_EQ(p.dialog.endResult(), kIdCancel);
    EXPECT_FALSE(p.dialog.passwordAccepted());
}

// The first timer types "ok" once the modal loop runs. The second ends the dialog after 5000 ms,
// so a prompt that never matches still returns from doModal instead of hanging the test.
TEST(PasswordPrompt, ModalRunReturnsOnceTheTextMatches)
{
    CPasswordDlg dialog;
    dialog.setExpectedPassword("ok", "CP1252");
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClicks(dialog.control(CPasswordDlg::kEditId), "ok"); });
    QTimer::singleShot(5000, &dialog, [&] { dialog.endDialog(-5); });
    dialog.doModal();
    EXPECT_TRUE(dialog.passwordAccepted());
}

} // namespace
} // namespace quorvel
