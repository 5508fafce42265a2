#pragma once

#include "trip/altitude_ring.h"
#include "trip/chart_history.h"
#include "trip/day_night.h"

#include <QDialog>
#include <QTimer>

namespace rovan {

class ChartAxisStrip;
class ChartLegend;
class ChartPlot;

// The tachograph window "Fahrtenschreiber": altitude, speed and course of the last 450
// samples as traces that scroll from right to left, one pixel per sample. The history grows
// whether or not the window is shown; once a second, while it is shown, plot and legends are
// redrawn from it. "Schließen" only hides the window.
class TachographWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPlotWidth = 450;
    static constexpr int kPlotHeight = 200;
    // While shown, plot and legends are redrawn this often.
    static constexpr int kRedrawMs = 1000;

    explicit TachographWindow(QWidget* parent = nullptr);

    // One sample per second of fix time (the intake decides when).
    void addSample(double altitudeM, double speedKmh, double courseDeg);
    const ChartHistory& history() const { return history_; }

    // The face's altitude ring, whose highest value the altitude legend quotes. Without one
    // the legend quotes the ring's starting value.
    void setAltitudeRing(const AltitudeRing* ring) { ring_ = ring; }

    // Hands the current traces and legend value to the strips: once a second while the chart
    // is shown (a hidden chart has nothing to draw), and at once when it is shown.
    void showHistory();
    // "Schließen": hides the window.
    void closeWindow();
    // The strips in the palette's colours; the button follows the application's palette.
    void showPalette(Palette palette);

    const ChartPlot& plot() const { return *plot_; }
    const ChartLegend& legend() const { return *legend_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A left press on any strip moves the window, as a press on a title bar would.
    void startWindowMove();

    ChartHistory history_;
    const AltitudeRing* ring_ = nullptr;
    ChartPlot* plot_ = nullptr;
    ChartLegend* legend_ = nullptr;
    ChartAxisStrip* axisStrip_ = nullptr;
    QTimer redrawTimer_;
};

} // namespace rovan
