/*
 * Checks the fade's timing: start() makes the box fully transparent, each tick() returns the next
 * transparency percentage until it returns nothing once the box has closed, and start() may be
 * called again at any point to begin over.
 */
#include "ui/about_fade.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using rovan::AboutFade;

namespace {

// What one showing sets, tick by tick, until the box closes.
std::vector<int> showing(AboutFade& fade) {
    std::vector<int> steps;
    fade.start();
    // The 1000-tick cap turns a fade that never closes into a test failure instead of a hang.
    for (int tick = 0; tick < 1000; ++tick) {
        const std::optional<int> transparency = fade.tick();
        if (!transparency) {
            return steps;
        }
        steps.push_back(*transparency);
    }
    ADD_FAILURE() << "the fade never closes";
    return steps;
}

TEST(AboutFade, FadesInThenOutInTwoPercentSteps) {
    std::vector<int> expected;
    // The fade goes in from 98 to 0 in 50 ticks, then out from 2 to 100 in 50 more: 100 values,
    // with 100 the last one set before closing.
    for (int t = 98; t >= 0; t -= 2) {
        expected.push_back(t);
    }
    for (int t = 2; t <= 100; t += 2) {
        expected.push_back(t);
    }
    AboutFade fade;
    EXPECT_EQ(fade.transparency(), 100); // invisible from creation
    EXPECT_EQ(showing(fade), expected);
    EXPECT_EQ(fade.transparency(), 100);
}

TEST(AboutFade, OneShowingLastsAboutFiveSeconds) {
    AboutFade fade;
    const auto steps = showing(fade);
    const int ticks = static_cast<int>(steps.size()) + 1; // the closing tick
    EXPECT_EQ(ticks, AboutFade::kTicksPerShowing);
    // 101 ticks lasting 5050 ms gives a kTickMs of 50, so index 2500 / 50 - 1 = 49 is the 50th
    // value, the 0 that ends the fade-in.
    EXPECT_EQ(ticks * AboutFade::kTickMs, 5050);
    // Fully opaque after 2.5 seconds.
    EXPECT_EQ(steps.at(2500 / AboutFade::kTickMs - 1), 0);
}

TEST(AboutFade, StaysClosedUntilStartedAgain) {
    AboutFade fade;
    showing(fade);
    EXPECT_EQ(fade.tick(), std::nullopt);
    EXPECT_EQ(fade.tick(), std::nullopt);

    fade.start();
    EXPECT_EQ(fade.transparency(), 100);
    EXPECT_EQ(fade.tick(), 98);
}

TEST(AboutFade, StartInTheMiddleBeginsAgain) {
    AboutFade fade;
    fade.start();
    for (int i = 0; i < 70; ++i) {
        fade.tick();
    }
    // Of 70 ticks, 50 fade the box in (100 down to 0, 2 at a time) and the other 20 fade it out by
    // 2 each, so 40 is done.
    EXPECT_EQ(fade.fadeInLeft(), 0);
    EXPECT_EQ(fade.fadeOutDone(), 40);
    fade.start();
    EXPECT_EQ(fade.fadeInLeft(), 100);
    EXPECT_EQ(fade.fadeOutDone(), 0);
    // A restart gives a full showing of 100 values, not the 30 that were left of the old one.
    EXPECT_EQ(showing(fade).size(), 100u);
}

} // namespace
