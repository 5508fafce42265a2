#pragma once

#include "nmea/geo_point.h"
#include "trip/confirmed_maximum.h"
#include "trip/motion_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rovan {

// One valid RMC as the journal sees it.
struct DriveFix {
    std::int64_t instantMs = 0; // rmcInstantMs
    double speedKmh = 0.0;
    double km = 0.0; // what the odometer added for it (OdometerStep)
    std::optional<GeoPoint> point;
    std::string place; // the stored place recognised at this fix (UTF-8), empty for none
};

// Where and when a drive starts or ends.
struct DriveSpot {
    std::int64_t instantMs = 0;
    std::optional<GeoPoint> point;
    std::string place;
    bool operator==(const DriveSpot&) const = default;
};

struct Drive {
    DriveSpot start;
    DriveSpot end;
    double km = 0.0;           // the odometer's counting from start to end
    std::int64_t movingMs = 0; // MotionClassifier
    double movingKm = 0.0;     // of km, what was counted while moving
    double maxKmh = 0.0;       // ConfirmedMaximum

    std::int64_t durationMs() const { return end.instantMs - start.instantMs; }
    double averageKmh() const;
    bool operator==(const Drive&) const = default;
};

// Cuts the fixes into drives. A drive starts when the car is moving (MotionClassifier: at the
// start of the run that made it so) and ends where it came to a stop that lasted
// kStopEndsMs, at the last fix before kSilenceEndsMs without a fix, or when the program
// ends; stops shorter than that stay inside the drive. A drive's start place is the place
// recognised where it stood before, or on its first metres; its end place the first one
// recognised while it stood at the end.
class DriveRule {
public:
    static constexpr std::int64_t kStopEndsMs = 5 * 60'000;
    static constexpr std::int64_t kSilenceEndsMs = 10 * 60'000;

    // Takes a fix; gives the drive it closed, if any.
    std::optional<Drive> fix(const DriveFix& fix);
    // No fix for `silentMs` since the last one (the window's clock while the receiver is
    // silent): closes the open drive once that reaches kSilenceEndsMs.
    std::optional<Drive> silence(std::int64_t silentMs);
    // The program ends: closes the open drive.
    std::optional<Drive> finish();
    // The open drive as it would close now; empty when none is open.
    std::optional<Drive> open() const;

private:
    struct SoFar {
        Drive drive;
        ConfirmedMaximum maximum;
    };
    // Adds a fix to a drive; `starting`: before it is confirmed, when a place passed on its
    // first metres names its start.
    static void add(SoFar& soFar, const DriveFix& fix, const MotionStep& step, bool starting);
    std::optional<Drive> close();

    MotionClassifier motion_;
    std::optional<DriveFix> last_;
    std::optional<SoFar> drive_;     // the open drive
    std::optional<SoFar> atStop_;    // the open drive as it was where its last stop began
    std::optional<SoFar> candidate_; // a run towards moving outside a drive
};

} // namespace rovan
