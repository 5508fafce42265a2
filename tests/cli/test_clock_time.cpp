// The clock hands' local time: the zone's rules at the fix's own date, whatever the host's
// clock says.
#include "cli/clock_time.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rovan {
namespace {

// Milliseconds since the epoch of a UTC wall time. It supplies both the fix instants and the host
// clock values below.
qint64 utcMs(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
        .toMSecsSinceEpoch();
}

// A fix at GGA time hh:mm:ss after an RMC of `date` at `rmcMs` past its midnight.
NavState fixAt(FixDate date, int hour, int minute, int second, std::int64_t rmcMs) {
    // Only the time of day, the date and the RMC's time past its midnight are set; every other
    // field keeps its default.
    NavState nav;
    nav.utcHour = static_cast<std::uint8_t>(hour);
    nav.utcMinute = static_cast<std::uint8_t>(minute);
    nav.utcSecond = static_cast<std::uint8_t>(second);
    nav.date = date;
    nav.dateTimeMs = rmcMs;
    return nav;
}

// Without an explicit RMC time, the RMC is taken at the same moment as the GGA. For 01:00:00 that
// is (1*60+0)*60*1000 = 3600000 ms past midnight.
NavState fixAt(FixDate date, int hour, int minute, int second) {
    return fixAt(date, hour, minute, second, ((hour * 60 + minute) * 60 + second) * 1000LL);
}

// Formats the shown time as hh:mm:ss, eight characters plus the terminator, in a 16-byte buffer.
std::string text(ClockTime t) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return s;
}

// The host's clock stands in January 2019 throughout.
const qint64 kWrongNow = utcMs(2019, 1, 10, 8, 0);

// Each case runs through both the free function clockTime and a LocalClock of the same zone, and
// both must give the same text.
TEST(ClockTime, FollowsTheZoneAtTheFixsDate) {
    struct Case {
        const char* zone;
        NavState nav;
        const char* shown;
    };
    // The dates are the spring and autumn switch days of the European rule, a summer day and a
    // winter day.
    const FixDate spring{2025, 3, 30}, autumn{2025, 10, 26}, july{2025, 7, 15}, jan{2025, 1, 15};
    // Example: in Berlin on the spring switch day, 00:59:59 UTC is still winter time (+1), giving
    // 01:59:59, and one second later summer time (+2) gives 03:00:00, so no 02:xx is ever shown.
    // In autumn, 00:59:59 UTC is +2, giving 02:59:59, and 01:00:00 is +1, giving 02:00:00, so that
    // hour shows twice. In the midnight rows, a GGA at 23:59:59 after an RMC at 0 ms lies nearest
    // the previous day, still winter time, giving 00:59:59. A GGA at 01:00:00 after an RMC at
    // 86399000 ms (23:59:59) lies on the next day, after the autumn switch, giving 02:00:00 rather
    // than 03:00:00.
    const std::vector<Case> cases = {
        {"Europe/Berlin", fixAt(spring, 0, 59, 59), "01:59:59"},
        {"Europe/Berlin", fixAt(spring, 1, 0, 0), "03:00:00"},
        {"Europe/Berlin", fixAt(autumn, 0, 59, 59), "02:59:59"},
        {"Europe/Berlin", fixAt(autumn, 1, 0, 0), "02:00:00"},
        {"Europe/Berlin", fixAt(july, 12, 0, 0), "14:00:00"},
        {"Europe/Berlin", fixAt(jan, 23, 30, 0), "00:30:00"},
        // Around midnight the GGA's time belongs to the day nearest the last RMC's.
        {"Europe/Berlin", fixAt(spring, 23, 59, 59, 0), "00:59:59"},
        {"Europe/Berlin", fixAt({2025, 10, 25}, 1, 0, 0, 86399000), "02:00:00"},
        {"America/New_York", fixAt(july, 12, 0, 0), "08:00:00"},
        {"America/New_York", fixAt(jan, 12, 0, 0), "07:00:00"},
        {"America/New_York", fixAt(jan, 3, 15, 0), "22:15:00"},
        {"Australia/Sydney", fixAt(jan, 12, 0, 0), "23:00:00"},
        {"Australia/Sydney", fixAt(july, 12, 0, 0), "22:00:00"},
        {"Asia/Kolkata", fixAt(july, 12, 0, 0), "17:30:00"},
        // UTC and an unknown zone: central European time by the European rule.
        {"UTC", fixAt(spring, 0, 59, 59), "01:59:59"},
        {"UTC", fixAt(spring, 1, 0, 0), "03:00:00"},
        {"UTC", fixAt(autumn, 0, 59, 59), "02:59:59"},
        {"UTC", fixAt(autumn, 1, 0, 0), "02:00:00"},
        {"UTC", fixAt(jan, 23, 30, 0), "00:30:00"},
        {"Etc/UTC", fixAt(spring, 1, 0, 0), "03:00:00"},
        {"Etc/UTC", fixAt(autumn, 1, 0, 0), "02:00:00"},
        {"Etc/GMT", fixAt(july, 12, 0, 0), "14:00:00"},
        // Greenwich time by a zone's own rules is no UTC.
        {"Africa/Abidjan", fixAt(july, 12, 0, 0), "12:00:00"},
        {"Europe/London", fixAt(july, 12, 0, 0), "13:00:00"},
        {"Mars/Olympus_Mons", fixAt(july, 12, 0, 0), "14:00:00"},
        {"Mars/Olympus_Mons", fixAt(jan, 12, 0, 0), "13:00:00"},
    };
    // Sydney stands for the whole zone database. Without it the named zones cannot be checked, so
    // the test is skipped.
    if (!QTimeZone("Australia/Sydney").isValid())
        GTEST_SKIP() << "no time zone data on this machine";
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.nav.date->year) + "-" +
                     std::to_string(c.nav.date->month) + "-" + std::to_string(c.nav.date->day) +
                     " " + std::to_string(c.nav.utcHour) + ":" + std::to_string(c.nav.utcMinute));
        // kWrongNow is a winter instant years away, and it must not matter once the fix has a
        // date: summer rows still show summer time.
        EXPECT_EQ(text(clockTime(c.nav, zone, kWrongNow)), c.shown);
        LocalClock clock(zone);
        EXPECT_EQ(text(clock.shown(c.nav, kWrongNow)), c.shown);
    }
}

// With no date set, the host's current instant decides whether daylight saving applies to the
// GGA's time of day. For example, 13:30 UTC in Berlin gives 15:30 at a summer instant (+2) and
// 14:30 at a winter one (+1).
TEST(ClockTime, BeforeAnyDateTheHostsClockDecidesDaylightSaving) {
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone newYork("America/New_York");
    if (!berlin.isValid() || !newYork.isValid())
        GTEST_SKIP() << "no time zone data on this machine";
    const QTimeZone utc(QByteArrayLiteral("UTC"));
    NavState nav;
    nav.utcHour = 13;
    nav.utcMinute = 30;
    const qint64 summer = utcMs(2026, 7, 1, 12, 0), winter = utcMs(2026, 1, 1, 12, 0);
    EXPECT_EQ(text(clockTime(nav, berlin, summer)), "15:30:00");
    EXPECT_EQ(text(clockTime(nav, berlin, winter)), "14:30:00");
    EXPECT_EQ(text(clockTime(nav, newYork, summer)), "15:30:00"); // one hour, plus one
    EXPECT_EQ(text(clockTime(nav, utc, summer)), "14:30:00");
    nav.utcHour = 23;
    // 23:30 UTC plus two hours passes midnight, so the hour wraps round to 01.
    EXPECT_EQ(text(clockTime(nav, berlin, summer)), "01:30:00");
}

TEST(LocalClock, FollowsTheTransitionsOfItsZoneWhileKeepingItsAnswer) {
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time zone data on this machine";
    // Before any date, the host's clock: summer time began on 29 March 2026 at 01:00 UTC
    // and ends on 25 October at 01:00 UTC.
    LocalClock clock(berlin);
    NavState undated;
    undated.utcHour = 12;
    const struct {
        qint64 at;
        bool inForce;
    } steps[] = {
        {utcMs(2026, 3, 29, 0, 0), false},  {utcMs(2026, 3, 29, 0, 59, 59), false},
        {utcMs(2026, 3, 29, 1, 0), true},   {utcMs(2026, 3, 29, 1, 30), true},
        {utcMs(2026, 7, 1, 12, 0), true},   {utcMs(2026, 10, 25, 0, 59, 59), true},
        {utcMs(2026, 10, 25, 1, 0), false}, {utcMs(2026, 12, 24, 18, 0), false},
        {utcMs(2026, 7, 1, 12, 0), true}, // the clock set back
    };
    for (const auto& step : steps) {
        // An undated 12:00 UTC shows hour 14 while summer time is in force and 13 otherwise.
        EXPECT_EQ(clock.shown(undated, step.at).hour, step.inForce ? 14 : 13)
            << QDateTime::fromMSecsSinceEpoch(step.at, Qt::UTC).toString(Qt::ISODate).toStdString();
    }
    // With a date, the fix's instant, second by second across both switches of 2025, in
    // Berlin and in UTC (the European rule).
    const QTimeZone utc(QByteArrayLiteral("Etc/UTC"));
    for (const QTimeZone& zone : {berlin, utc}) {
        LocalClock dated(zone);
        // The spring switch comes again after the autumn one, so a dated clock must also be right
        // when the date goes back.
        for (const FixDate day : {FixDate{2025, 3, 30}, FixDate{2025, 10, 26}, FixDate{2025, 3, 30}}) {
            for (int s = -3; s < 3; ++s) {
                const int second = 3600 + s;
                // second runs from 3597 to 3602. For 3599 that gives hour 0, minute 59, second 59;
                // for 3600 it gives 1, 0, 0, the switch second itself.
                const NavState nav = fixAt(day, second / 3600, second / 60 % 60, second % 60);
                EXPECT_EQ(dated.shown(nav, kWrongNow), clockTime(nav, zone, kWrongNow))
                    << zone.id().toStdString() << " " << day.month << " " << s;
            }
        }
    }
}

// The switches fall at 01:00 UTC on the last Sunday of March and the last Sunday of October. The
// second before a switch keeps the old state, and the switch second has the new one. The row a day
// before the last March Sunday stays winter time.
TEST(EuropeanSummerTime, FromTheLastSundayOfMarchToTheLastOfOctober) {
    const struct {
        qint64 at;
        bool summer;
    } cases[] = {
        {utcMs(2025, 3, 30, 0, 59, 59), false}, {utcMs(2025, 3, 30, 1, 0), true},
        {utcMs(2025, 10, 26, 0, 59, 59), true}, {utcMs(2025, 10, 26, 1, 0), false},
        {utcMs(2024, 3, 31, 1, 0), true},       {utcMs(2024, 3, 30, 12, 0), false},
        {utcMs(2026, 3, 29, 1, 0), true},       {utcMs(2026, 10, 25, 1, 0), false},
        {utcMs(2019, 1, 10, 8, 0), false},      {utcMs(2030, 3, 31, 1, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(europeanSummerTime(c.at), c.summer)
            << QDateTime::fromMSecsSinceEpoch(c.at, Qt::UTC).toString(Qt::ISODate).toStdString();
    }
}

} // namespace
} // namespace rovan
