#pragma once

#include "nmea/fix_hooks.h"
#include "nmea/nav_state.h"
#include "trip/odometer_counters.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rovan::test {

// Appends "*" and the checksum in upper-case hex, so a table can hold readable sentences.
inline std::string withChecksum(std::string_view sentence) {
    unsigned checksum = 0;
    for (const char c : sentence.substr(1)) {
        checksum ^= static_cast<unsigned char>(c);
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", checksum & 0xFF);
    return std::string(sentence) + "*" + hex;
}

// Shortest text that reads back as the same double ("512.3", "0.028").
inline std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

inline std::string describe(const NavState& nav) {
    return "utc=" + std::to_string(nav.utcHour) + ":" + std::to_string(nav.utcMinute) + ":" +
           std::to_string(nav.utcSecond) + " lat=" + std::to_string(nav.latDegrees) + "/" +
           std::to_string(nav.latMinutes) + "/" + std::to_string(nav.latSeconds) +
           " lon=" + std::to_string(nav.lonDegrees) + "/" + std::to_string(nav.lonMinutes) + "/" +
           std::to_string(nav.lonSeconds) + " alt=" + number(nav.altitudeM) +
           " speed=" + number(nav.speedKmh) + " course=" + number(nav.courseDeg) +
           " key=" + nav.positionKey;
}

// Writes every hook call as one line of text, in order; the fix reports apart, as
// "GPRMC fix" or "GPGGA none".
class RecordingHooks : public FixHooks {
public:
    // The odometer the reported distances go to: the hooks' own, or one of the test's.
    RecordingHooks() : counters_(ownCounters_) {}
    explicit RecordingHooks(OdometerCounters& counters) : counters_(counters) {}

    bool logging = false;
    std::vector<std::string> events;
    std::vector<std::string> fixReports;

    void fixReported(const FixReport& report) override {
        fixReports.push_back(std::string(report.talker) +
                             (report.kind == FixSentence::Gga ? "GGA" : "RMC") +
                             (report.valid ? " fix" : " none"));
    }
    bool logEnabled() const override { return logging; }
    void logLine(std::string_view line) override { events.push_back("log " + std::string(line)); }
    void distanceCovered(double km) override {
        counters_.add(km);
        events.push_back("odometer trip=" + number(counters_.tripKm) +
                         " total=" + number(counters_.totalKm));
    }
    void chartSample(const NavState& /*nav*/) override { events.push_back("chart"); }
    void rmcHandled(NavState& nav) override { events.push_back("rmc " + describe(nav)); }
    void redraw(const NavState& nav, long lineNumber, FixSentence kind) override {
        events.push_back("redraw line=" + std::to_string(lineNumber) +
                         (kind == FixSentence::Gga ? " GGA " : " RMC ") + describe(nav));
    }

    std::vector<std::string> withPrefix(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& event : events) {
            if (event.starts_with(prefix)) {
                found.push_back(event);
            }
        }
        return found;
    }

private:
    OdometerCounters ownCounters_;
    OdometerCounters& counters_;
};

} // namespace rovan::test
