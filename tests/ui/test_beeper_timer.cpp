// The warning beep across redraws, wired as the main window wires it: after each redraw of
// the face the beep timer is switched by what the redraw wants, and each tick beeps once.
#include "ui/beeper.h"
#include "ui/instrument_face.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

class CountingBeeper : public Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

class WarningBeep : public ::testing::Test {
protected:
    WarningBeep() {
        nav.positionKey = "0-0";
        inputs.tempoLimit = 100;
        timer.setInterval(2000);
        QObject::connect(&timer, &QTimer::timeout, [this] { beeper.beep(); }); // one beep a tick
    }

    void redraw(bool on, double speed) {
        inputs.tempoOn = on;
        nav.speedKmh = speed;
        face.RedrawInstrument(nav, inputs);
        switchWarningBeep(timer, beeper, face.warningBeepWanted());
    }

    InstrumentFace face{Rendering::Plain};
    NavState nav;
    FaceInputs inputs;
    QTimer timer; // the window's warning-beep timer
    CountingBeeper beeper;
};

TEST_F(WarningBeep, BeepsAtOnceOverTheLimitAndStopsAtTheNextRedrawBelowIt) {
    struct Step {
        bool on;
        double speed;
        int beeps;    // beeps so far
        bool running; // timer after the redraw
    };
    const std::vector<Step> steps = {
        {false, 150.0, 0, false}, // switched off: silent whatever the speed
        {true, 100.5, 0, false},  // rounds to the limit
        {true, 100.6, 1, true},   // over: one beep now, then the timer
        {true, 120.0, 1, true},   // still over: the running timer goes on, no extra beep
        {true, 100.0, 1, false},  // at the limit: silent
        {true, 130.0, 2, true},
        {false, 130.0, 2, false}, // switched off in the dialog: silent from this redraw on
        {true, 130.0, 3, true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        redraw(steps[i].on, steps[i].speed);
        EXPECT_EQ(beeper.beeps, steps[i].beeps) << "redraw " << i;
        EXPECT_EQ(timer.isActive(), steps[i].running) << "redraw " << i;
    }
}

TEST_F(WarningBeep, TimerKeepsTicking) {
    // Redraws come far more often than the timer's interval, as fixes do (one per second
    // against two seconds): each must leave the running timer alone, or it never fires.
    timer.setInterval(60);
    QTimer fixes;
    fixes.setInterval(15);
    QObject::connect(&fixes, &QTimer::timeout, [this] { redraw(true, 140.0); });
    fixes.start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return beeper.beeps >= 4; }, 20000))
        << beeper.beeps << " beeps";
    fixes.stop();

    redraw(true, 90.0);
    EXPECT_FALSE(timer.isActive());
}

} // namespace
} // namespace rovan
