// The tachograph's history: capacity, altitude scale and the points of its three traces.
#include "trip/chart_history.h"
#include "ui/chart_strips.h"

#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

using Trace = ChartHistory::Trace;

// A trace needs at least three samples: one or two give no points at all, and three give one point
// each.
TEST(ChartHistory, TracesNeedMoreThanTwoSamples) {
    ChartHistory history;
    for (int i = 0; i < 2; ++i) {
        history.addSample(10, 50, 90);
        EXPECT_TRUE(chartTracePoints(history, Trace::Speed, 450, 200).empty()) << i + 1 << " samples";
    }
    history.addSample(10, 50, 90);
    EXPECT_EQ(chartTracePoints(history, Trace::Speed, 450, 200).size(), 3u);
}

// Capacity is 450, so the 451st sample pushes out the oldest. altitudeMax() still reports 450, the
// largest altitude left in the history.
TEST(ChartHistory, KeepsTheLast450Samples) {
    ChartHistory history;
    for (int i = 0; i < 451; ++i) {
        history.addSample(i, i % 250, i % 360);
    }
    ASSERT_EQ(history.size(), 450u);
    EXPECT_EQ(history.samples().front().altitudeM, 1.0); // the first sample (0) is gone
    EXPECT_EQ(history.samples().back().altitudeM, 450.0);
    EXPECT_EQ(history.altitudeMax(), 450.0);
}

// Altitudes at or below one metre, negatives included, leave the scale at 1. After 350.5, a lower
// 100 does not shrink it. Speed and course use fixed scales of 250 and 360.
TEST(ChartHistory, AltitudeScaleStartsAtOneMetreAndOnlyGrows) {
    ChartHistory history;
    for (const double a : {0.0, 1.0, -20.0, 0.5}) {
        history.addSample(a, 0, 0);
    }
    EXPECT_EQ(history.altitudeMax(), 1.0);
    history.addSample(350.5, 0, 0);
    history.addSample(100, 0, 0);
    EXPECT_EQ(history.altitudeMax(), 350.5);
    EXPECT_EQ(history.scale(Trace::Altitude), 350.5);
    EXPECT_EQ(history.scale(Trace::Speed), 250.0);
    EXPECT_EQ(history.scale(Trace::Course), 360.0);
}

// x starts at 450 for the newest sample and moves one pixel left per older one, and y = 200 - v *
// 200 / scale. For altitude the scale is 200, so 50 m gives 150. For course the scale is 360, so
// 90 degrees gives 150.
TEST(ChartHistory, PointsRunFromTheNewestAtTheRightEdge) {
    ChartHistory history;
    history.addSample(100, 0, 0);    // oldest
    history.addSample(50, 250, 360); // full scale
    history.addSample(200, 125, 90); // newest: the altitude maximum
    EXPECT_EQ(chartTracePoints(history, Trace::Altitude, 450, 200),
              (std::vector<PixelPoint>{{450, 0}, {449, 150}, {448, 100}}));
    EXPECT_EQ(chartTracePoints(history, Trace::Speed, 450, 200),
              (std::vector<PixelPoint>{{450, 100}, {449, 0}, {448, 200}}));
    EXPECT_EQ(chartTracePoints(history, Trace::Course, 450, 200),
              (std::vector<PixelPoint>{{450, 150}, {449, 0}, {448, 200}}));
}

// No clamping: 300 km/h gives 200 - 240 = -40, and -10 m over the one-metre scale gives 200 + 2000
// = 2200.
TEST(ChartHistory, ValuesOffTheScaleLieOutsideThePlot) {
    ChartHistory history;
    for (int i = 0; i < 3; ++i) {
        history.addSample(-10, 300, 0);
    }
    EXPECT_EQ(chartTracePoints(history, Trace::Speed, 450, 200).front().y, -40);
    EXPECT_EQ(chartTracePoints(history, Trace::Altitude, 450, 200).front().y, 2200);
}

TEST(ChartHistory, HalfPixelsRoundToEven) {
    ChartHistory history;
    // 200 - v * 200 / 250: 0.625 km/h gives 199.5 -> 200, 1.875 gives 198.5 -> 198.
    history.addSample(0, 0.625, 0);
    history.addSample(0, 1.875, 0);
    history.addSample(0, 0, 0);
    const auto points = chartTracePoints(history, Trace::Speed, 450, 200);
    // Points run newest first, so points[1] is the 1.875 sample and points[2] the oldest, 0.625.
    EXPECT_EQ(points[1].y, 198);
    EXPECT_EQ(points[2].y, 200);
}

TEST(ChartHistory, SamplesKeepTheValueOfTheirFifteenDigitText) {
    ChartHistory history;
    history.addSample(0.1 + 0.2, 100.0 / 3.0, 359.99999999999999);
    EXPECT_EQ(history.samples().back().altitudeM, 0.3);
    EXPECT_EQ(history.samples().back().speedKmh, 33.3333333333333);
}

} // namespace
} // namespace rovan
