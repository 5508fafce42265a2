// The day's and the month's totals on top of the journal window.
#include "journal/journal_totals.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace rovan {
namespace {

JournalEntry drive(const char* start, double km, std::int64_t durationS, std::int64_t movingS) {
    JournalEntry e;
    const QDateTime local =
        QDateTime::fromString(QString::fromLatin1(start), QStringLiteral("dd.MM.yyyy HH:mm"));
    e.start = QDateTime(local.date(), local.time(), Qt::UTC); // as the journal holds it
    e.end = e.start.addSecs(durationS);
    e.km = km;
    e.durationS = durationS;
    e.movingS = movingS;
    return e;
}

TEST(JournalTotals, DayAndMonthByTheLocalStartDate) {
    const QList<JournalEntry> entries = {
        drive("31.05.2025 23:50", 12.0, 1200, 1100), // May: in no total
        drive("01.06.2025 08:00", 30.5, 1800, 1700), // June, another day
        drive("14.06.2025 07:30", 20.0, 1500, 1400),
        drive("14.06.2025 23:59", 5.25, 600, 500), // ends on the 15th: still the 14th's
        drive("15.06.2025 00:10", 1.0, 120, 100),
        drive("14.06.2024 10:00", 99.0, 3600, 3600), // the same day a year before
    };
    const struct {
        QDate day;
        JournalTotals expected;
    } rows[] = {
        {QDate(2025, 6, 14), {{2, 25.25, 2100, 1900}, {4, 56.75, 4020, 3700}}},
        {QDate(2025, 6, 15), {{1, 1.0, 120, 100}, {4, 56.75, 4020, 3700}}},
        {QDate(2025, 6, 2), {{0, 0.0, 0, 0}, {4, 56.75, 4020, 3700}}},
        {QDate(2025, 5, 31), {{1, 12.0, 1200, 1100}, {1, 12.0, 1200, 1100}}},
        {QDate(2025, 7, 1), {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(journalTotals(entries, r.day), r.expected) << r.day.toString().toStdString();
    EXPECT_EQ(journalTotals({}, QDate(2025, 6, 14)), JournalTotals{});
}

} // namespace
} // namespace rovan
