#include "nmea/nmea_intake.h"

#include "nmea/gga_decoder.h"
#include "nmea/position_key.h"
#include "nmea/rmc_decoder.h"
#include "nmea/sentence_check.h"
#include "nmea/sentence_type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace rovan {

NmeaIntake::NmeaIntake(NavState& nav, FixHooks& hooks) : nav_(nav), hooks_(hooks) {}

void NmeaIntake::feed(std::string_view block) {
    framer_.append(block);
    // The instrument is redrawn once per block when any of its lines was an accepted GGA or
    // RMC, whatever came after it: receivers that hand over a whole second at once mostly end
    // it with GSA or GSV.
    std::optional<FixSentence> lastFix; // kind of the block's last accepted fix sentence
    long lastFixLine = 0;
    // The line is copied out of the receive buffer, so a hook that runs a nested event loop
    // and so feeds the next block before this one is done cannot leave it dangling. The copy's
    // storage is kept from block to block; a nested call finds it taken and uses its own.
    std::string text = std::move(lineCopy_);
    while (const auto line = framer_.nextLine()) {
        text.assign(line->text);
        if (const auto fix = handleLine(text)) {
            lastFix = fix;
            lastFixLine = line->lineNumber;
        }
    }
    lineCopy_ = std::move(text);
    framer_.endBlock();
    if (lastFix) {
        hooks_.redraw(nav_, lastFixLine, *lastFix);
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
    case SentenceType::Gga: {
        ++counts_.gga;
        const GgaRecord gga = readGga(line);
        cadence_.gga(gga.fixTimeMs);
        if (!ggaHasFix(gga)) {
            ++counts_.withoutFix;
            report(FixSentence::Gga, line, false);
            return std::nullopt;
        }
        applyGga(gga, nav_);
        if (gga.point) {
            nav_.point = gga.point;
        }
        report(FixSentence::Gga, line, true);
        return FixSentence::Gga;
    }
    case SentenceType::Rmc: {
        ++counts_.rmc;
        const RmcRecord rmc = readRmc(line);
        cadence_.rmc(rmc.fixTimeMs);
        if (!rmc.active) {
            ++counts_.withoutFix;
            report(FixSentence::Rmc, line, false);
            return std::nullopt;
        }
        handleRmc(rmc, line);
        return FixSentence::Rmc;
    }
    case SentenceType::Other:
        break;
    }
    return std::nullopt;
}

void NmeaIntake::report(FixSentence kind, std::string_view line, bool valid) {
    hooks_.fixReported(FixReport{kind, line.substr(1, 2), valid, cadence_.usualMs()});
}

void NmeaIntake::handleRmc(const RmcRecord& rmc, std::string_view line) {
    // Every valid RMC moves the odometer's interval on, whether or not its speed converts.
    const double km = odometerStep_.next(rmc.fixTimeMs, rmc.position, rmc.speedKnots.value_or(0));

    // Speed group: the odometer advances right after the speed is set, and only when the
    // speed field converted.
    if (rmc.speedKnots) {
        nav_.speedKmh = speedKmhFromKnots(*rmc.speedKnots);
        hooks_.distanceCovered(km);
    } else {
        nav_.speedKmh = 0.0;
    }

    nav_.courseDeg = rmc.courseDeg.value_or(0.0);

    // Only for the sun: the face's position stays the last GGA's.
    if (rmc.position) {
        nav_.point = rmc.position;
    }
    nav_.rmcTimeMs = rmc.fixTimeMs;
    if (rmc.date) {
        nav_.date = rmc.date;
        nav_.dateTimeMs = rmc.fixTimeMs;
    }

    // The position is always the last GGA's; RMC's own position fields are not used.
    nav_.positionKey = positionKey(nav_);

    // One chart sample per second of fix time, whatever the receiver's rate; a time that
    // cannot be read samples, as the second it belongs to is unknown.
    const std::optional<std::int64_t> second =
        rmc.fixTimeMs ? std::optional<std::int64_t>(*rmc.fixTimeMs / 1000) : std::nullopt;
    if (!second || second != lastSampledSecond_) {
        lastSampledSecond_ = second;
        hooks_.chartSample(nav_);
    }
    hooks_.rmcHandled(nav_);
    report(FixSentence::Rmc, line, true);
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
