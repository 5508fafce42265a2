#pragma once

#include "journal/drive_feed.h"
#include "nmea/fix_hooks.h"
#include "trip/drive_rule.h"

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace rovan {

// A point of a track: one valid RMC with a position.
struct TrackPoint {
    std::int64_t instantMs = 0; // UTC, rmcInstantMs
    GeoPoint point;
    std::optional<double> altitudeM; // the last GGA's, above mean sea level
    double speedKmh = 0.0;
    double courseDeg = 0.0;
};

// The drives of a recording, without a window: the intake's hooks feed every valid RMC to
// the drive rule (`rovan --journal`, `rovan --gpx`).
class DriveHooks : public FixHooks {
public:
    // The stored places to name starts and ends by (may be null); must outlive the hooks.
    // With `keepPoints` every fix with a position is kept for a track.
    explicit DriveHooks(const QStringList* places, bool keepPoints = false);

    void distanceCovered(double km) override { feed_.distanceCovered(km); }
    void rmcHandled(NavState& nav) override;

    // Closes the drive still open at the recording's end; every drive, oldest first.
    const std::vector<Drive>& finish();
    const std::vector<TrackPoint>& points() const { return points_; }

private:
    DriveFeed feed_;
    DriveRule rule_;
    bool keepPoints_;
    std::vector<Drive> drives_;
    std::vector<TrackPoint> points_;
};

} // namespace rovan
