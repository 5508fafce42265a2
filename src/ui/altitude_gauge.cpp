/*
 * Paints the altitude bar as two rectangles: the unfilled part above and the filled part below.
 * The painter is flipped vertically when filling from the top. The percent and direction setters
 * repaint only on a change, and the palette setter always repaints.
 */
#include "ui/altitude_gauge.h"

#include "ui/night_look.h"

#include <QPainter>
#include <algorithm>

namespace rovan {

namespace {

const QColor kDayFilled(255, 0, 0);
// The classic light 3-D colour of the window system the gauge comes from.
const QColor kDayUnfilled(227, 227, 227);

} // namespace

AltitudeGauge::AltitudeGauge(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse events pass to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AltitudeGauge::setPercent(int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    if (clamped != percent_) {
        percent_ = clamped;
        update();
    }
}

void AltitudeGauge::showPalette(Palette palette) {
    palette_ = palette;
    update();
}

void AltitudeGauge::setFillFromTop(bool fromTop) {
    if (fromTop != fromTop_) {
        fromTop_ = fromTop;
        update();
    }
}

int AltitudeGauge::filledHeight(int height, int percent) {
    // Integer division rounds down: 50 % of a 101-pixel gauge is 5050 / 100 = 50 pixels.
    return height * std::clamp(percent, 0, 100) / 100;
}

void AltitudeGauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (fromTop_) {
        // Upside down: whole rows, so the flip is exact.
        painter.translate(0, height());
        // y becomes height − y, so the filled rectangle lands on the top rows.
        painter.scale(1, -1);
    }

    const int filled = filledHeight(height(), percent_);
    const bool night = palette_ == Palette::Night;
    // The two rectangles meet at height − filled and together cover the whole widget without a
    // gap.
    painter.fillRect(0, 0, width(), height() - filled, night ? night::kButton : kDayUnfilled);
    painter.fillRect(0, height() - filled, width(), filled,
                     night ? night::kRingFilled : kDayFilled);
}

} // namespace rovan
