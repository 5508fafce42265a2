#pragma once

#include "nmea/nav_state.h"

#include <QTimeZone>
#include <QtGlobal>
#include <cstdint>
#include <optional>

namespace rovan {

// A time of day on the clock face.
struct ClockTime {
    std::uint8_t hour = 0; // 0-23
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    bool operator==(const ClockTime&) const = default;
};

// Whether central European summer time is in force at an instant (ms since 1970-01-01 UTC):
// from the last Sunday of March 01:00 UTC to the last Sunday of October 01:00 UTC.
bool europeanSummerTime(qint64 msSinceEpoch);

// Seconds the clock runs ahead of UTC at an instant, by the rules of `zone`. A zone that is
// unknown, or UTC itself, counts as central European time: one hour, two in summer.
int clockOffsetSeconds(const QTimeZone& zone, qint64 msSinceEpoch);

// The GPS time in local time, as the clock hands show it. With the date of the last RMC the
// fix's own instant decides the offset (the host's clock may be wrong); before any date the
// clock shows UTC plus one hour, plus one more while `zone` is on daylight-saving time at
// the host's `nowMs`.
ClockTime clockTime(const NavState& nav, const QTimeZone& zone, qint64 nowMs);

// clockTime() for every redraw without asking the zone each time: an offset is kept until
// the zone's next transition, and for an hour at most. The host's zone is read again then
// (it may change meanwhile); a clock set back asks again.
class LocalClock {
public:
    LocalClock() = default;                                          // the host's zone
    explicit LocalClock(const QTimeZone& zone) : fixedZone_(zone) {} // a fixed zone

    ClockTime shown(const NavState& nav, qint64 nowMs);

private:
    struct Kept {
        qint64 fromMs = 0;  // the offset holds from here...
        qint64 untilMs = 0; // ...to before here
        int offset = 0;
    };
    int offset(Kept& kept, qint64 atMs, bool fixInstant);

    std::optional<QTimeZone> fixedZone_;
    Kept atFix_;
    Kept atNow_;
};

} // namespace rovan
