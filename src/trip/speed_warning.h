#pragma once

namespace rovan {

// The speed warning ("Tempomat"): the limit the driver sets, when the speed is over it, and
// the beep that says so. The bar and the sign on the face are drawn in ui
// (speed_limit_indicator.h) from the same rule.

// The limit buttons step by 10 km/h and stop at 50 and 300; a limit that is not a
// multiple of 10 keeps its remainder (55 goes down to 45 and stays there).
constexpr int kTempoStepKmh = 10;
constexpr int kTempoLowestKmh = 50;
constexpr int kTempoHighestKmh = 300;

// "<": 10 less while above 50. ">": 10 more while below 300.
int lowerTempoLimit(int tempoLimit);
int raiseTempoLimit(int tempoLimit);

// Whether the speed, rounded to whole km/h (halves to even), is above the limit. A limit
// below 0 makes every speed from 0 up count as over it.
bool overSpeedLimit(double speedKmh, int tempoLimit);

// The warning's beep, decided after each redraw of the face: over the limit with the warning
// on, a beep at once and then one every two seconds; at or below the limit, or with the
// warning off, silence. The window keeps the timer that repeats the beep; this class says
// what to do with it.
class SpeedWarning {
public:
    static constexpr int kBeepIntervalMs = 2000;

    enum class Beep {
        Silence,  // no warning: the repeating beep stops, or stays off
        StartNow, // the warning begins: one beep now, then the repeating beep starts
        GoOn,     // still over the limit: the repeating beep keeps its rhythm (restarting
                  // it at every redraw, once a second, would never let it sound)
    };

    // The redraw of a fix found this speed, limit and switch.
    Beep redrawn(double speedKmh, int tempoLimit, bool tempoOn);
    // True from a StartNow until the next Silence.
    bool beeping() const { return beeping_; }

private:
    bool beeping_ = false;
};

} // namespace rovan
