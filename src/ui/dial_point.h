#pragma once

namespace rovan {

// A pixel of the drawing surface.
struct PixelPoint {
    int x = 0;
    int y = 0;

    bool operator==(const PixelPoint&) const = default;
};

// The pixel at `radius` from the centre in the direction `angleDeg`, a dial angle: clockwise
// from 12 o'clock, so 0 is straight up and 90 to the right (screen y grows downward).
// Coordinates are rounded halves to even.
PixelPoint DialPoint(int centreX, int centreY, double radius, double angleDeg);

} // namespace rovan
