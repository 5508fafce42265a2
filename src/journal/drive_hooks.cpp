/*
 * Runs each RMC through DriveFeed and then DriveRule, collecting closed drives and, when asked,
 * track points; finish() closes the drive still open.
 */
#include "journal/drive_hooks.h"

namespace rovan {

DriveHooks::DriveHooks(const QStringList* places, bool keepPoints) : keepPoints_(keepPoints) {
    feed_.setPlaces(places);
}

void DriveHooks::rmcHandled(NavState& nav) {
    const std::optional<DriveFix> fix = feed_.rmcHandled(nav);
    if (!fix)
        return;
    if (auto closed = rule_.fix(*fix))
        drives_.push_back(*closed);
    // A point needs a position and a new instant, so of two RMCs with the same instant only the
    // first is kept; altitude is set only when the GGA altitude was converted.
    if (keepPoints_ && fix->point &&
        (points_.empty() || points_.back().instantMs != fix->instantMs)) {
        const std::optional<double> altitude =
            nav.altitudeConverted ? std::optional<double>(nav.altitudeM) : std::nullopt;
        points_.push_back({fix->instantMs, *fix->point, altitude, nav.speedKmh, nav.courseDeg});
    }
}

const std::vector<Drive>& DriveHooks::finish() {
    if (auto closed = rule_.finish())
        drives_.push_back(*closed);
    return drives_;
}

} // namespace rovan
