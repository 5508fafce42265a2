#pragma once

#include <string_view>
#include <vector>

namespace rovan {

// The whole-second UTC time ("hhmmss") of a sentence that carries a time, or an empty
// view. Recognised by the sentence type of any talker:
//   $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47   time in field 1
//   $GNRMC,123519.00,A,...                                               field 1
//   $GPGLL,4916.45,N,12311.12,W,225444,A,*1D                             field 5
// (also GNS, ZDA, GST, GBS, GRS, BWC and BWR in field 1). Leading garbage before the "$"
// is skipped; proprietary sentences ($P...) carry no time.
std::string_view sentenceSecond(std::string_view line);

// Cuts a recording into the bursts a receiver sends once per second: a new burst starts
// at a line whose time differs from the time seen before it. Lines without a time stay
// with the burst they follow (lines before the first time start the first burst). The
// bursts cover the recording byte for byte, line ends and any garbage included.
std::vector<std::string_view> splitIntoBursts(std::string_view recording);

} // namespace rovan
