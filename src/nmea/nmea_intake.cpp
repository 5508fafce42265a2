#include "nmea/nmea_intake.h"

#include "nmea/gga_decoder.h"
#include "nmea/position_key.h"
#include "nmea/rmc_decoder.h"
#include "nmea/sentence_check.h"
#include "nmea/sentence_type.h"

#include <optional>
#include <string>
#include <utility>

namespace rovan {

NmeaIntake::NmeaIntake(NavState& nav, OdometerCounters& counters, FixHooks& hooks)
    : nav_(nav), counters_(counters), hooks_(hooks) {}

void NmeaIntake::feed(std::string_view block) {
    framer_.append(block);
    // Only the last handled line decides whether the instrument is redrawn: a block ending
    // in GSA or a rejected line leaves the values of an earlier RMC for the next redraw.
    std::optional<FixSentence> fixUpdated; // set: the last line was this accepted fix sentence
    long lastHandledLine = 0;
    // The line is copied out of the receive buffer, so a hook that runs a nested event loop
    // and so feeds the next block before this one is done cannot leave it dangling. The copy's
    // storage is kept from block to block; a nested call finds it taken and uses its own.
    std::string text = std::move(lineCopy_);
    while (const auto line = framer_.nextLine()) {
        text.assign(line->text);
        fixUpdated = handleLine(text);
        lastHandledLine = line->lineNumber;
    }
    lineCopy_ = std::move(text);
    framer_.endBlock();
    if (fixUpdated) {
        hooks_.redraw(nav_, lastHandledLine, *fixUpdated);
    }
}

std::optional<FixSentence> NmeaIntake::handleLine(std::string_view line) {
    const bool logging = hooks_.logEnabled();
    if (logging) {
        hooks_.logLine(line); // every line, good or bad, before the check
    }
    if (!isAcceptedSentence(line)) {
        ++counts_.rejected;
        if (logging) {
            hooks_.logLine(kChecksumErrorMessage);
        }
        return std::nullopt; // dispatched as an empty line: it only clears the fix flag
    }
    switch (sentenceType(line)) {
    case SentenceType::Gga:
        ++counts_.gga;
        applyGga(readGga(line), nav_);
        return FixSentence::Gga;
    case SentenceType::Rmc:
        ++counts_.rmc;
        handleRmc(line);
        return FixSentence::Rmc;
    case SentenceType::Other:
        break;
    }
    return std::nullopt;
}

void NmeaIntake::handleRmc(std::string_view line) {
    const RmcRecord rmc = readRmc(line);

    // Speed group: the counters advance right after the speed is set, and only when the
    // speed field converted.
    if (rmc.speedKnots) {
        nav_.speedKmh = speedKmhFromKnots(*rmc.speedKnots);
        counters_.advance(*rmc.speedKnots);
        hooks_.odometerAdvanced(counters_);
    } else {
        nav_.speedKmh = 0.0;
    }

    nav_.courseDeg = rmc.courseDeg.value_or(0.0);

    // The position is always the last GGA's; RMC's own position fields are not used.
    nav_.positionKey = positionKey(nav_);
    hooks_.rmcHandled(nav_);
}

void NmeaIntake::clear() {
    framer_.clear();
}

long NmeaIntake::linesSeen() const {
    return framer_.linesSeen();
}

std::size_t NmeaIntake::buffered() const {
    return framer_.buffered();
}

} // namespace rovan
