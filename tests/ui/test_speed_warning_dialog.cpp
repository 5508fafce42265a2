// The speed-warning dialog driven by simulated clicks: its controls, the limit buttons, the
// latching toggle, the speedometer match, "OK", what it reports to the window, and its sign.
#include "dialog_controls.h"
#include "ui/dialogs/speed_warning_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

// Both captions the toggle can show; toggle() finds the button by either one, and the tests click
// it by whichever caption it shows at the time.
const QString kOff = QStringLiteral("Tempomat ist aus");
const QString kOn = QStringLiteral("Tempomat ist an");

// Each test gets a fresh dialog with spies that start recording at construction; only some tests
// clear them, so an uncleared count also shows that setTempo reported nothing.
class TempoDialog : public ::testing::Test {
protected:
    // Tests use sign without checking it, so a dialog without a SpeedLimitSignView must stop every
    // test here.
    void SetUp() override { ASSERT_NE(sign, nullptr); }

    QPushButton* button(const QString& caption) { return test::controlShowing(dialog, caption); }
    void click(const QString& caption) { test::clickButton(dialog, caption); }
    // The toggle, whichever state it shows.
    QPushButton* toggle() {
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == kOff || b->text() == kOn)
                return b;
        }
        ADD_FAILURE() << "no toggle";
        return nullptr;
    }
    // A failed ASSERT inside this helper returns only from the helper, so the calling test goes on
    // after the failure is recorded.
    void showDialog() {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Members initialise in declaration order, so the dialog must stay above sign and the spies,
    // which look into it and connect to it.
    SpeedWarningDialog dialog;
    SpeedLimitSignView* sign = dialog.findChild<SpeedLimitSignView*>();
    QSignalSpy changes{&dialog, &SpeedWarningDialog::tempoChanged};
    QSignalSpy speedoChanges{&dialog, &SpeedWarningDialog::speedoChanged};
};

TEST_F(TempoDialog, ControlsAsDesigned) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tempomat"));
    EXPECT_EQ(dialog.size(), QSize(438, 375));
    EXPECT_EQ(sign->geometry(), QRect(128, 8, 185, 185));
    struct Control {
        QString caption;
        QRect geometry;
        int fontPixels;
    };
    // The toggle is listed under kOff because a dialog that setTempo has not touched shows the
    // warning off.
    const std::vector<Control> controls = {
        {"<", {8, 56, 97, 81}, 96},   {">", {336, 56, 89, 89}, 96}, {kOff, {128, 224, 305, 49}, 32},
        {"OK", {8, 176, 97, 97}, 48}, {"-", {8, 286, 97, 81}, 96},  {"+", {336, 286, 97, 81}, 96},
    };
    // Exactly six push buttons, so the table below covers all of them.
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 6);
    for (const Control& c : controls) {
        SCOPED_TRACE(c.caption.toStdString());
        QPushButton* b = button(c.caption);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), c.geometry);
        EXPECT_EQ(b->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(b->font().pixelSize(), c.fontPixels);
        EXPECT_TRUE(b->font().bold());
    }
    // "0 %" is the speedometer match a fresh dialog starts with.
    for (const char* text : {"Tachoabgleich", "0 %"}) {
        SCOPED_TRACE(text);
        auto* label = test::controlShowing<QLabel>(dialog, QString::fromUtf8(text));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    // Return reaches "OK" through this default flag, which later tests rely on.
    EXPECT_TRUE(button("OK")->isDefault());
    EXPECT_TRUE(toggle()->isCheckable());
    EXPECT_FALSE(dialog.isModal());
}

TEST_F(TempoDialog, LimitButtonsStepByTenBetweenFiftyAndThreeHundred) {
    struct Case {
        int start;
        const char* button; // "<" or ">"
        int clicks;
        int expected;
        int reported; // changes reported to the window
    };
    // Traced: from 100, nine "<" clicks report 90, 80, 70, 60 and 50, and the last four clicks
    // change nothing; from 55, the first click reports 45 and the second leaves it.
    const std::vector<Case> cases = {
        {100, "<", 1, 90, 1},    {60, "<", 1, 50, 1},   {50, "<", 1, 50, 0},
        {100, "<", 9, 50, 5},    {290, ">", 1, 300, 1}, {300, ">", 1, 300, 0},
        {100, ">", 30, 300, 20}, {55, "<", 2, 45, 1}, // a stored limit off the steps keeps its
                                                      // remainder
    };
    // One showing serves every case; setTempo resets the limit, and the spy is cleared after it so
    // only the clicks are counted.
    showDialog();
    for (const Case& c : cases) {
        dialog.setTempo(c.start, true);
        changes.clear();
        for (int i = 0; i < c.clicks; ++i) {
            click(c.button);
        }
        EXPECT_EQ(dialog.tempoLimit(), c.expected) << c.start << " " << c.button;
        EXPECT_EQ(sign->limit(), c.expected) << c.start << " " << c.button;
        // ASSERT, so last() is never read from a spy with fewer reports than expected.
        ASSERT_EQ(changes.size(), c.reported) << c.start << " " << c.button;
        if (c.reported > 0) {
            EXPECT_EQ(changes.last(), (QList<QVariant>{c.expected, true}));
        }
        EXPECT_TRUE(dialog.tempoOn());
    }
}

// "-" and "+" step the speedometer match by 1 % and stop at -10 % and +10 %; the value
// between them shows it signed, and each change is reported on its own.
TEST_F(TempoDialog, SpeedoButtonsStepByOneBetweenMinusTenAndPlusTen) {
    struct Case {
        int start;
        const char* button; // "-" or "+"
        int clicks;
        int expected;
        int reported;
        const char* shown;
    };
    // Traced: from 9, five "+" clicks report only the step to +10; from 0, twenty-five "-" clicks
    // report ten steps and then stop at -10.
    const std::vector<Case> cases = {
        {0, "+", 3, 3, 3, "+3 %"},      {0, "-", 1, -1, 1, "-1 %"},
        {1, "-", 1, 0, 1, "0 %"},       {9, "+", 5, 10, 1, "+10 %"},
        {10, "+", 1, 10, 0, "+10 %"},   {-10, "-", 1, -10, 0, "-10 %"},
        {0, "-", 25, -10, 10, "-10 %"},
    };
    dialog.setTempo(100, true);
    showDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.button << " x" << c.clicks);
        // The spy is cleared after setSpeedoPercent so that only the clicks are counted.
        dialog.setSpeedoPercent(c.start);
        speedoChanges.clear();
        for (int i = 0; i < c.clicks; ++i)
            click(c.button);
        EXPECT_EQ(dialog.speedoPercent(), c.expected);
        EXPECT_NE(test::controlShowing<QLabel>(dialog, QString::fromUtf8(c.shown)), nullptr);
        ASSERT_EQ(speedoChanges.size(), c.reported);
        if (c.reported > 0) {
            EXPECT_EQ(speedoChanges.last(), QList<QVariant>{c.expected});
        }
    }
    EXPECT_TRUE(changes.isEmpty()) << "limit and warning untouched";
    EXPECT_EQ(dialog.tempoLimit(), 100);
    EXPECT_TRUE(dialog.tempoOn());

    // Return still presses "OK": "-" and "+" never take the focus.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
}

// No clear before the first click: the single report expected afterwards shows that setTempo(120,
// false) reported nothing.
TEST_F(TempoDialog, ToggleSwitchesTheWarningAndLatches) {
    dialog.setTempo(120, false);
    showDialog();
    // The pointer is taken under the off caption and is used after its text changes, so it is the
    // same button in both states.
    QPushButton* toggleButton = button(kOff);
    ASSERT_NE(toggleButton, nullptr);
    EXPECT_FALSE(toggleButton->isChecked());

    click(kOff);
    EXPECT_TRUE(dialog.tempoOn());
    EXPECT_EQ(toggleButton->text(), kOn);
    EXPECT_TRUE(toggleButton->isChecked());
    ASSERT_EQ(changes.size(), 1);
    // A toggle report carries the unchanged limit together with the new state.
    EXPECT_EQ(changes.last(), (QList<QVariant>{120, true}));

    click(kOn);
    EXPECT_FALSE(dialog.tempoOn());
    EXPECT_EQ(toggleButton->text(), kOff);
    EXPECT_FALSE(toggleButton->isChecked());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.last(), (QList<QVariant>{120, false}));
}

TEST_F(TempoDialog, OpeningWithTheWarningOnShowsItPressed) {
    dialog.setTempo(80, true);
    showDialog();
    EXPECT_EQ(toggle()->text(), kOn);
    EXPECT_TRUE(toggle()->isChecked());
    EXPECT_EQ(sign->limit(), 80);
}

// ">" takes 100 to 110 and the toggle turns the warning on, giving two reports; "OK" then hides
// the dialog without undoing either change.
TEST_F(TempoDialog, OkClosesAndKeepsTheChanges) {
    dialog.setTempo(100, false);
    showDialog();
    click(">");
    click(kOff);
    click("OK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tempoLimit(), 110);
    EXPECT_TRUE(dialog.tempoOn());
    EXPECT_EQ(changes.size(), 2);

    // Return presses "OK" too: the other buttons never take the focus.
    showDialog();
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tempoLimit(), 110);
}

TEST_F(TempoDialog, CentredOnTheScreenWhenShown) {
    // Moving the dialog to the corner first means a centred position can only come from showing
    // it.
    dialog.move(0, 0);
    showDialog();
    const QPoint screenCentre = dialog.screen()->availableGeometry().center();
    // Allows one pixel in x and y together, for rounding when the centre is halved.
    EXPECT_LE((dialog.frameGeometry().center() - screenCentre).manhattanLength(), 1)
        << "the window, frame and all";
}

// The grab is the 185-pixel square of the sign alone; each probe is a pixel in from the left or
// top edge, or in the central band where the digits are.
TEST_F(TempoDialog, SignIsAWhiteDiscInARedRingWithBlackDigits) {
    dialog.setTempo(100, false);
    showDialog();
    const QImage hundred = sign->grab().toImage();
    ASSERT_EQ(hundred.size(), QSize(185, 185));
    const auto at = [&hundred](int x, int y) { return QColor(hundred.pixel(x, y)); };
    EXPECT_EQ(at(8, 92), QColor(Qt::white)) << "disc outside the ring";
    EXPECT_EQ(at(16, 92), QColor(Qt::red)) << "ring";
    EXPECT_EQ(at(92, 16), QColor(Qt::red)) << "ring";
    EXPECT_EQ(at(24, 40), QColor(Qt::white)) << "disc inside the ring";
    int dark = 0;
    for (int y = 60; y < 125; ++y) {
        for (int x = 30; x < 155; ++x) {
            // Counts near-black pixels (grey below 60) in the centre; more than 500 of them stand
            // for the digits.
            dark += qGray(hundred.pixel(x, y)) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 500) << "digits";

    click("<");
    // The warning is off here, yet "<" still changes the limit to 90, and the sign repaints with
    // it.
    EXPECT_NE(sign->grab().toImage(), hundred) << "the sign shows the new limit";
}

} // namespace
} // namespace rovan
