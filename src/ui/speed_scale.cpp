#include "ui/speed_scale.h"

#include <array>

namespace rovan {

int SpeedScale(double speedKmh) {
    struct Band {
        double upTo;
        int scale;
    };
    // The fifth band ends at 180 km/h but reads up to 200.
    static constexpr std::array<Band, 5> kBands = {{
        {55.0, 55},
        {77.0, 77},
        {100.0, 100},
        {130.0, 130},
        {180.0, 200},
    }};
    for (const Band& band : kBands) {
        if (!(speedKmh > band.upTo)) {
            return band.scale;
        }
    }
    return 250;
}

} // namespace rovan
