/*
 * Builds a DriveFix from each RMC, carrying the distance summed by distanceCovered since the
 * previous RMC and, when places are set, the recognised place.
 */
#include "journal/drive_feed.h"

#include "places/place_lookup.h"
#include "trip/fix_instant.h"

namespace rovan {

DriveFeed::DriveFeed() : recognizer_(std::make_unique<PlaceRecognizer>()) {}

DriveFeed::~DriveFeed() = default;

std::optional<DriveFix> DriveFeed::rmcHandled(const NavState& nav) {
    const double km = km_;
    // Reset before the instant check, so the distance of an RMC without date or time is dropped,
    // not carried over to the next fix.
    km_ = 0.0;
    const std::optional<std::int64_t> instant = rmcInstantMs(nav);
    if (!instant)
        return std::nullopt;
    DriveFix fix{*instant, nav.speedKmh, km, nav.point, {}};
    if (places_ != nullptr && !places_->isEmpty()) {
        const PlaceLookup found =
            recognizer_->recognize(*places_, QString::fromStdString(nav.positionKey));
        if (found.outcome == PlaceOutcome::Recognised)
            fix.place = found.name.toStdString();
    }
    return fix;
}

} // namespace rovan
