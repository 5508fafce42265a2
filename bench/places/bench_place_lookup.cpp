// Cost of the place lookup that runs on every RMC fix, with 10 000 stored places: the plain
// case-insensitive search over all lines against the recognizer and its index. Target: well
// below 50 us per fix. Also the cost of the first fix after the list changed (the index is
// built again).
#include "places/place_entry.h"
#include "places/place_lookup.h"

#include <benchmark/benchmark.h>

namespace {

using rovan::findPlace;

constexpr int kPlaces = 10000;

// Keys like the real ones ("475025-110917"), spread over a region, with names and courses.
QStringList storedPlaces() {
    QStringList lines;
    lines.reserve(kPlaces);
    for (int i = 0; i < kPlaces; ++i) {
        lines.append(QStringLiteral("%1-%2=Ort Nummer %3###%4")
                         .arg(470000 + i * 7)
                         .arg(110000 + i * 3)
                         .arg(i)
                         .arg(i % 360));
    }
    return lines;
}

const QString kLastKey = QStringLiteral("539993-139997"); // the last stored place
const QString kNoPlace = QStringLiteral("475026-110918"); // the usual fix: no stored place

void BM_PlainSearch(benchmark::State& state, const QString& key) {
    const QStringList lines = storedPlaces();
    for (auto _ : state)
        benchmark::DoNotOptimize(findPlace(lines, key));
}

void BM_Recognizer(benchmark::State& state, const QString& key) {
    const QStringList lines = storedPlaces();
    rovan::PlaceRecognizer recognizer;
    recognizer.recognize(lines, key);
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer.recognize(lines, key));
}

// The first fix after each change of the list: an entry saved, so the index is rebuilt.
void BM_RecognizerAfterChange(benchmark::State& state) {
    QStringList lines = storedPlaces();
    rovan::PlaceRecognizer recognizer;
    recognizer.recognize(lines, kNoPlace);
    for (auto _ : state) {
        state.PauseTiming();
        lines.append(QStringLiteral("475026-110918=Neu###0"));
        lines.removeFirst();
        state.ResumeTiming();
        benchmark::DoNotOptimize(recognizer.recognize(lines, kNoPlace));
    }
}

BENCHMARK_CAPTURE(BM_PlainSearch, not_stored, kNoPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlainSearch, last_place, kLastKey)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Recognizer, not_stored, kNoPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Recognizer, last_place, kLastKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecognizerAfterChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
