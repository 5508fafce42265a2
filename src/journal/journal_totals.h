#pragma once

#include "journal/journal_csv.h"

#include <QDate>
#include <QList>
#include <cstdint>

namespace rovan {

// What the drives of a period add up to.
struct JournalSum {
    int drives = 0;
    double km = 0.0;
    std::int64_t durationS = 0;
    std::int64_t movingS = 0;

    bool operator==(const JournalSum&) const = default;
};

// The totals on top of the journal window: the drives that started on `day`, and those
// that started in its month (by the local start date the journal holds).
struct JournalTotals {
    JournalSum day;
    JournalSum month;

    bool operator==(const JournalTotals&) const = default;
};

JournalTotals journalTotals(const QList<JournalEntry>& entries, QDate day);

} // namespace rovan
