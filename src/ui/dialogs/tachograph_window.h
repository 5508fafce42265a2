#pragma once

#include "trip/altitude_ring.h"
#include "trip/chart_history.h"

#include <QDialog>
#include <QTimer>

class QPushButton;

namespace rovan {

class ChartAxisStrip;
class ChartLegend;
class ChartPlot;

// The tachograph window "Fahrtenschreiber": altitude, speed and course of the last 450
// samples as traces that scroll from right to left, one pixel per sample. The history grows
// whether or not the window is shown; a one-second timer redraws plot and legends from it.
// "Schließen" only hides the window.
class TachographWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPlotWidth = 450;
    static constexpr int kPlotHeight = 200;

    explicit TachographWindow(QWidget* parent = nullptr);

    // One sample per second of fix time (the intake decides when).
    void AddLine(double altitudeM, double speedKmh, double courseDeg);
    const ChartHistory& history() const { return history_; }

    // The face's altitude ring, whose highest value the altitude legend quotes. Without one
    // the legend quotes the ring's starting value.
    void setAltitudeRing(const AltitudeRing* ring) { ring_ = ring; }

    // Timer tick: hands the current traces and legend value to the strips. The timer runs
    // while the chart is shown (a hidden chart has nothing to draw); showing it ticks at once.
    void Timer1Timer();
    void Button1Click();

    ChartPlot* plot() const { return pbdata_; }
    ChartLegend* legend() const { return pbx_; }
    QTimer& timer() { return Timer1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A left press on any strip moves the window, as a press on a title bar would.
    void pbdataMouseDown() { startWindowMove(); }
    void pbxMouseDown() { startWindowMove(); }
    void pbyMouseDown() { startWindowMove(); }
    void startWindowMove();

    ChartHistory history_;
    const AltitudeRing* ring_ = nullptr;
    ChartPlot* pbdata_ = nullptr;
    ChartLegend* pbx_ = nullptr;
    ChartAxisStrip* pby_ = nullptr;
    QPushButton* Button1_ = nullptr;
    QTimer Timer1_;
};

} // namespace rovan
