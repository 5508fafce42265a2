#include "trip/speedometer_match.h"

namespace rovan {

namespace {

bool inRange(int percent) {
    return percent >= kSpeedoLowestPercent && percent <= kSpeedoHighestPercent;
}

} // namespace

double shownSpeedKmh(double gpsKmh, int percent) {
    if (percent == 0 || !inRange(percent))
        return gpsKmh;
    // Multiplied by the whole number first: 50 km/h at +1 % is exactly 50.5, so the face's
    // rounding (halves to even) sees the half that a factor of 1.01 would have missed.
    return gpsKmh * (100 + percent) / 100.0;
}

int lowerSpeedoPercent(int percent) {
    return percent > kSpeedoLowestPercent ? percent - 1 : percent;
}

int raiseSpeedoPercent(int percent) {
    return percent < kSpeedoHighestPercent ? percent + 1 : percent;
}

std::string speedoPercentText(int percent) {
    std::string text = percent > 0 ? "+" : "";
    text += std::to_string(percent);
    text += " %";
    return text;
}

} // namespace rovan
