#include "ui/dialogs/keyboard_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;
using rovan::KeyboardDialog;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// One QApplication for the whole test program (offscreen platform).
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override { app_ = new QApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

private:
    int argc_ = 1;
    char name_[16] = "test_keyboard";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] testing::Environment* const qtEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

class KeyboardDialogTest : public testing::Test {
public:
    void SetUp() override { dialog.show(); }

    template <typename T = QPushButton> T* control(const QString& name) {
        T* widget = dialog.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QPushButton* keyButton(int number) { return control(u"SpeedButton%1"_s.arg(number)); }
    QTimer* timer() { return control<QTimer>(u"Timer1"_s); }
    QLineEdit* edit() { return control<QLineEdit>(u"Edit1"_s); }
    QString label(int n) { return control<QLabel>(u"Label%1"_s.arg(n))->text(); }

    void tap(int button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(keyButton(button), Qt::LeftButton);
        }
    }
    // The commit timer falling due, through its own signal, without waiting for it.
    void timerFires() { QMetaObject::invokeMethod(timer(), "timeout"); }

    KeyboardDialog dialog;
};

TEST_F(KeyboardDialogTest, LooksAsDesigned) {
    EXPECT_EQ(dialog.windowTitle(), u"Dialog"_s);
    EXPECT_EQ(dialog.size(), QSize(502, 488));
    const QStringList captions{u"1"_s,      u"2\nabc"_s,  u"3\ndef"_s, u"4\nghi"_s,  u"5\njkl"_s,
                               u"6\nmno"_s, u"7\npqrs"_s, u"8\ntuv"_s, u"9\nwxyz"_s, u"_\n!?("_s,
                               u"0\n+-="_s, u"ß\näöü"_s,  u"<"_s};
    for (int number = 1; number <= 13; ++number) {
        QPushButton* button = keyButton(number);
        EXPECT_EQ(button->text(), captions[number - 1]) << number;
        // Big enough for a fingertip.
        EXPECT_EQ(button->size(), QSize(81, 81)) << number;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << number;
    }
    EXPECT_EQ(keyButton(1)->pos(), QPoint(16, 96));
    EXPECT_EQ(keyButton(12)->pos(), QPoint(192, 360));
    EXPECT_EQ(control(u"OKBtn"_s)->text(), u"OK"_s);
    EXPECT_EQ(control(u"CancelBtn"_s)->text(), u"Abbrechen"_s);
    EXPECT_GE(control(u"OKBtn"_s)->height(), 81);
    EXPECT_GE(control(u"CancelBtn"_s)->height(), 81);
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
    EXPECT_EQ(label(2), u"abcA"_s);
    EXPECT_EQ(label(1), u"B"_s);
    EXPECT_EQ(label(3), u"C2"_s);
    // The characters before the pending one end where it begins.
    EXPECT_EQ(control<QLabel>(u"Label2"_s)->geometry().right() + 1, 124);
    EXPECT_EQ(edit()->text(), u""_s);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 1500);

    timerFires();
    EXPECT_EQ(edit()->text(), u"B"_s);
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(label(1), u""_s);
    EXPECT_EQ(label(2), u""_s);
    EXPECT_EQ(label(3), u""_s);

    // Another key first adds the pending character, then starts its own.
    tap(2);
    tap(3);
    EXPECT_EQ(edit()->text(), u"Ba"_s);
    EXPECT_EQ(label(1), u"d"_s);
    timerFires();
    EXPECT_EQ(edit()->text(), u"Bad"_s);
    EXPECT_EQ(edit()->cursorPosition(), 3);
}

// Quick taps arrive as a double click from the window system: both taps count.
TEST_F(KeyboardDialogTest, ADoubleTapCountsTwice) {
    const QPoint centre = keyButton(3)->geometry().center();
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(label(1), u"f"_s);
}

TEST_F(KeyboardDialogTest, WorksByTouchAlone) {
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    for (int i = 0; i < 4; ++i) {
        QTest::touchEvent(&dialog, screen.get()).press(0, keyButton(12)->geometry().center());
        QTest::touchEvent(&dialog, screen.get()).release(0, keyButton(12)->geometry().center());
    }
    EXPECT_EQ(label(1), u"Ä"_s);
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
    EXPECT_EQ(label(1), u"j"_s);
    EXPECT_TRUE(timer()->isActive());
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

class ClosingTheKeyboard : public KeyboardDialogTest, public testing::WithParamInterface<CloseCase> {};

// However the dialog closes, a pending character is dropped, also when its commit would
// fall due later, and the tap counters carry over to the next showing.
TEST_P(ClosingTheKeyboard, DropsThePendingCharacterAndKeepsTheCounters) {
    tap(2);
    timerFires();
    tap(2, 2); // "b" pending
    GetParam().close(*this);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), GetParam().result);
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(dialog.text(), u"a"_s);

    timerFires(); // a commit that falls due after the dialog was hidden
    EXPECT_EQ(dialog.text(), u"a"_s);
    EXPECT_EQ(edit()->text(), u"a"_s);

    dialog.show();
    EXPECT_EQ(edit()->text(), u""_s);
    EXPECT_EQ(label(1), u""_s);
    tap(2);
    EXPECT_EQ(label(1), u"c"_s);
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, ClosingTheKeyboard,
    testing::Values(
        CloseCase{
            "OK",
            [](KeyboardDialogTest& t) { QTest::mouseClick(t.control(u"OKBtn"_s), Qt::LeftButton); },
            QDialog::Accepted},
        CloseCase{
            "Cancel",
            [](KeyboardDialogTest& t) { QTest::mouseClick(t.control(u"CancelBtn"_s), Qt::LeftButton); },
            QDialog::Rejected},
        CloseCase{"Enter", [](KeyboardDialogTest& t) { QTest::keyClick(t.edit(), Qt::Key_Return); },
                  QDialog::Accepted},
        CloseCase{
            "KeypadEnter",
            [](KeyboardDialogTest& t) { QTest::keyClick(t.edit(), Qt::Key_Enter, Qt::KeypadModifier); },
            QDialog::Accepted},
        CloseCase{"Escape", [](KeyboardDialogTest& t) { QTest::keyClick(t.edit(), Qt::Key_Escape); },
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
    void click(const QString& name) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void typeCommitted(int button, int times) {
        for (int i = 0; i < times; ++i) {
            click(u"SpeedButton%1"_s.arg(button));
        }
        dialog.Timer1Timer();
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
        click(u"OKBtn"_s);
    });
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, u"Gast ü"_s);
}

TEST_F(EnterText, StartsEmptyEveryTimeAndMayReturnAnEmptyText) {
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  click(u"OKBtn"_s);
              }),
              u"d"_s);
    EXPECT_EQ(enterText([this] { click(u"OKBtn"_s); }), u""_s);
}

TEST_F(EnterText, ReturnsNothingWhenCancelled) {
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  click(u"CancelBtn"_s);
              }),
              std::nullopt);
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  QTest::keyClick(dialog.findChild<QLineEdit*>(u"Edit1"_s), Qt::Key_Escape);
              }),
              std::nullopt);
    EXPECT_EQ(enterText([this] {
                  typeCommitted(3, 1);
                  dialog.close();
              }),
              std::nullopt);
}

} // namespace
