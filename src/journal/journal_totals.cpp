/*
 * Sums drives by the local start date held in each entry: every drive in the day's month counts
 * toward month, and those on the exact day also toward day.
 */
#include "journal/journal_totals.h"

namespace rovan {

namespace {

void add(JournalSum& sum, const JournalEntry& entry) {
    ++sum.drives;
    sum.km += entry.km;
    sum.durationS += entry.durationS;
    sum.movingS += entry.movingS;
}

} // namespace

JournalTotals journalTotals(const QList<JournalEntry>& entries, QDate day) {
    JournalTotals totals;
    for (const JournalEntry& entry : entries) {
        const QDate started = entry.start.date();
        if (started.year() != day.year() || started.month() != day.month())
            continue;
        add(totals.month, entry);
        if (started == day)
            add(totals.day, entry);
    }
    return totals;
}

} // namespace rovan
