// Feeds arbitrary bytes through the intake as the serial link would: split into blocks whose
// sizes come from the input itself, with the log on or off, and hooks that read every value
// they are given, so the sanitizers see any bad read and the intake's bounds are checked.
#include "nmea/nmea_intake.h"
#include "nmea/position_key.h"
#include "trip/odometer_counters.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using rovan::FixSentence;
using rovan::NavState;
using rovan::OdometerCounters;

// Aborts when a decoded value is outside what the decoders can give.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class TouchingHooks : public rovan::FixHooks {
public:
    bool logging = false;
    std::size_t sum = 0;

    bool logEnabled() const override { return logging; }
    void logLine(std::string_view line) override {
        for (const char c : line) {
            sum += static_cast<unsigned char>(c);
        }
    }
    void distanceCovered(double km) override {
        counters.add(km);
        require(std::isfinite(km) && km >= 0.0);
        require(std::isfinite(counters.tripKm) && std::isfinite(counters.totalKm));
    }

    rovan::OdometerCounters counters;
    void rmcHandled(NavState& nav) override {
        touch(nav);
        require(nav.positionKey == rovan::positionKey(nav));
        nav.matchedPlaceKey = nav.positionKey;
    }
    void redraw(const NavState& nav, long lineNumber, FixSentence kind) override {
        touch(nav);
        require(lineNumber > 0);
        sum += static_cast<std::size_t>(kind);
    }

private:
    void touch(const NavState& nav) {
        require(nav.latSeconds <= 60 && nav.lonSeconds <= 60);
        require(std::isfinite(nav.altitudeM) && std::isfinite(nav.courseDeg));
        require(std::isfinite(nav.speedKmh) && nav.speedKmh >= 0.0);
        sum += nav.utcHour + nav.utcMinute + nav.utcSecond + nav.latDegrees + nav.latMinutes +
               nav.lonDegrees + nav.lonMinutes + nav.positionKey.size() +
               nav.matchedPlaceKey.size();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // First byte: log on or off and the block size (1 to 128, or 140 as the serial link cuts).
    const std::uint8_t control = data[0];
    const std::size_t blockSize = (control & 0x7F) == 0 ? 140 : (control & 0x7F);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    NavState nav;
    TouchingHooks hooks;
    hooks.logging = (control & 0x80) != 0;
    rovan::NmeaIntake intake(nav, hooks);

    for (std::size_t at = 0; at < text.size(); at += blockSize) {
        intake.feed(text.substr(at, blockSize));
        require(intake.buffered() <= rovan::LineFramer::kMaxBuffered);
    }
    require(intake.linesSeen() >= 0);
    return 0;
}
