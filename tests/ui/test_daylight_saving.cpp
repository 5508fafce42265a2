// The daylight-saving answer kept between redraws must still change at the zone's transitions.
#include "ui/host_queries.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace rovan {
namespace {

qint64 utcMs(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
        .toMSecsSinceEpoch();
}

TEST(DaylightSavingWatch, FollowsTheTransitionsOfItsZoneWhileKeepingItsAnswer) {
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time zone data on this machine";
    DaylightSavingWatch watch(berlin);
    // Summer time began on 29 March 2026 at 01:00 UTC and ends on 25 October at 01:00 UTC.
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
        EXPECT_EQ(watch.at(step.at), step.inForce)
            << QDateTime::fromMSecsSinceEpoch(step.at, Qt::UTC).toString(Qt::ISODate).toStdString();
    }
    const QTimeZone utc(QByteArrayLiteral("UTC"));
    DaylightSavingWatch never(utc);
    EXPECT_FALSE(never.at(utcMs(2026, 7, 1, 12, 0)));
}

} // namespace
} // namespace rovan
