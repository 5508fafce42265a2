/*
 * Works out the local wall-clock time shown for the GPS time of day. When both the RMC date and
 * its time stamp are known, the offset is taken at that fix instant: from the zone when it has
 * rules of its own, otherwise from the European rule of +1 h, or +2 h in summer. Without a date,
 * only whether the zone is in daylight time now chooses between those two offsets. LocalClock
 * caches each offset for at most an hour or until the next change, with separate caches for fix
 * instants and for the current time.
 */
#include "cli/clock_time.h"

#include <QDateTime>
#include <algorithm>

namespace rovan {

namespace {

constexpr qint64 kHourMs = 60 * 60 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr int kDaySeconds = 24 * 60 * 60;

// 01:00 UTC on the last Sunday of a month with 31 days.
qint64 lastSundayOneOClock(int year, int month) {
    const QDate last(year, month, 31);
    // dayOfWeek runs from Monday 1 to Sunday 7, so % 7 is 0 on a Sunday. A Wednesday 31st (3)
    // steps back three days to Sunday the 28th.
    const QDate sunday = last.addDays(-(last.dayOfWeek() % 7));
    return QDateTime(sunday, QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
}

int yearOf(qint64 msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).date().year();
}

// The next switch of European summer time after an instant.
qint64 nextEuropeanSwitch(qint64 msSinceEpoch) {
    const int year = yearOf(msSinceEpoch);
    // Before the March switch it returns March; between the two it returns October; after both,
    // next year's March.
    for (const qint64 at : {lastSundayOneOClock(year, 3), lastSundayOneOClock(year, 10)}) {
        if (msSinceEpoch < at)
            return at;
    }
    return lastSundayOneOClock(year + 1, 3);
}

// A zone whose rules the clock follows: known, and not UTC (no offset, never a transition).
bool hasOwnRules(const QTimeZone& zone, const QDateTime& instant) {
    // UTC has offset 0 and no transitions, so it fails this test and falls to the European rule,
    // as does an invalid zone.
    return zone.isValid() &&
           (zone.offsetFromUtc(instant) != 0 || zone.previousTransition(instant).atUtc.isValid() ||
            zone.nextTransition(instant).atUtc.isValid());
}

// The instant of the GPS time of day on the date of the last RMC. The GGA's time may lie
// on the day before or after that date around midnight: the nearer day is taken.
std::optional<qint64> fixInstantMs(const NavState& nav) {
    if (!nav.date || !nav.dateTimeMs)
        return std::nullopt;
    const qint64 timeMs = ((nav.utcHour * 60 + nav.utcMinute) * 60 + nav.utcSecond) * qint64{1000};
    qint64 dayMs = daysSinceEpoch(*nav.date) * kDayMs;
    // Example: RMC time 23:59:50 (86,390,000 ms) and GGA time 00:00:05 (5,000 ms). Their
    // difference is over half a day, so the GGA time is placed on the following day.
    if (timeMs - *nav.dateTimeMs > kDayMs / 2)
        dayMs -= kDayMs;
    else if (*nav.dateTimeMs - timeMs > kDayMs / 2)
        dayMs += kDayMs;
    return dayMs + timeMs;
}

ClockTime ahead(const NavState& nav, int offsetSeconds) {
    // In C++ the remainder of a negative number is negative. Example: 00:30 UTC with -3600 s gives
    // -1800, which becomes 84,600, shown as 23:30:00.
    int s = ((nav.utcHour * 60 + nav.utcMinute) * 60 + nav.utcSecond + offsetSeconds) % kDaySeconds;
    if (s < 0)
        s += kDaySeconds;
    return {static_cast<std::uint8_t>(s / 3600), static_cast<std::uint8_t>(s / 60 % 60),
            static_cast<std::uint8_t>(s % 60)};
}

int withoutDate(const QTimeZone& zone, qint64 nowMs) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC);
    // An invalid zone, or one not in daylight time now, gives +1 h.
    return zone.isValid() && zone.isDaylightTime(now) ? 7200 : 3600;
}

} // namespace

bool europeanSummerTime(qint64 msSinceEpoch) {
    const int year = yearOf(msSinceEpoch);
    return msSinceEpoch >= lastSundayOneOClock(year, 3) &&
           msSinceEpoch < lastSundayOneOClock(year, 10);
}

int clockOffsetSeconds(const QTimeZone& zone, qint64 msSinceEpoch) {
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC);
    if (hasOwnRules(zone, instant))
        return zone.offsetFromUtc(instant);
    return europeanSummerTime(msSinceEpoch) ? 7200 : 3600;
}

ClockTime clockTime(const NavState& nav, const QTimeZone& zone, qint64 nowMs) {
    const std::optional<qint64> fix = fixInstantMs(nav);
    return ahead(nav, fix ? clockOffsetSeconds(zone, *fix) : withoutDate(zone, nowMs));
}

ClockTime LocalClock::shown(const NavState& nav, qint64 nowMs) {
    const std::optional<qint64> fix = fixInstantMs(nav);
    return ahead(nav, fix ? offset(atFix_, *fix, true) : offset(atNow_, nowMs, false));
}

int LocalClock::offset(Kept& kept, qint64 atMs, bool fixInstant) {
    // A cached offset holds for instants in the half-open range [fromMs, untilMs).
    if (atMs >= kept.fromMs && atMs < kept.untilMs)
        return kept.offset;
    const QTimeZone zone = fixedZone_ ? *fixedZone_ : QTimeZone::systemTimeZone();
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC);
    kept.offset = fixInstant ? clockOffsetSeconds(zone, atMs) : withoutDate(zone, atMs);
    kept.fromMs = atMs;
    kept.untilMs = atMs + kHourMs;
    // When the European rule supplied the offset, it stays valid only until that rule's next
    // switch. Otherwise the zone's own next transition ends it, including for the cache of the
    // current time.
    if (fixInstant && !hasOwnRules(zone, instant)) {
        kept.untilMs = std::min(kept.untilMs, nextEuropeanSwitch(atMs));
    } else if (zone.isValid()) {
        const QTimeZone::OffsetData next = zone.nextTransition(instant);
        if (next.atUtc.isValid())
            kept.untilMs = std::min(kept.untilMs, next.atUtc.toMSecsSinceEpoch());
    }
    return kept.offset;
}

} // namespace rovan
