#pragma once

#include "trip/day_night.h"

#include <QColor>
#include <QWidget>

namespace rovan {

// The altitude ring behind the face: a vertical bar gauge without text or border,
// red from its bottom edge up to `percent` of its height, the light 3-D grey above. The
// window is larger than the dial, so only the band between the dial and the window's round
// edge shows: a ring that fills from the bottom as the altitude rises. Upside down, it fills
// from its top edge instead.
class AltitudeGauge : public QWidget {
public:
    explicit AltitudeGauge(QWidget* parent = nullptr);

    // 0 to 100; other values are kept within that range.
    void setPercent(int percent);
    int percent() const { return percent_; }
    // Red from the top edge down instead of from the bottom edge up.
    void setFillFromTop(bool fromTop);
    bool fillsFromTop() const { return fromTop_; }

    // By day red and light grey; at night a darker red and a dark grey.
    void showPalette(Palette palette);

    // Height of the red part for a gauge `height` pixels high.
    static int filledHeight(int height, int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
    Palette palette_ = Palette::Day;
    bool fromTop_ = false;
};

} // namespace rovan
