// What the settings writes while driving cost. The window hands each write to its own
// thread (a copy of the twelve values and one queued task on the main thread), so a redraw
// never waits for the disk; what is left is the writer's share of the machine. Measured:
//   - SettingsWrite: one whole write (new file beside the old one, renamed over it);
//   - QueueWrite: the main thread's part, the copy and the hand-over to the writer thread;
//   - Redraw / RedrawWhileWriting: one redraw of the face alone, and while the writer
//     thread writes the settings without a pause (far more often than the once a minute
//     of a drive), so their difference bounds what a write can add to a redraw.
// Run on the offscreen platform.
#include "settings/settings_store.h"
#include "ui/instrument_face.h"
#include "offscreen_benchmark_main.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

rovan::Settings driving(double km) {
    rovan::Settings s = rovan::defaultSettings();
    s.storedTotalKm = km;
    s.lastMediaFile = QStringLiteral("/home/fahrer/Musik/Dvořák - Sinfonie Nr. 9.flac");
    return s;
}

void BM_SettingsWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const rovan::SettingsStore store(dir.filePath(QStringLiteral("rovan.ini")));
    double km = 12345.678;
    for (auto _ : state) {
        km += 0.03;
        if (!store.save(driving(km)).ok)
            state.SkipWithError("write failed");
    }
}

void BM_QueueWrite(benchmark::State& state) {
    QThreadPool writer;
    writer.setMaxThreadCount(1);
    std::atomic<int> written{0};
    const rovan::Settings values = driving(12345.678);
    for (auto _ : state) {
        const rovan::Settings snapshot = values;
        writer.start([snapshot, &written] {
            benchmark::DoNotOptimize(snapshot.storedTotalKm);
            ++written;
        });
    }
    writer.waitForDone();
}

void redraw(benchmark::State& state, bool writing) {
    QTemporaryDir dir;
    const rovan::SettingsStore store(dir.filePath(QStringLiteral("rovan.ini")));
    std::atomic<bool> stop{false};
    std::thread writer;
    if (writing) {
        writer = std::thread([&] {
            double km = 12345.678;
            while (!stop)
                store.save(driving(km += 0.03));
        });
    }
    rovan::InstrumentFace face(rovan::Rendering::Cached);
    rovan::FaceInputs inputs;
    inputs.compassRotating = true;
    inputs.decimalSeparator = ",";
    rovan::NavState nav;
    nav.positionKey = "475025-110917";
    int i = 0;
    for (auto _ : state) {
        nav.speedKmh = 40.0 + (i % 120) * 0.7;
        nav.courseDeg = (i * 7) % 360 + 0.5;
        ++i;
        inputs.totalKm += 0.03;
        face.RedrawInstrument(nav, inputs);
        benchmark::DoNotOptimize(face.image().constBits());
    }
    stop = true;
    if (writer.joinable())
        writer.join();
}

void BM_Redraw(benchmark::State& state) {
    redraw(state, false);
}
void BM_RedrawWhileWriting(benchmark::State& state) {
    redraw(state, true);
}

BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueueWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawWhileWriting)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
