#pragma once

#include "trip/speed_warning.h"
#include "ui/beeper.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace rovan {

// The speed warning's beep. After each redraw of the face the rule (speed_warning.h) says
// whether it sounds: over the limit a beep at once, then one every interval until a redraw
// at or below the limit, or with the warning off.
class WarningBeep : public QObject {
public:
    WarningBeep(std::unique_ptr<Beeper> beeper, int intervalMs, QObject* parent = nullptr);

    // A redraw showed this speed, limit and switch.
    void redrawn(double speedKmh, int tempoLimit, bool tempoOn);
    // Whether the beep sounds and repeats.
    bool beeping() const { return rule_.beeping(); }

private:
    std::unique_ptr<Beeper> beeper_;
    SpeedWarning rule_;
    QTimer repeat_;
};

} // namespace rovan
