/*
 * Cuts recorded NMEA text into bursts, one per receiver second, using the time stamps of the
 * sentences in kTimedSentences. splitIntoBursts() cuts a whole recording into views into that
 * recording. BurstCutter does the same for text that arrives piece by piece, holding it until a
 * burst is complete. Both use startsBurst(), so a line without a time always joins the burst it
 * follows.
 */
#include "link/replay_bursts.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace rovan {

namespace {

struct TimedSentence {
    std::string_view type; // without the two-letter talker
    std::size_t field;     // index of the time field, the address being field 0
};

// Each entry gives the type and the field that holds hhmmss; GLL carries its time after the
// position.
constexpr std::array<TimedSentence, 10> kTimedSentences{{
    {"GGA", 1},
    {"RMC", 1},
    {"GNS", 1},
    {"GLL", 5},
    {"ZDA", 1},
    {"GST", 1},
    {"GBS", 1},
    {"GRS", 1},
    {"BWC", 1},
    {"BWR", 1},
}};

constexpr std::size_t kAddressLength = 5; // talker (2) + type (3)
constexpr std::size_t kSecondLength = 6;  // hhmmss

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Field `index` of a sentence, the address being field 0; the checksum is not part of it.
std::string_view field(std::string_view sentence, std::size_t index) {
    // For "GPGGA,123519,4807*47" the checksum is cut off, and index 1 gives "123519"; a sentence
    // with too few fields gives an empty view.
    const std::size_t end = sentence.find_first_of("*\r\n");
    if (end != std::string_view::npos) {
        sentence = sentence.substr(0, end);
    }
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t comma = sentence.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        sentence.remove_prefix(comma + 1);
    }
    return sentence.substr(0, sentence.find(','));
}

// Whether `line` starts a new burst (it carries a time other than the last one seen, and the
// burst has lines before it); keeps that time in `second`.
template <typename Second>
bool startsBurst(std::string_view line, Second& second, bool burstHasLines) {
    const std::string_view stamp = sentenceSecond(line);
    if (stamp.empty()) {
        return false;
    }
    // The first stamped line only sets the second; a new second cuts only when the burst already
    // has lines before this one.
    const bool starts = !std::string_view(second).empty() && stamp != second && burstHasLines;
    second = stamp;
    return starts;
}

} // namespace

std::string_view sentenceSecond(std::string_view line) {
    const std::size_t dollar = line.find('$');
    if (dollar == std::string_view::npos) {
        return {};
    }
    const std::string_view sentence = line.substr(dollar + 1);
    // A sentence too short to hold an address, or a proprietary one starting with 'P', carries no
    // time here.
    if (sentence.size() < kAddressLength || sentence.front() == 'P') {
        return {};
    }
    const std::string_view type = sentence.substr(2, 3);
    for (const TimedSentence& timed : kTimedSentences) {
        if (timed.type != type) {
            continue;
        }
        const std::string_view time = field(sentence, timed.field);
        if (time.size() < kSecondLength) {
            return {};
        }
        for (std::size_t i = 0; i < kSecondLength; ++i) {
            if (!isDigit(time[i])) {
                return {};
            }
        }
        // Fractions are dropped, so "081836.00" and "081836.50" fall into the same second,
        // "081836".
        return time.substr(0, kSecondLength);
    }
    return {};
}

std::vector<std::string_view> splitIntoBursts(std::string_view recording) {
    std::vector<std::string_view> bursts;
    std::size_t burstStart = 0;
    std::size_t lineStart = 0;
    std::string_view second;
    while (lineStart < recording.size()) {
        const std::size_t newline = recording.find('\n', lineStart);
        const std::size_t lineEnd =
            newline == std::string_view::npos ? recording.size() : newline + 1;
        // The lines GGA 120000, RMC 120000 and GGA 120001 give a first burst of two lines; the
        // third line starts the next burst.
        if (startsBurst(recording.substr(lineStart, lineEnd - lineStart), second,
                        lineStart > burstStart)) {
            bursts.push_back(recording.substr(burstStart, lineStart - burstStart));
            burstStart = lineStart;
        }
        lineStart = lineEnd;
    }
    // The rest after the last cut is the last burst, even without a closing newline.
    if (burstStart < recording.size()) {
        bursts.push_back(recording.substr(burstStart));
    }
    return bursts;
}

void BurstCutter::append(std::string_view bytes) {
    pending_.append(bytes);
    scan();
}

void BurstCutter::finish() {
    finished_ = true;
    scan();
}

void BurstCutter::scan() {
    while (scanned_ < pending_.size()) {
        const std::size_t newline = pending_.find('\n', scanned_);
        // Before finish(), an incomplete line waits, because its time may not be readable yet.
        if (newline == std::string::npos && !finished_) {
            return; // the line is not complete yet
        }
        const std::size_t lineEnd = newline == std::string::npos ? pending_.size() : newline + 1;
        if (startsBurst(std::string_view(pending_).substr(scanned_, lineEnd - scanned_), second_,
                        scanned_ > burstStart_)) {
            // Offsets in ends_ count from the start of pending_; take() shifts them.
            ends_.push_back(scanned_);
            burstStart_ = scanned_;
        }
        scanned_ = lineEnd;
    }
}

bool BurstCutter::take(std::string& burst) {
    std::size_t end = 0;
    if (!ends_.empty()) {
        end = ends_.front();
        ends_.erase(ends_.begin());
    } else if (finished_ && !pending_.empty()) {
        end = pending_.size(); // the last burst
    } else {
        return false;
    }
    burst.assign(pending_, 0, end);
    pending_.erase(0, end);
    for (std::size_t& later : ends_) {
        later -= end;
    }
    // Guarded with min because the end taken after finish() can lie past burstStart_.
    burstStart_ -= std::min(burstStart_, end);
    scanned_ -= end;
    return true;
}

} // namespace rovan
