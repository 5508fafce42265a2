#include "ui/speed_limit_indicator.h"

#include "nmea/round_to_int.h"
#include "trip/speed_warning.h"

#include <algorithm>

namespace rovan {

namespace {

constexpr int kSignBelowCentre = 66; // centre of the small sign
constexpr int kSignTextAbove = 7;    // its digits start this far above that centre
constexpr int kSignMargin = 3;       // disc radius beyond half the digits' width
constexpr int kDialogDiscInset = 5;
constexpr int kDialogRingInset = 12;

} // namespace

int speedBarGreenLength(double speedKmh, int tempoLimit) {
    if (tempoLimit == 0) {
        return 0;
    }
    // Up to half a km/h above the limit still rounds to it, which would reach a pixel or
    // more beyond the bar's end (limit 50 at 50.5 km/h: 81); the bar ends at 80.
    const int length = roundToInt(speedKmh * kSpeedBarLength / tempoLimit);
    return std::clamp(length, 0, kSpeedBarLength);
}

SpeedBar speedBar(int cx, int cy, double speedKmh, int tempoLimit) {
    const int y = cy + kSpeedBarBelowCentre;
    const int left = cx - kSpeedBarLength / 2;
    SpeedBar bar;
    bar.overLimit = overSpeedLimit(speedKmh, tempoLimit);
    bar.start = {left, y};
    bar.end = {cx + kSpeedBarLength / 2, y};
    // Over the limit the bar has no green part.
    bar.greenEnd =
        bar.overLimit ? bar.start : PixelPoint{left + speedBarGreenLength(speedKmh, tempoLimit), y};
    return bar;
}

LimitSign faceLimitSign(int cx, int cy, int textWidth) {
    const int b = textWidth / 2;
    const int centreY = cy + kSignBelowCentre;
    const EllipseBounds round{cx - b - kSignMargin, centreY - b - kSignMargin, cx + b + kSignMargin,
                              centreY + b + kSignMargin};
    return {round, round, {cx - b, centreY - kSignTextAbove}};
}

LimitSign dialogLimitSign(int width, int height, int textWidth, int textHeight) {
    return {
        {kDialogDiscInset, kDialogDiscInset, width - kDialogDiscInset, height - kDialogDiscInset},
        {kDialogRingInset, kDialogRingInset, width - kDialogRingInset, height - kDialogRingInset},
        {width / 2 - textWidth / 2, height / 2 - textHeight / 2}};
}

} // namespace rovan
