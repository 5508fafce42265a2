#pragma once

#include "nmea/nav_state.h"
#include "trip/drive_rule.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace rovan {

class PlaceRecognizer;

// What the journal takes from each valid RMC: its instant (rmcInstantMs), speed, the
// odometer's distance for it, its position and the stored place the car is on, recognised
// as the position dialog recognises it (PlaceRecognizer on the position key).
class DriveFeed {
public:
    DriveFeed();
    ~DriveFeed();
    DriveFeed(const DriveFeed&) = delete;
    DriveFeed& operator=(const DriveFeed&) = delete;

    // The stored places ("orte.rvn"); the list must outlive the feed. None by default.
    void setPlaces(const QStringList* places) { places_ = places; }

    // The intake's distanceCovered hook, which comes before rmcHandled.
    void distanceCovered(double km) { km_ += km; }
    // The intake's rmcHandled hook: the fix, or empty when it has no date or time yet.
    std::optional<DriveFix> rmcHandled(const NavState& nav);

private:
    const QStringList* places_ = nullptr;
    std::unique_ptr<PlaceRecognizer> recognizer_; // kept apart: the places room stays private
    double km_ = 0.0;
};

} // namespace rovan
