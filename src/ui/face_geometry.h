#pragma once

namespace rovan {

// Centre and radius of the round face on its drawing surface.
struct FaceGeometry {
    int centreX = 0;
    int centreY = 0;
    int radius = 0;

    // Centre at half the width and height (integer halves), radius the smaller of the two:
    // 180 x 180 gives (90, 90) and 90.
    static FaceGeometry fromSize(int width, int height) {
        const int cx = width / 2;
        const int cy = height / 2;
        return {cx, cy, cx < cy ? cx : cy};
    }

    bool operator==(const FaceGeometry&) const = default;
};

} // namespace rovan
