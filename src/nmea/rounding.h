#pragma once

#include <cmath>

namespace rovan {

// Rounds to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> -0).
// Written out instead of relying on the floating-point environment's rounding mode, so the
// result never depends on what other code did to that mode. Infinities and NaN come back
// unchanged.
inline double roundHalfEven(double x) {
    if (!std::isfinite(x)) {
        return x;
    }
    const double below = std::floor(x);
    // Exact for |x| >= 0.5 (Sterbenz); for -0.5 < x < 0 it may round up to 0.5 at most,
    // which still picks the right neighbour (0).
    const double fraction = x - below;
    double rounded = below + 1.0;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0.0)) {
        rounded = below;
    }
    // Keep the sign of a result of zero (-0.4 -> -0), as the hardware rounding does.
    return rounded == 0.0 ? std::copysign(0.0, x) : rounded;
}

} // namespace rovan
