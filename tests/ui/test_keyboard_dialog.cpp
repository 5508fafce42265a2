#include "dialog_controls.h"
#include "ui/dialogs/keyboard_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;
using rovan::KeyboardDialog;
using rovan::test::controlShowing;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The captions of the keypad as the driver reads them, row by row, and the backspace key.
const QStringList kKeyCaptions{u"1"_s,      u"2\nabc"_s,  u"3\ndef"_s, u"4\nghi"_s,  u"5\njkl"_s,
                               u"6\nmno"_s, u"7\npqrs"_s, u"8\ntuv"_s, u"9\nwxyz"_s, u"_\n!?("_s,
                               u"0\n+-="_s, u"ß\näöü"_s,  u"<"_s};

class KeyboardDialogTest : public testing::Test {
public:
    void SetUp() override { dialog.show(); }

    // Key 1 to 12 of the keypad in reading order, 13 the backspace key.
    QPushButton* keyButton(int number) { return controlShowing(dialog, kKeyCaptions[number - 1]); }
    void click(const QString& caption) { rovan::test::clickButton(dialog, caption); }
    QLineEdit* edit() { return dialog.findChild<QLineEdit*>(); }
    // The preview line from left to right: the key's characters before the pending one, the
    // pending character, the key's characters after it.
    QStringList preview() {
        QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        std::sort(labels.begin(), labels.end(),
                  [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
        QStringList texts;
        for (const QLabel* label : labels) {
            texts.append(label->text());
        }
        return texts;
    }
    QString pending() { return preview().value(1); }
    bool waitingToCommit() { return dialog.model().hasPending(); }

    void tap(int button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(keyButton(button), Qt::LeftButton);
        }
    }
    // The commit falling due, without waiting for it.
    void timerFires() { dialog.commitPending(); }

    KeyboardDialog dialog;
};

TEST_F(KeyboardDialogTest, LooksAsDesigned) {
    EXPECT_EQ(dialog.windowTitle(), u"Dialog"_s);
    EXPECT_EQ(dialog.size(), QSize(502, 488));
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 15) << "13 keys, OK and Abbrechen";
    for (int number = 1; number <= 13; ++number) {
        QPushButton* button = keyButton(number);
        ASSERT_NE(button, nullptr) << number;
        // Big enough for a fingertip.
        EXPECT_EQ(button->size(), QSize(81, 81)) << number;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << number;
    }
    EXPECT_EQ(keyButton(1)->pos(), QPoint(16, 96));
    EXPECT_EQ(keyButton(12)->pos(), QPoint(192, 360));
    EXPECT_EQ(preview(), QStringList(3, QString())) << "nothing pending";
    for (const QString& caption : {u"OK"_s, u"Abbrechen"_s}) {
        QPushButton* button = controlShowing(dialog, caption);
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->height(), 81) << caption.toStdString();
    }
}

// Each button taps its own key.
TEST_F(KeyboardDialogTest, EveryKeyTypesItsFirstCharacter) {
    for (int number = 1; number <= 12; ++number) {
        tap(number);
        timerFires();
    }
    EXPECT_EQ(edit()->text(), u"1adgjmptw!+ä"_s);
    EXPECT_EQ(dialog.text(), u"1adgjmptw!+ä"_s);
}

TEST_F(KeyboardDialogTest, TapsShowThePendingCharacterUntilTheTimerCommitsIt) {
    tap(2, 5);
    EXPECT_EQ(preview(), (QStringList{u"abcA"_s, u"B"_s, u"C2"_s}));
    // The characters before the pending one end where it begins.
    QLabel* before = controlShowing<QLabel>(dialog, u"abcA"_s);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->geometry().right() + 1, 124);
    EXPECT_EQ(edit()->text(), u""_s);
    EXPECT_TRUE(waitingToCommit());

    timerFires();
    EXPECT_EQ(edit()->text(), u"B"_s);
    EXPECT_FALSE(waitingToCommit());
    EXPECT_EQ(preview(), QStringList(3, QString()));

    // Another key first adds the pending character, then starts its own.
    tap(2);
    tap(3);
    EXPECT_EQ(edit()->text(), u"Ba"_s);
    EXPECT_EQ(pending(), u"d"_s);
    timerFires();
    EXPECT_EQ(edit()->text(), u"Bad"_s);
    EXPECT_EQ(edit()->cursorPosition(), 3);
}

// Left alone, the pending character goes into the text by itself, keyboardCommitDelayMs
// after the tap; not at once.
TEST_F(KeyboardDialogTest, APendingCharacterIsCommittedByItself) {
    tap(5, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit()->text(), u""_s);
    EXPECT_EQ(pending(), u"k"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return edit()->text() == u"k"_s; }, 20000));
    EXPECT_EQ(preview(), QStringList(3, QString()));
}

// Quick taps arrive as a double click from the window system: both taps count.
TEST_F(KeyboardDialogTest, ADoubleTapCountsTwice) {
    const QPoint centre = keyButton(3)->geometry().center();
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(pending(), u"f"_s);
}

TEST_F(KeyboardDialogTest, WorksByTouchAlone) {
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    for (int i = 0; i < 4; ++i) {
        QTest::touchEvent(&dialog, screen.get()).press(0, keyButton(12)->geometry().center());
        QTest::touchEvent(&dialog, screen.get()).release(0, keyButton(12)->geometry().center());
    }
    EXPECT_EQ(pending(), u"Ä"_s);
    timerFires();
    EXPECT_EQ(edit()->text(), u"Ä"_s);
}

TEST_F(KeyboardDialogTest, BackspaceLeavesThePendingCharacterAlone) {
    tap(13);
    EXPECT_EQ(edit()->text(), u""_s);
    tap(4);
    timerFires();
    tap(5);
    tap(13);
    EXPECT_EQ(edit()->text(), u""_s);
    EXPECT_EQ(pending(), u"j"_s);
    EXPECT_TRUE(waitingToCommit());
    timerFires();
    EXPECT_EQ(edit()->text(), u"j"_s);
}

// The physical keyboard may edit the text too; the keypad carries on from there.
TEST_F(KeyboardDialogTest, PhysicalKeyboardEditsTheSameText) {
    QTest::keyClicks(edit(), u"Ort"_s);
    tap(11);
    timerFires();
    tap(2);
    timerFires();
    EXPECT_EQ(dialog.text(), u"Ort+a"_s);
    tap(13);
    EXPECT_EQ(edit()->text(), u"Ort+"_s);
}

struct CloseCase {
    const char* how;
    std::function<void(KeyboardDialogTest&)> close;
    QDialog::DialogCode result;

    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.how; }
};

class ClosingTheKeyboard : public KeyboardDialogTest,
                           public testing::WithParamInterface<CloseCase> {};

// However the dialog closes, a pending character is dropped, also when its commit would
// fall due later, and the tap counters carry over to the next showing.
TEST_P(ClosingTheKeyboard, DropsThePendingCharacterAndKeepsTheCounters) {
    tap(2);
    timerFires();
    tap(2, 2); // "b" pending
    GetParam().close(*this);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), GetParam().result);
    EXPECT_FALSE(waitingToCommit());
    EXPECT_EQ(dialog.text(), u"a"_s);

    timerFires(); // a commit that falls due after the dialog was hidden
    EXPECT_EQ(dialog.text(), u"a"_s);
    EXPECT_EQ(edit()->text(), u"a"_s);

    dialog.show();
    EXPECT_EQ(edit()->text(), u""_s);
    EXPECT_EQ(pending(), u""_s);
    tap(2);
    EXPECT_EQ(pending(), u"c"_s);
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, ClosingTheKeyboard,
    testing::Values(
        CloseCase{"OK", [](KeyboardDialogTest& t) { t.click(u"OK"_s); }, QDialog::Accepted},
        CloseCase{"Cancel", [](KeyboardDialogTest& t) { t.click(u"Abbrechen"_s); },
                  QDialog::Rejected},
        CloseCase{"Enter", [](KeyboardDialogTest& t) { QTest::keyClick(t.edit(), Qt::Key_Return); },
                  QDialog::Accepted},
        CloseCase{"KeypadEnter",
                  [](KeyboardDialogTest& t) {
                      QTest::keyClick(t.edit(), Qt::Key_Enter, Qt::KeypadModifier);
                  },
                  QDialog::Accepted},
        CloseCase{"Escape",
                  [](KeyboardDialogTest& t) { QTest::keyClick(t.edit(), Qt::Key_Escape); },
                  QDialog::Rejected},
        CloseCase{"CloseBox", [](KeyboardDialogTest& t) { t.dialog.close(); }, QDialog::Rejected}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.how); });

// What a caller such as the position saving sees.
class EnterText : public testing::Test {
protected:
    // Runs `steps` inside the modal loop of enterText().
    std::optional<QString> enterText(std::function<void()> steps) {
        QTimer::singleShot(0, &dialog, std::move(steps));
        return dialog.enterText();
    }
    void click(const QString& caption) { rovan::test::clickButton(dialog, caption); }
    void typeCommitted(int button, int times) {
        for (int i = 0; i < times; ++i) {
            click(kKeyCaptions[button - 1]);
        }
        dialog.commitPending();
    }

    KeyboardDialog dialog;
};

TEST_F(EnterText, ReturnsTheTextOnOk) {
    const auto text = enterText([this] {
        typeCommitted(4, 4);  // G
        typeCommitted(2, 1);  // a
        typeCommitted(7, 4);  // s
        typeCommitted(8, 1);  // t
        typeCommitted(10, 5); // space
        typeCommitted(12, 3); // ü
        click(u"OK"_s);
    });
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, u"Gast ü"_s);
}

TEST_F(EnterText, StartsEmptyEveryTimeAndMayReturnAnEmptyText) {
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  click(u"OK"_s);
              }),
              u"d"_s);
    EXPECT_EQ(enterText([this] { click(u"OK"_s); }), u""_s);
}

TEST_F(EnterText, ReturnsNothingWhenCancelled) {
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  click(u"Abbrechen"_s);
              }),
              std::nullopt);
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  QTest::keyClick(dialog.findChild<QLineEdit*>(), Qt::Key_Escape);
              }),
              std::nullopt);
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  dialog.close();
              }),
              std::nullopt);
}

} // namespace
