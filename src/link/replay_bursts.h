#pragma once

#include <cstddef>
#include <string>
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

// The same cut for a recording read piece by piece, so that only the burst being gathered is
// held: append() what was read, take() each burst as soon as the line after it has shown
// that a new second starts, and after finish() (nothing more to read) the last one.
class BurstCutter {
public:
    void append(std::string_view bytes);
    void finish();
    bool finished() const { return finished_; }
    // The next complete burst into `burst`; false when none is complete yet.
    bool take(std::string& burst);

private:
    // Looks at the complete lines not looked at yet for the start of a new burst.
    void scan();

    std::string pending_;           // the bursts not taken yet, and a line not complete yet
    std::vector<std::size_t> ends_; // where complete bursts end in pending_
    std::size_t burstStart_ = 0;    // where the burst being gathered starts in pending_
    std::size_t scanned_ = 0;       // the lines before this have been looked at
    std::string second_;            // the last time seen
    bool finished_ = false;
};

} // namespace rovan
