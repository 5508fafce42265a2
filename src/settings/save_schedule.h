#pragma once

#include <cstdint>
#include <optional>

namespace rovan {

// When the settings are written while driving: a changed total is written one interval after
// its first change since the last write, so at most once per interval and never more than
// an interval behind (a power cut loses at most that much). A car standing still writes
// nothing. Times are milliseconds of one monotonic clock, passed in by the caller; the
// caller keeps the timer and writes when a write is due.
class SaveSchedule {
public:
    static constexpr int64_t kDefaultIntervalMs = 60000;

    // `writtenTotalKm`: the total as the settings hold it (loaded at start).
    explicit SaveSchedule(int64_t intervalMs = kDefaultIntervalMs, double writtenTotalKm = 0.0);

    // The total after a step of the drive, at `nowMs`. A total other than the one written
    // makes a write due one interval from now, unless one is due already: later changes
    // keep that time.
    void totalChanged(double totalKm, int64_t nowMs);
    // The settings were written holding `totalKm`: nothing is due until it changes again.
    void written(double totalKm);
    // The wait ends without a write (the close writes by itself). A total that is still not
    // written is due again one interval after its next change.
    void cancel() { due_.reset(); }
    // When the next write is due; empty while the total is as written.
    std::optional<int64_t> nextWriteDue() const { return due_; }

    int64_t intervalMs() const { return intervalMs_; }

private:
    int64_t intervalMs_;
    double writtenTotalKm_;
    std::optional<int64_t> due_;
};

} // namespace rovan
