#pragma once

#include "trip/chart_history.h"
#include "trip/day_night.h"
#include "ui/dial_point.h"

#include <QWidget>
#include <array>
#include <vector>

namespace rovan {

// The polyline of one trace on a plot of `width` x `height` pixels, newest sample first:
// sample count-1-k at x = width - k (the newest lies just beyond the right edge),
// y = round(height - value * height / scale) (halves to even). Empty while the history
// holds 2 samples or fewer.
std::vector<PixelPoint> chartTracePoints(const ChartHistory& history, ChartHistory::Trace trace,
                                         int width, int height);

// The three painted parts of the tachograph window. Each setter stores what to show and asks
// for a repaint; paintEvent only paints. Drawn without antialiasing: one sample is one pixel
// column, and the traces stay crisp at that scale.

// The colours of the strips: by day red, blue and white traces and a green axis on black;
// at night the same hues dimmed (night_look.h).
struct ChartColours {
    QColor altitude;
    QColor speed;
    QColor course;
    QColor axis;
};

// A strip of the chart, painted in the colours of its palette.
class ChartStrip : public QWidget {
public:
    using QWidget::QWidget;

    // Repainted in the palette's colours.
    void showPalette(Palette palette);

protected:
    const ChartColours& colours() const;

private:
    Palette palette_ = Palette::Day;
};

// Plot area (`pbdata`): black, with the altitude (red), speed (blue) and course (white) traces.
class ChartPlot : public ChartStrip {
public:
    using ChartStrip::ChartStrip;

    // Polylines of altitude, speed and course, in this order.
    void setTraces(std::array<std::vector<PixelPoint>, 3> traces);
    const std::array<std::vector<PixelPoint>, 3>& traces() const { return traces_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::vector<PixelPoint>, 3> traces_;
};

// Legend strip under the plot: the axis line along its top and three legend lines,
// in the window's font.
class ChartLegend : public ChartStrip {
public:
    using ChartStrip::ChartStrip;

    // Top of the altitude scale quoted in the first line: the altitude ring's highest value.
    void setAltitudeTop(int metres);
    // The three legend texts as shown.
    QString altitudeText() const;
    static QString speedText();
    static QString courseText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int altitudeTop_ = 5;
};

// Strip left of the plot: carries only the vertical axis line at its right edge.
class ChartAxisStrip : public ChartStrip {
public:
    using ChartStrip::ChartStrip;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rovan
