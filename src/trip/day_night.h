#pragma once

#include "nmea/fix_date.h"
#include "nmea/geo_point.h"
#include "nmea/nav_state.h"

#include <cstdint>
#include <optional>

namespace rovan {

enum class Palette { Day, Night };

// "Nachtmodus" as stored ("Nacht"): the sun decides, or the driver's choice holds.
enum class NightMode { Automatic = 0, Day = 1, Night = 2 };

// The palette shown: the driver's choice, or with Automatic (and any value not known) the
// sun's.
Palette chosenPalette(int nightMode, Palette bySun);

// Day or night for the face, from the sun's elevation at the last fix: night once the sun is
// at or below kNightAtDeg (civil dusk), day again once it is at or above kDayAtDeg, so a sun
// at the edge does not make the face flicker. Decided only when the fix's minute changes;
// before the first fix with a position and a date the starting palette holds.
class DayNight {
public:
    static constexpr double kNightAtDeg = -6.0;
    static constexpr double kDayAtDeg = -5.5;

    explicit DayNight(Palette start) : palette_(start) {}

    // Takes a fix (date and milliseconds since its midnight, UTC) and gives the palette.
    Palette update(const std::optional<GeoPoint>& where, const std::optional<FixDate>& date,
                   std::optional<std::int64_t> timeMs);
    // The position, date and time of the last fix as the intake keeps them.
    Palette update(const NavState& nav) { return update(nav.point, nav.date, nav.dateTimeMs); }

    Palette palette() const { return palette_; }

private:
    Palette palette_;
    std::optional<std::int64_t> decidedMinute_; // minutes since 1970 of the last decision
};

} // namespace rovan
