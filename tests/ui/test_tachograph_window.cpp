// The tachograph window on the offscreen platform: timer, plot, legends, closing.
#include "ui/chart_strips.h"
#include "ui/dialogs/tachograph_window.h"
#include "qt_app_environment.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace rovan {
namespace {

const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new test::QtAppEnvironment);

QPushButton* closeButton(TachographWindow& chart) {
    for (QPushButton* button : chart.findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8("Schließen")) {
            return button;
        }
    }
    return nullptr;
}

TEST(TachographWindow, WindowLayout) {
    TachographWindow chart;
    EXPECT_EQ(chart.windowTitle(), "Fahrtenschreiber");
    EXPECT_EQ(chart.size(), QSize(506, 257));
    EXPECT_EQ(chart.plot()->geometry(), QRect(56, 0, 450, 200));
    EXPECT_EQ(chart.legend()->geometry(), QRect(56, 200, 450, 57));
    ASSERT_NE(closeButton(chart), nullptr);
    EXPECT_EQ(closeButton(chart)->geometry(), QRect(0, 200, 57, 57));
    EXPECT_FALSE(chart.timer().isActive()) << "a hidden chart has nothing to draw";
    EXPECT_EQ(chart.timer().interval(), 1000);
    chart.AddLine(10, 50, 90);
    chart.AddLine(10, 50, 90);
    chart.AddLine(20, 125, 180);
    chart.show();
    EXPECT_TRUE(chart.timer().isActive());
    EXPECT_FALSE(chart.plot()->traces()[1].empty()) << "showing it draws at once";
    chart.hide();
    EXPECT_FALSE(chart.timer().isActive());
}

TEST(TachographWindow, TimerTickHandsTheHistoryToThePlot) {
    TachographWindow chart;
    chart.AddLine(10, 50, 90);
    chart.AddLine(10, 50, 90);
    chart.Timer1Timer();
    for (const auto& trace : chart.plot()->traces()) {
        EXPECT_TRUE(trace.empty());
    }
    chart.AddLine(20, 125, 180);
    chart.Timer1Timer();
    using Trace = ChartHistory::Trace;
    EXPECT_EQ(chart.plot()->traces()[0], chartTracePoints(chart.history(), Trace::Altitude, 450, 200));
    EXPECT_EQ(chart.plot()->traces()[1], chartTracePoints(chart.history(), Trace::Speed, 450, 200));
    EXPECT_EQ(chart.plot()->traces()[2], chartTracePoints(chart.history(), Trace::Course, 450, 200));
    EXPECT_EQ(chart.plot()->traces()[1].front(), (PixelPoint{450, 100}));
}

TEST(TachographWindow, AltitudeLegendQuotesTheRingsHighestValue) {
    TachographWindow chart;
    chart.Timer1Timer();
    EXPECT_EQ(chart.legend()->altitudeText(),
              QString::fromUtf8("Höhe von 0 bis 5 in Metern über NN"));
    AltitudeRing ring;
    ring.update(123.4);
    chart.setAltitudeRing(&ring);
    chart.AddLine(800, 0, 0); // the chart's own scale is not what the legend quotes
    chart.Timer1Timer();
    EXPECT_EQ(chart.legend()->altitudeText(),
              QString::fromUtf8("Höhe von 0 bis 123 in Metern über NN"));
    EXPECT_EQ(ChartLegend::speedText(), "Geschwindigkeit von 0 bis 250 in KM/h");
    EXPECT_TRUE(ChartLegend::courseText().startsWith("Fahrtrichtung"));
}

TEST(TachographWindow, PaintsTracesAxesOnBlack) {
    TachographWindow chart;
    for (int i = 0; i < 3; ++i) {
        chart.AddLine(40, 125, 90); // altitude at the top of its scale
    }
    chart.Timer1Timer();
    chart.show();
    const QImage window = chart.grab().toImage();
    const auto at = [&](int x, int y) { return QColor(window.pixel(x, y)); };
    // Plot at x = 56: the samples before the newest at plot x 449 and 448.
    EXPECT_EQ(at(56 + 449, 0), QColor(255, 0, 0));       // altitude
    EXPECT_EQ(at(56 + 449, 100), QColor(0, 0, 255));     // 125 km/h
    EXPECT_EQ(at(56 + 449, 150), QColor(255, 255, 255)); // 90 degrees
    EXPECT_EQ(at(56 + 300, 100), QColor(0, 0, 0));       // no samples there
    EXPECT_EQ(at(56, 100), QColor(0, 128, 0));           // vertical axis
    EXPECT_EQ(at(56 + 100, 200), QColor(0, 128, 0));     // horizontal axis
    EXPECT_EQ(at(56 + 400, 230), QColor(0, 0, 0));       // legend background
}

TEST(TachographWindow, CloseButtonHidesAndKeepsTheHistory) {
    TachographWindow chart;
    chart.AddLine(1, 2, 3);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QTest::mouseClick(closeButton(chart), Qt::LeftButton);
    EXPECT_FALSE(chart.isVisible());
    EXPECT_EQ(chart.history().size(), 1u);
    chart.AddLine(1, 2, 3); // fed while hidden
    chart.show();
    EXPECT_EQ(chart.history().size(), 2u);
}

} // namespace
} // namespace rovan
