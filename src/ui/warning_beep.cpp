/*
 * Turns the speed rule's verdict after each redraw into sound. StartNow beeps at once and starts
 * the repeat timer, and each timeout of that timer beeps again. Silence stops the timer, and GoOn
 * leaves a running timer untouched.
 */
#include "ui/warning_beep.h"

#include <utility>

namespace rovan {

WarningBeep::WarningBeep(std::unique_ptr<Beeper> beeper, int intervalMs, QObject* parent)
    : QObject(parent), beeper_(std::move(beeper)) {
    repeat_.setInterval(intervalMs);
    connect(&repeat_, &QTimer::timeout, this, [this] { beeper_->beep(); });
}

void WarningBeep::redrawn(double speedKmh, int tempoLimit, bool tempoOn) {
    switch (rule_.redrawn(speedKmh, tempoLimit, tempoOn)) {
    case SpeedWarning::Beep::StartNow:
        beeper_->beep();
        repeat_.start();
        break;
    case SpeedWarning::Beep::Silence:
        repeat_.stop();
        break;
    case SpeedWarning::Beep::GoOn: // restarting the timer would put its next beep off
        break;
    }
}

} // namespace rovan
