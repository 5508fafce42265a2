// The speed warning's beep across redraws: the rule (tests/trip/test_speed_warning.cpp) with
// the beeper and the timer that repeats it.
#include "ui/warning_beep.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace rovan {
namespace {

class CountingBeeper : public Beeper {
public:
    explicit CountingBeeper(int& beeps) : beeps_(beeps) {}
    void beep() override { ++beeps_; }

private:
    int& beeps_;
};

TEST(WarningBeep, BeepsAtOnceOverTheLimitAndStopsAtTheNextRedrawBelowIt) {
    int beeps = 0;
    WarningBeep warning(std::make_unique<CountingBeeper>(beeps), 2000);
    struct Step {
        bool on;
        double speed;
        int beeps; // so far
        bool beeping;
    };
    const std::vector<Step> steps = {
        {false, 150.0, 0, false}, {true, 100.5, 0, false}, {true, 100.6, 1, true},
        {true, 120.0, 1, true},   {true, 100.0, 1, false}, {true, 130.0, 2, true},
        {false, 130.0, 2, false}, {true, 130.0, 3, true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        warning.redrawn(steps[i].speed, 100, steps[i].on);
        EXPECT_EQ(beeps, steps[i].beeps) << "redraw " << i;
        EXPECT_EQ(warning.beeping(), steps[i].beeping) << "redraw " << i;
    }
}

TEST(WarningBeep, KeepsBeepingWhileRedrawsComeMoreOftenThanItsInterval) {
    // As fixes do (one per second against two seconds): each redraw must leave the running
    // timer alone, or it never fires.
    int beeps = 0;
    WarningBeep warning(std::make_unique<CountingBeeper>(beeps), 60);
    QTimer fixes;
    fixes.setInterval(15);
    QObject::connect(&fixes, &QTimer::timeout, [&] { warning.redrawn(140.0, 100, true); });
    fixes.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return beeps >= 4; }, 20000)) << beeps << " beeps";
    fixes.stop();

    warning.redrawn(90.0, 100, true);
    EXPECT_FALSE(warning.beeping());
    const int silenced = beeps;
    QTest::qWait(200);
    EXPECT_EQ(beeps, silenced) << "no beep after the redraw below the limit";
}

} // namespace
} // namespace rovan
