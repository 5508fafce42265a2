/*
 * Cuts the fixes into drives: MotionClassifier judges each fix, a candidate collects a run towards
 * moving until moving is confirmed, and a copy taken where a stop began is what a long stop, a
 * silence or the program's end returns. One fix() call may close one drive and start the next.
 */
#include "trip/drive_rule.h"

#include "trip/trip_statistics.h"

namespace rovan {

double Drive::averageKmh() const {
    return rovan::averageKmh(movingKm, movingMs);
}

namespace {

DriveSpot spotOf(const DriveFix& fix) {
    return {fix.instantMs, fix.point, fix.place};
}

} // namespace

void DriveRule::add(SoFar& soFar, const DriveFix& fix, const MotionStep& step, bool starting) {
    Drive& d = soFar.drive;
    // A fix at the drive's start instant adds no km, because that distance was covered before the
    // start.
    if (fix.instantMs > d.start.instantMs)
        d.km += fix.km;
    d.movingMs += step.movingMs;
    d.movingKm += step.movingKm;
    // A fix at the start instant makes no pair for the maximum, and neither does one after a gap.
    soFar.maximum.next(fix.speedKmh, !step.gap && fix.instantMs > d.start.instantMs);
    d.maxKmh = soFar.maximum.value();
    d.end = spotOf(fix);
    if (starting && d.start.place.empty())
        d.start.place = fix.place;
}

std::optional<Drive> DriveRule::fix(const DriveFix& fix) {
    std::optional<Drive> closed;
    // The silence closes the drive before this fix is judged, so the same fix can start a new
    // drive.
    if (drive_ && last_ && fix.instantMs - last_->instantMs >= kSilenceEndsMs)
        closed = close();

    const MotionStep step = motion_.next(fix.instantMs, fix.speedKmh, fix.km);
    if (step.sameEpoch)
        return closed;
    const std::optional<DriveFix> before = last_;
    last_ = fix;
    // Where a run that starts with this fix began: the fix before, or this one after a gap.
    const bool fromBefore = before && !step.gap && motion_.runSinceMs() == before->instantMs;

    if (drive_) {
        const bool stopping = motion_.state() == Motion::Stopped ||
                              (step.runStarted && motion_.run() == Motion::Stopped);
        if (stopping && !atStop_) {
            // The copy is taken before add(): if the stop lasts, the drive ends as it stood when
            // the stop began, and the stationary fixes after it are not counted.
            atStop_ = drive_; // as it stood at the fix before
            if (!fromBefore)
                atStop_->drive.end = spotOf(fix);
        }
        add(*drive_, fix, step, false);
        if (motion_.state() == Motion::Moving && motion_.run() != Motion::Stopped) {
            atStop_.reset(); // moving again: the stop is part of the drive
        } else if (atStop_) {
            if (atStop_->drive.end.place.empty())
                atStop_->drive.end.place = fix.place;
            const std::int64_t stoodUntil =
                motion_.run() == Motion::Moving ? motion_.runSinceMs() : fix.instantMs;
            if (motion_.state() == Motion::Stopped &&
                stoodUntil - atStop_->drive.end.instantMs >= kStopEndsMs)
                closed = close();
        }
    }

    if (!drive_) {
        // Moving already: a drive closed by a silence goes on as a new one.
        const bool startsMoving = step.state == Motion::Moving;
        // Outside a drive, a fix that neither continues a run towards moving nor confirms moving
        // drops the candidate.
        if (motion_.run() != Motion::Moving && !startsMoving) {
            candidate_.reset();
        } else {
            const bool goingOn = step.state == Motion::Moving && !step.stateChanged;
            if (step.runStarted || !candidate_ || goingOn) {
                candidate_.emplace();
                const bool fromFixBefore = goingOn ? before && !step.gap : fromBefore;
                const DriveSpot start = fromFixBefore ? spotOf(*before) : spotOf(fix);
                candidate_->drive.start = start;
                candidate_->drive.end = start;
            }
            add(*candidate_, fix, step, true);
            if (startsMoving) {
                drive_ = std::move(candidate_);
                candidate_.reset();
            }
        }
    }
    return closed;
}

std::optional<Drive> DriveRule::close() {
    std::optional<Drive> closed = open();
    drive_.reset();
    atStop_.reset();
    return closed;
}

std::optional<Drive> DriveRule::silence(std::int64_t silentMs) {
    if (!drive_ || silentMs < kSilenceEndsMs)
        return std::nullopt;
    return close();
}

std::optional<Drive> DriveRule::finish() {
    candidate_.reset();
    return close();
}

std::optional<Drive> DriveRule::open() const {
    if (!drive_)
        return std::nullopt;
    // While a stop is open, the drive is reported as it was when the stop began.
    return atStop_ ? atStop_->drive : drive_->drive;
}

} // namespace rovan
