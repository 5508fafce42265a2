#include "ui/altitude_gauge.h"

#include <QPainter>
#include <algorithm>

namespace rovan {

namespace {

const QColor kFilled(255, 0, 0);
// The classic light 3-D colour of the window system the gauge comes from.
const QColor kUnfilled(227, 227, 227);

} // namespace

AltitudeGauge::AltitudeGauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AltitudeGauge::setPercent(int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    if (clamped != percent_) {
        percent_ = clamped;
        update();
    }
}

void AltitudeGauge::setFillFromTop(bool fromTop) {
    if (fromTop != fromTop_) {
        fromTop_ = fromTop;
        update();
    }
}

int AltitudeGauge::filledHeight(int height, int percent) {
    return height * std::clamp(percent, 0, 100) / 100;
}

void AltitudeGauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (fromTop_) {
        // Upside down: whole rows, so the flip is exact.
        painter.translate(0, height());
        painter.scale(1, -1);
    }

    const int filled = filledHeight(height(), percent_);
    painter.fillRect(0, 0, width(), height() - filled, kUnfilled);
    painter.fillRect(0, height() - filled, width(), filled, kFilled);
}

} // namespace rovan
