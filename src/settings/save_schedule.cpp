/*
 * Tracks when the next settings write is due: the first unwritten change of the total sets it one
 * interval ahead, and written or cancel clears it.
 */
#include "settings/save_schedule.h"

namespace rovan {

SaveSchedule::SaveSchedule(int64_t intervalMs, double writtenTotalKm)
    : intervalMs_(intervalMs), writtenTotalKm_(writtenTotalKm) {}

void SaveSchedule::totalChanged(double totalKm, int64_t nowMs) {
    if (totalKm != writtenTotalKm_ && !due_)
        due_ = nowMs + intervalMs_;
}

void SaveSchedule::written(double totalKm) {
    writtenTotalKm_ = totalKm;
    due_.reset();
}

} // namespace rovan
