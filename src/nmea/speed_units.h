#pragma once

namespace rovan {

// The two speed factors the instrument has always used. Their quotient is 1.851997, not the
// exact 1.852 km/h per knot; speeds and distances shown before, and the stored odometer
// total, were computed with exactly these numbers.
inline constexpr double kMetresPerSecondPerKmh = 0.277778;
inline constexpr double kMetresPerSecondPerKnot = 0.514444;

} // namespace rovan
