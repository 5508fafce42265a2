#pragma once

#include "nmea/nav_state.h"
#include "places/place_lookup.h"
#include "trip/drive_rule.h"

#include <QStringList>
#include <optional>

namespace rovan {

// What the journal takes from each valid RMC: its instant (rmcInstantMs), speed, the
// odometer's distance for it, its position and the stored place the car is on, recognised
// as the position dialog recognises it (PlaceRecognizer on the position key).
class DriveFeed {
public:
    // The stored places ("orte.rvn"); the list must outlive the feed. None by default.
    void setPlaces(const QStringList* places) { places_ = places; }

    // The intake's distanceCovered hook, which comes before rmcHandled.
    void distanceCovered(double km) { km_ += km; }
    // The intake's rmcHandled hook: the fix, or empty when it has no date or time yet.
    std::optional<DriveFix> rmcHandled(const NavState& nav);

private:
    const QStringList* places_ = nullptr;
    PlaceRecognizer recognizer_;
    double km_ = 0.0;
};

} // namespace rovan
