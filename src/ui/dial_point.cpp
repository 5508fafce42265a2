#include "ui/dial_point.h"

#include "nmea/round_to_int.h"

#include <cmath>
#include <numbers>

namespace rovan {

PixelPoint DialPoint(int centreX, int centreY, double radius, double angleDeg) {
    // Mathematical angle: counter-clockwise from the positive x axis.
    const double a = std::numbers::pi / 2.0 - angleDeg * std::numbers::pi / 180.0;
    return {roundToInt(centreX + radius * std::cos(a)), roundToInt(centreY - radius * std::sin(a))};
}

} // namespace rovan
