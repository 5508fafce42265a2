/*
 * Picks the face palette: a stored night mode overrides, and otherwise DayNight follows the sun's
 * elevation at most once per fix minute, with a half-degree band between its thresholds.
 */
#include "trip/day_night.h"

#include "trip/sun_position.h"

namespace rovan {

// A stored value matching no enumerator, such as 5, falls out of the switch and gets the sun's
// palette.
Palette chosenPalette(int nightMode, Palette bySun) {
    switch (static_cast<NightMode>(nightMode)) {
    case NightMode::Day:
        return Palette::Day;
    case NightMode::Night:
        return Palette::Night;
    case NightMode::Automatic:
        break;
    }
    return bySun;
}

namespace {

constexpr std::int64_t kMinutesPerDay = 24 * 60;
constexpr std::int64_t kMsPerMinute = 60'000;

} // namespace

Palette DayNight::update(const std::optional<GeoPoint>& where, const std::optional<FixDate>& date,
                         std::optional<std::int64_t> timeMs) {
    if (!where || !date || !timeMs) {
        return palette_;
    }
    const std::int64_t minute = daysSinceEpoch(*date) * kMinutesPerDay + *timeMs / kMsPerMinute;
    if (minute == decidedMinute_) {
        return palette_;
    }
    decidedMinute_ = minute;
    const double elevation = sunElevationDeg(*where, *date, *timeMs);
    // Between -6 and -5.5 degrees neither branch applies, so the palette of the last decision
    // holds.
    if (palette_ == Palette::Day && elevation <= kNightAtDeg) {
        palette_ = Palette::Night;
    } else if (palette_ == Palette::Night && elevation >= kDayAtDeg) {
        palette_ = Palette::Day;
    }
    return palette_;
}

} // namespace rovan
