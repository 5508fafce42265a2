#pragma once

#include <string_view>

namespace rovan {

enum class SentenceType {
    Gga,   // fix time, position, altitude
    Rmc,   // speed and course
    Other, // everything else: GSA, GSV, proprietary, unknown, a rejected (emptied) line
};

// Classifies a checked line by its first six characters: "$", a talker, the sentence name.
// GGA and RMC count from the talkers GP (GPS), GN (combined), GL (GLONASS), GA (Galileo),
// GB and BD (BeiDou): multi-constellation receivers send "$GNRMC" instead of "$GPRMC".
// Only the first six characters are compared, so "$GPRMCX,..." is still RMC.
SentenceType sentenceType(std::string_view line);

} // namespace rovan
