#pragma once

#include <string>

namespace rovan {

// The speedometer match ("Tachoabgleich"): a car's speedometer reads high on purpose, so a
// GPS speed never matches it. The driver sets a whole percentage; the face, its needle, the
// speed-limit bar and the speed warning use the speed raised (or lowered) by it, the shown
// speed. What is counted or recorded (odometer, chart, places, recording, the decoder's
// output) keeps the GPS speed.

// The buttons step by 1 and stop at -10 and +10 (the range "Tacho" is stored in).
constexpr int kSpeedoLowestPercent = -10;
constexpr int kSpeedoHighestPercent = 10;

// GPS speed x (1 + percent / 100). A percentage outside -10 ... +10 counts as 0, as a stored
// one does; with 0 the GPS speed comes back unchanged, to the last bit.
double shownSpeedKmh(double gpsKmh, int percent);

// "-": 1 less while above -10. "+": 1 more while below +10.
int lowerSpeedoPercent(int percent);
int raiseSpeedoPercent(int percent);

// The percentage as the dialog shows it: "+3 %", "0 %", "-3 %".
std::string speedoPercentText(int percent);

} // namespace rovan
