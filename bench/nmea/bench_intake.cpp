// Cost of the NMEA intake (framing, check, decoding, per-fix steps) on the real recordings:
// throughput in bytes of received text per second, and the cost of one block of the size the
// serial link delivers. The hooks do a little work per fix, as the window does: a place
// lookup by key, a chart sample, a formatted speed.
#include "nmea/nmea_intake.h"
#include "trip/odometer_counters.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using rovan::FixSentence;
using rovan::NavState;
using rovan::OdometerCounters;

// The serial link hands over blocks of about this size.
constexpr std::size_t kBlockSize = 140;

// All recordings, one after the other.
const std::string& recordings() {
    static const std::string text = [] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(ROVAN_NMEA_DATA)) {
            if (entry.path().extension() == ".nmea") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        std::string all;
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }();
    return text;
}

class WorkingHooks : public rovan::FixHooks {
public:
    WorkingHooks() {
        places_["475025-110917"] = "Zuhause###0";
        places_["312423-1215858"] = "Shanghai###0";
    }

    void distanceCovered(double km) override {
        counters.add(km);
        benchmark::DoNotOptimize(counters.totalKm);
    }

    OdometerCounters counters;
    void rmcHandled(NavState& nav) override {
        chart_[next_++ % chart_.size()] = nav.altitudeM + nav.speedKmh + nav.courseDeg;
        const auto place = places_.find(nav.positionKey);
        if (place != places_.end()) {
            nav.matchedPlaceKey = place->first;
        }
    }
    void redraw(const NavState& nav, long lineNumber, FixSentence) override {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %ld", nav.speedKmh, lineNumber);
        benchmark::DoNotOptimize(text);
    }

private:
    std::map<std::string, std::string> places_;
    std::vector<double> chart_ = std::vector<double>(450);
    std::size_t next_ = 0;
};

// The whole recording set per iteration, in blocks of range(0) bytes.
void BM_IntakeThroughput(benchmark::State& state) {
    const std::string& text = recordings();
    const auto blockSize = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        NavState nav;
        WorkingHooks hooks;
        rovan::NmeaIntake intake(nav, hooks);
        for (std::size_t at = 0; at < text.size(); at += blockSize) {
            intake.feed(std::string_view(text).substr(at, blockSize));
        }
        benchmark::DoNotOptimize(hooks.counters.totalKm);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_IntakeThroughput)->Arg(kBlockSize)->Arg(4096)->Unit(benchmark::kMillisecond);

// One 140-byte block per iteration, walking through the recordings and starting over at
// their end: the work the main thread does for each block the serial link delivers.
void BM_IntakeOneBlock(benchmark::State& state) {
    const std::string& text = recordings();
    NavState nav;
    WorkingHooks hooks;
    rovan::NmeaIntake intake(nav, hooks);
    std::size_t at = 0;
    for (auto _ : state) {
        intake.feed(std::string_view(text).substr(at, kBlockSize));
        at += kBlockSize;
        if (at >= text.size()) {
            at = 0;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBlockSize));
}
BENCHMARK(BM_IntakeOneBlock)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
