#pragma once

#include <string_view>

namespace rovan {

enum class SentenceType {
    Gga,   // fix time, position, altitude
    Rmc,   // speed and course
    Other, // everything else: GSA, GSV, proprietary, unknown, a rejected (emptied) line
};

// Classifies a checked line by its first six characters: "$", a talker, the sentence name.
// GGA and RMC count from any talker of two upper-case letters: GP (GPS), GN (combined), GL,
// GA, GB, BD, GQ, GI, IN (integrated navigation of marine units) and whatever comes next.
// A talker starting with "P" is a maker's own sentence ("$PGRMC" is no RMC).
// Only the first six characters are compared, so "$GPRMCX,..." is still RMC.
SentenceType sentenceType(std::string_view line);

} // namespace rovan
