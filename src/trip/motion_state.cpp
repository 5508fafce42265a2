/*
 * Classifies each fix as moving or stopped with two thresholds and a hold time, and reports the
 * time and distance each fix settled. A run towards a new state keeps its intervals pending, then
 * gives them to the new state when the hold is met, or to the old state when the run breaks.
 */
#include "trip/motion_state.h"

namespace rovan {

namespace {

// The state a speed points to; empty between the thresholds.
std::optional<Motion> levelOf(double speedKmh) {
    if (speedKmh >= MotionClassifier::kMovingKmh)
        return Motion::Moving;
    if (speedKmh < MotionClassifier::kStoppedKmh)
        return Motion::Stopped;
    return std::nullopt;
}

std::int64_t holdOf(Motion m) {
    return m == Motion::Moving ? MotionClassifier::kMovingHoldMs : MotionClassifier::kStoppedHoldMs;
}

} // namespace

void MotionClassifier::settle(MotionStep& step, Motion as, std::int64_t ms, double km) const {
    if (as == Motion::Moving) {
        step.movingMs += ms;
        step.movingKm += km;
    } else if (as == Motion::Stopped) {
        step.stoppedMs += ms;
    }
}

void MotionClassifier::breakRun(MotionStep& step) {
    settle(step, state_, pendingMs_, pendingKm_);
    run_.reset();
    pendingMs_ = 0;
    pendingKm_ = 0.0;
}

MotionStep MotionClassifier::next(std::int64_t instantMs, double speedKmh, double km) {
    MotionStep step;
    const std::optional<std::int64_t> last = lastMs_;
    // A repeated instant changes nothing, not even lastMs_.
    if (last && instantMs == *last) {
        step.sameEpoch = true;
        step.state = state_;
        return step;
    }
    lastMs_ = instantMs;
    const std::int64_t dt = last ? instantMs - *last : 0;
    step.gap = last && (dt > kGapMs || dt < 0);
    // The first fix and a fix after a gap count no time or distance; a clock running backwards
    // also counts as a gap.
    const std::int64_t counted = last && !step.gap ? dt : 0;
    const double countedKm = last && !step.gap ? km : 0.0;
    if (step.gap)
        breakRun(step);

    const std::optional<Motion> level = levelOf(speedKmh);
    // A speed between the thresholds, or one matching the current state, breaks any run, and its
    // pending time goes back to the current state.
    if (!level || *level == state_) {
        if (run_)
            breakRun(step);
        settle(step, state_, counted, countedKm);
    } else {
        if (run_ != level) {
            if (run_)
                breakRun(step);
            run_ = level;
            // Example: a fix at 1000 ms, then 3 km/h at 2000 ms: the run starts at 1000, so with
            // the 3000 ms hold it turns moving at the fix at 4000.
            runSinceMs_ = counted > 0 ? *last : instantMs;
            step.runStarted = true;
        }
        pendingMs_ += counted;
        pendingKm_ += countedKm;
        if (instantMs - runSinceMs_ >= holdOf(*level)) {
            state_ = *level;
            step.stateChanged = true;
            settle(step, state_, pendingMs_, pendingKm_);
            run_.reset();
            pendingMs_ = 0;
            pendingKm_ = 0.0;
        }
    }
    step.state = state_;
    return step;
}

} // namespace rovan
