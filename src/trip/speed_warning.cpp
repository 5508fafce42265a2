/*
 * Steps the warning limit within 50 to 300 km/h and turns each redraw's speed, limit and switch
 * into a beep decision, remembering whether the repeating beep already runs.
 */
#include "trip/speed_warning.h"

#include "nmea/round_to_int.h"

namespace rovan {

int lowerTempoLimit(int tempoLimit) {
    return tempoLimit > kTempoLowestKmh ? tempoLimit - kTempoStepKmh : tempoLimit;
}

int raiseTempoLimit(int tempoLimit) {
    return tempoLimit < kTempoHighestKmh ? tempoLimit + kTempoStepKmh : tempoLimit;
}

bool overSpeedLimit(double speedKmh, int tempoLimit) {
    // The speed is rounded first: 100.4 km/h becomes 100 and is not over a limit of 100, while
    // 100.6 becomes 101 and is.
    return tempoLimit < roundToInt(speedKmh);
}

SpeedWarning::Beep SpeedWarning::redrawn(double speedKmh, int tempoLimit, bool tempoOn) {
    if (!tempoOn || !overSpeedLimit(speedKmh, tempoLimit)) {
        beeping_ = false;
        return Beep::Silence;
    }
    // Already beeping, so the window's timer keeps its rhythm.
    if (beeping_)
        return Beep::GoOn;
    beeping_ = true;
    return Beep::StartNow;
}

} // namespace rovan
