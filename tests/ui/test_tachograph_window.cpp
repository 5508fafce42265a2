// The tachograph window on the offscreen platform: redrawing, plot, legends, closing.
#include "dialog_controls.h"
#include "ui/chart_strips.h"
#include "ui/dialogs/tachograph_window.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace rovan {
namespace {

// Finds the close button by its caption; the tests below use it for its geometry and for clicking.
QPushButton* closeButton(TachographWindow& chart) {
    return test::controlShowing(chart, QString::fromUtf8("Schließen"));
}

// The plot fills the 450 by 200 area right of a 56-pixel strip, with the legend below it and the
// close button in the bottom-left corner.
TEST(TachographWindow, WindowLayout) {
    TachographWindow chart;
    EXPECT_EQ(chart.windowTitle(), "Fahrtenschreiber");
    EXPECT_EQ(chart.size(), QSize(506, 257));
    EXPECT_EQ(chart.plot().geometry(), QRect(56, 0, 450, 200));
    EXPECT_EQ(chart.legend().geometry(), QRect(56, 200, 450, 57));
    ASSERT_NE(closeButton(chart), nullptr);
    EXPECT_EQ(closeButton(chart)->geometry(), QRect(0, 200, 57, 57));
}

// Shown, the chart draws at once and then follows the history by itself; hidden, it has
// nothing to draw.
TEST(TachographWindow, RedrawsWhileShownOnly) {
    TachographWindow chart;
    chart.addSample(10, 50, 90);
    chart.addSample(10, 50, 90);
    chart.addSample(20, 125, 180);
    // Index 1 is the speed trace, as the next test's comparisons show.
    EXPECT_TRUE(chart.plot().traces()[1].empty()) << "nothing drawn before the first showing";
    chart.show();
    EXPECT_FALSE(chart.plot().traces()[1].empty()) << "showing it draws at once";

    const auto shown = chart.plot().traces();
    chart.addSample(30, 200, 270);
    // Polls for up to 20 seconds, since the shown window redraws on its own timer and not on
    // addSample.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart.plot().traces() != shown; }, 20000))
        << "a new sample reaches the shown chart by itself";

    chart.hide();
    const auto hidden = chart.plot().traces();
    chart.addSample(40, 250, 0);
    // Two redraw intervals leave room for at least one timer tick, which must leave a hidden chart
    // untouched.
    QTest::qWait(2 * TachographWindow::kRedrawMs);
    EXPECT_EQ(chart.plot().traces(), hidden) << "a hidden chart is not redrawn";
}

TEST(TachographWindow, ShowingTheHistoryHandsItToThePlot) {
    TachographWindow chart;
    chart.addSample(10, 50, 90);
    chart.addSample(10, 50, 90);
    // With two samples every trace stays empty; after a third one each trace has points.
    chart.showHistory();
    for (const auto& trace : chart.plot().traces()) {
        EXPECT_TRUE(trace.empty());
    }
    chart.addSample(20, 125, 180);
    chart.showHistory();
    using Trace = ChartHistory::Trace;
    EXPECT_EQ(chart.plot().traces()[0],
              chartTracePoints(chart.history(), Trace::Altitude, 450, 200));
    EXPECT_EQ(chart.plot().traces()[1], chartTracePoints(chart.history(), Trace::Speed, 450, 200));
    EXPECT_EQ(chart.plot().traces()[2], chartTracePoints(chart.history(), Trace::Course, 450, 200));
    // The newest speed, 125 on the 0 to 250 scale, lands at y = 200 - 125 / 250 * 200 = 100 on the
    // right edge.
    EXPECT_EQ(chart.plot().traces()[1].front(), (PixelPoint{450, 100}));
}

TEST(TachographWindow, AltitudeLegendQuotesTheRingsHighestValue) {
    TachographWindow chart;
    chart.showHistory();
    EXPECT_EQ(chart.legend().altitudeText(),
              QString::fromUtf8("Höhe von 0 bis 5 in Metern über NN"));
    AltitudeRing ring;
    ring.update(123.4);
    chart.setAltitudeRing(&ring);
    // The quoted top stays 123 from the ring, rounded from 123.4, although the sample reaches 800.
    chart.addSample(800, 0, 0); // the chart's own scale is not what the legend quotes
    chart.showHistory();
    EXPECT_EQ(chart.legend().altitudeText(),
              QString::fromUtf8("Höhe von 0 bis 123 in Metern über NN"));
    EXPECT_EQ(ChartLegend::speedText(), "Geschwindigkeit von 0 bis 250 in KM/h");
    EXPECT_TRUE(ChartLegend::courseText().startsWith("Fahrtrichtung"));
}

TEST(TachographWindow, PaintsTracesAxesOnBlack) {
    TachographWindow chart;
    for (int i = 0; i < 3; ++i) {
        chart.addSample(40, 125, 90); // altitude at the top of its scale
    }
    chart.showHistory();
    chart.show();
    const QImage window = chart.grab().toImage();
    const auto at = [&](int x, int y) { return QColor(window.pixel(x, y)); };
    // Plot at x = 56: the samples before the newest at plot x 449 and 448.
    EXPECT_EQ(at(56 + 449, 0), QColor(255, 0, 0));       // altitude
    EXPECT_EQ(at(56 + 449, 100), QColor(0, 0, 255));     // 125 km/h
    EXPECT_EQ(at(56 + 449, 150), QColor(255, 255, 255)); // 90 degrees
    // x = 356 lies left of every sample, so only the black background shows there.
    EXPECT_EQ(at(56 + 300, 100), QColor(0, 0, 0));       // no samples there
    EXPECT_EQ(at(56, 100), QColor(0, 128, 0));           // vertical axis
    EXPECT_EQ(at(56 + 100, 200), QColor(0, 128, 0));     // horizontal axis
    EXPECT_EQ(at(56 + 400, 230), QColor(0, 0, 0));       // legend background
}

TEST(TachographWindow, CloseButtonHidesAndKeepsTheHistory) {
    TachographWindow chart;
    chart.addSample(1, 2, 3);
    chart.show();
    // The mouse click needs an exposed window before it reaches the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QTest::mouseClick(closeButton(chart), Qt::LeftButton);
    EXPECT_FALSE(chart.isVisible());
    EXPECT_EQ(chart.history().size(), 1u);
    // Samples added while the window is hidden still go into the history.
    chart.addSample(1, 2, 3); // fed while hidden
    chart.show();
    EXPECT_EQ(chart.history().size(), 2u);
}

} // namespace
} // namespace rovan
