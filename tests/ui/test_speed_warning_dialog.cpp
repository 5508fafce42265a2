// The speed-warning dialog driven by simulated clicks: its controls, the limit buttons, the
// latching toggle, "OK", what it reports to the window, and its sign.
#include "ui/dialogs/speed_warning_dialog.h"
#include "qt_app_environment.h"

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new test::QtAppEnvironment);

class TempoDialog : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "OKBtn"}) {
            ASSERT_NE(button(name), nullptr) << name;
        }
        ASSERT_NE(sign, nullptr);
    }

    QPushButton* button(const char* name) {
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void showDialog() {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    SpeedWarningDialog dialog;
    TempoSignBox* sign = dialog.findChild<TempoSignBox*>(QStringLiteral("PaintBox2"));
    QSignalSpy changes{&dialog, &SpeedWarningDialog::tempoChanged};
};

TEST_F(TempoDialog, ControlsAsDesigned) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tempomat"));
    EXPECT_EQ(dialog.size(), QSize(438, 278));
    EXPECT_EQ(sign->geometry(), QRect(128, 8, 185, 185));
    struct Control {
        const char* name;
        QRect geometry;
        QString caption;
        int fontPixels;
    };
    const std::vector<Control> controls = {
        {"SpeedButton1", {8, 56, 97, 81}, "<", 96},
        {"SpeedButton2", {336, 56, 89, 89}, ">", 96},
        {"SpeedButton3", {128, 224, 305, 49}, "Tempomat ist aus", 32},
        {"OKBtn", {8, 176, 97, 97}, "OK", 48},
    };
    for (const Control& c : controls) {
        QPushButton* b = button(c.name);
        EXPECT_EQ(b->geometry(), c.geometry) << c.name;
        EXPECT_EQ(b->text(), c.caption) << c.name;
        EXPECT_EQ(b->font().family(), QStringLiteral("Arial")) << c.name;
        EXPECT_EQ(b->font().pixelSize(), c.fontPixels) << c.name;
        EXPECT_TRUE(b->font().bold()) << c.name;
    }
    EXPECT_TRUE(button("OKBtn")->isDefault());
    EXPECT_TRUE(button("SpeedButton3")->isCheckable());
    EXPECT_FALSE(dialog.isModal());
}

TEST_F(TempoDialog, LimitButtonsStepByTenBetweenFiftyAndThreeHundred) {
    struct Case {
        int start;
        const char* button;
        int clicks;
        int expected;
        int reported; // changes reported to the window
    };
    const std::vector<Case> cases = {
        {100, "SpeedButton1", 1, 90, 1},
        {60, "SpeedButton1", 1, 50, 1},
        {50, "SpeedButton1", 1, 50, 0},
        {100, "SpeedButton1", 9, 50, 5},
        {290, "SpeedButton2", 1, 300, 1},
        {300, "SpeedButton2", 1, 300, 0},
        {100, "SpeedButton2", 30, 300, 20},
        {55, "SpeedButton1", 2, 45, 1}, // a stored limit off the steps keeps its remainder
    };
    showDialog();
    for (const Case& c : cases) {
        dialog.setTempo(c.start, true);
        changes.clear();
        for (int i = 0; i < c.clicks; ++i) {
            click(c.button);
        }
        EXPECT_EQ(dialog.tempoLimit(), c.expected) << c.start << " " << c.button;
        EXPECT_EQ(sign->limit(), c.expected) << c.start << " " << c.button;
        ASSERT_EQ(changes.size(), c.reported) << c.start << " " << c.button;
        if (c.reported > 0) {
            EXPECT_EQ(changes.last(), (QList<QVariant>{c.expected, true}));
        }
        EXPECT_TRUE(dialog.tempoOn());
    }
}

TEST_F(TempoDialog, ToggleSwitchesTheWarningAndLatches) {
    dialog.setTempo(120, false);
    showDialog();
    QPushButton* toggle = button("SpeedButton3");
    EXPECT_EQ(toggle->text(), QStringLiteral("Tempomat ist aus"));
    EXPECT_FALSE(toggle->isChecked());

    click("SpeedButton3");
    EXPECT_TRUE(dialog.tempoOn());
    EXPECT_EQ(toggle->text(), QStringLiteral("Tempomat ist an"));
    EXPECT_TRUE(toggle->isChecked());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.last(), (QList<QVariant>{120, true}));

    click("SpeedButton3");
    EXPECT_FALSE(dialog.tempoOn());
    EXPECT_EQ(toggle->text(), QStringLiteral("Tempomat ist aus"));
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.last(), (QList<QVariant>{120, false}));
}

TEST_F(TempoDialog, OpeningWithTheWarningOnShowsItPressed) {
    dialog.setTempo(80, true);
    showDialog();
    EXPECT_EQ(button("SpeedButton3")->text(), QStringLiteral("Tempomat ist an"));
    EXPECT_TRUE(button("SpeedButton3")->isChecked());
    EXPECT_EQ(sign->limit(), 80);
}

TEST_F(TempoDialog, OkClosesAndKeepsTheChanges) {
    dialog.setTempo(100, false);
    showDialog();
    click("SpeedButton2");
    click("SpeedButton3");
    click("OKBtn");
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
    dialog.move(0, 0);
    showDialog();
    const QPoint screenCentre = dialog.screen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - screenCentre).manhattanLength(), 1)
        << "the window, frame and all";
}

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
            dark += qGray(hundred.pixel(x, y)) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 500) << "digits";

    click("SpeedButton1");
    EXPECT_NE(sign->grab().toImage(), hundred) << "the sign shows the new limit";
}

} // namespace
} // namespace rovan
