// Cost of one redraw of the round instrument into its 180 x 180 image, the program's way
// (Cached) and with every shape drawn anew (Plain). Run on the offscreen platform.
#include "display/instrument_face.h"
#include "offscreen_benchmark_main.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

// A short drive: speed, course and altitude change with every redraw, as with a receiver
// sending once per second.
rovan::NavState navAt(int i) {
    rovan::NavState nav;
    nav.speedKmh = 40.0 + (i % 120) * 0.7;
    nav.courseDeg = (i * 7) % 360 + 0.5;
    nav.altitudeM = 200.0 + (i % 50) * 1.3;
    nav.utcHour = static_cast<std::uint8_t>(12 + i / 3600 % 12);
    nav.utcMinute = static_cast<std::uint8_t>(i / 60 % 60);
    nav.utcSecond = static_cast<std::uint8_t>(i % 60);
    nav.positionKey = "475025-110917";
    return nav;
}

void redraw(benchmark::State& state, rovan::Rendering rendering, bool rotating) {
    rovan::InstrumentFace face(rendering);
    rovan::FaceInputs inputs;
    inputs.compassRotating = rotating;
    inputs.decimalSeparator = ",";
    std::array<rovan::NavState, 256> drive;
    for (int i = 0; i < static_cast<int>(drive.size()); ++i) {
        drive[static_cast<std::size_t>(i)] = navAt(i);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        inputs.totalKm += 0.03;
        inputs.tripKm += 0.03;
        face.RedrawInstrument(drive[i++ % drive.size()], inputs);
        benchmark::DoNotOptimize(face.image().constBits());
    }
}

void BM_RedrawCachedRotating(benchmark::State& state) {
    redraw(state, rovan::Rendering::Cached, true);
}
void BM_RedrawCachedFixed(benchmark::State& state) {
    redraw(state, rovan::Rendering::Cached, false);
}
void BM_RedrawPlainRotating(benchmark::State& state) {
    redraw(state, rovan::Rendering::Plain, true);
}
void BM_RedrawPlainFixed(benchmark::State& state) {
    redraw(state, rovan::Rendering::Plain, false);
}

BENCHMARK(BM_RedrawCachedRotating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCachedFixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawPlainRotating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawPlainFixed)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
