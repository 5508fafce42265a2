// Cost of one redraw of the round instrument into its 180 x 180 image, the program's way
// (Cached) and with every shape drawn anew (Plain), mirrored ("Spiegeln": the redraw and the
// flipped copy the face view makes of it), and against the naive QPainter redraw of the bare
// window's dial (bench/bare) in the same run. Run on the offscreen platform.
//
// `bench_face --instructions N` draws N faces and N bare dials and nothing else, for
// face_instructions.sh to count their instructions under callgrind.
#include "bare_dial.h"
#include "offscreen_benchmark_main.h"
#include "ui/face_mirror.h"
#include "ui/instrument_face.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <vector>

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

rovan::FaceInputs faceInputs(bool rotating) {
    rovan::FaceInputs inputs;
    inputs.compassRotating = rotating;
    inputs.decimalSeparator = ",";
    return inputs;
}

// The instrument redrawn along the short drive.
class FaceDrive {
public:
    FaceDrive(rovan::Rendering rendering, bool rotating,
              rovan::FaceMirror mirror = rovan::FaceMirror::None)
        : face_(rendering), inputs_(faceInputs(rotating)), mirror_(mirror) {
        for (int i = 0; i < static_cast<int>(drive_.size()); ++i) {
            drive_[static_cast<std::size_t>(i)] = navAt(i);
        }
    }

    void redraw() {
        inputs_.totalKm += 0.03;
        inputs_.tripKm += 0.03;
        face_.RedrawInstrument(drive_[next_++ % drive_.size()], inputs_);
        benchmark::DoNotOptimize(face_.image().constBits());
        if (mirror_ != rovan::FaceMirror::None) {
            // What FacePaintBox::showImage does once per redraw.
            rovan::mirrorImage(face_.image(), mirror_, mirrored_);
            benchmark::DoNotOptimize(mirrored_.constBits());
        }
    }

private:
    rovan::InstrumentFace face_;
    rovan::FaceInputs inputs_;
    rovan::FaceMirror mirror_;
    QImage mirrored_;
    std::array<rovan::NavState, 256> drive_;
    std::size_t next_ = 0;
};

// The bare window's dial, painted as its paint event does, onto a cleared image of the
// window's size in the face's pixel format.
class BareDial {
public:
    void redraw() {
        image_.fill(Qt::transparent);
        QPainter painter(&image_);
        rovan::bench::paintBareDial(painter, image_.width(), value_++);
        painter.end();
        benchmark::DoNotOptimize(image_.constBits());
    }

private:
    QImage image_{190, 190, QImage::Format_ARGB32_Premultiplied};
    int value_ = 0;
};

void redraw(benchmark::State& state, rovan::Rendering rendering, bool rotating) {
    FaceDrive drive(rendering, rotating);
    for (auto _ : state) {
        drive.redraw();
    }
}

void BM_BareDial(benchmark::State& state) {
    BareDial dial;
    for (auto _ : state) {
        dial.redraw();
    }
}

double threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The CPU time of one redraw: on a busy machine the wall clock would count the time other
// programs had the core.
template <typename Redraw> double microseconds(Redraw&& redraw) {
    const double start = threadMicroseconds();
    redraw();
    return threadMicroseconds() - start;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The face (rotating rose, the program's way) and the bare dial, one after the other in
// each iteration, so both see the same load of the machine: the medians of each and how many
// times faster the face is (target at least 4).
void BM_FaceAgainstBareDial(benchmark::State& state) {
    FaceDrive drive(rovan::Rendering::Cached, true);
    BareDial dial;
    std::vector<double> face;
    std::vector<double> bare;
    for (auto _ : state) {
        face.push_back(microseconds([&] { drive.redraw(); }));
        bare.push_back(microseconds([&] { dial.redraw(); }));
    }
    const double faceMedian = median(face);
    const double bareMedian = median(bare);
    state.counters["face_us"] = faceMedian;
    state.counters["bare_us"] = bareMedian;
    state.counters["faster"] = faceMedian > 0.0 ? bareMedian / faceMedian : 0.0;
}

// The mirrored redraws against the plain one, all three in each iteration (rotating rose, the
// program's way), so all see the same load: the medians and the extra per redraw in percent
// (target at most 10).
void BM_MirroredAgainstPlain(benchmark::State& state) {
    FaceDrive plainDrive(rovan::Rendering::Cached, true);
    FaceDrive leftRightDrive(rovan::Rendering::Cached, true, rovan::FaceMirror::LeftRight);
    FaceDrive topBottomDrive(rovan::Rendering::Cached, true, rovan::FaceMirror::TopBottom);
    std::vector<double> plain;
    std::vector<double> leftRight;
    std::vector<double> topBottom;
    for (auto _ : state) {
        plain.push_back(microseconds([&] { plainDrive.redraw(); }));
        leftRight.push_back(microseconds([&] { leftRightDrive.redraw(); }));
        topBottom.push_back(microseconds([&] { topBottomDrive.redraw(); }));
    }
    const double plainMedian = median(plain);
    const auto extraPercent = [plainMedian](double mirrored) {
        return plainMedian > 0.0 ? 100.0 * (mirrored - plainMedian) / plainMedian : 0.0;
    };
    state.counters["plain_us"] = plainMedian;
    state.counters["left_right_us"] = median(leftRight);
    state.counters["top_bottom_us"] = median(topBottom);
    state.counters["left_right_extra_pct"] = extraPercent(median(leftRight));
    state.counters["top_bottom_extra_pct"] = extraPercent(median(topBottom));
}

void BM_RedrawCachedRotating(benchmark::State& state) {
    redraw(state, rovan::Rendering::Cached, true);
}
void BM_RedrawCachedFixed(benchmark::State& state) {
    redraw(state, rovan::Rendering::Cached, false);
}
void BM_RedrawCachedRotatingLeftRight(benchmark::State& state) {
    FaceDrive drive(rovan::Rendering::Cached, true, rovan::FaceMirror::LeftRight);
    for (auto _ : state) {
        drive.redraw();
    }
}
void BM_RedrawCachedRotatingTopBottom(benchmark::State& state) {
    FaceDrive drive(rovan::Rendering::Cached, true, rovan::FaceMirror::TopBottom);
    for (auto _ : state) {
        drive.redraw();
    }
}
// The flip alone, of a drawn face into the kept copy.
void BM_MirrorImage(benchmark::State& state) {
    const auto mirror = static_cast<rovan::FaceMirror>(state.range(0));
    rovan::InstrumentFace face;
    face.RedrawInstrument(navAt(0), faceInputs(true));
    QImage mirrored;
    for (auto _ : state) {
        rovan::mirrorImage(face.image(), mirror, mirrored);
        benchmark::DoNotOptimize(mirrored.constBits());
    }
}
void BM_RedrawPlainRotating(benchmark::State& state) {
    redraw(state, rovan::Rendering::Plain, true);
}
void BM_RedrawPlainFixed(benchmark::State& state) {
    redraw(state, rovan::Rendering::Plain, false);
}

BENCHMARK(BM_RedrawCachedRotating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCachedFixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCachedRotatingLeftRight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCachedRotatingTopBottom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MirrorImage)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(static_cast<int>(rovan::FaceMirror::LeftRight))
    ->Arg(static_cast<int>(rovan::FaceMirror::TopBottom));
BENCHMARK(BM_RedrawPlainRotating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawPlainFixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceAgainstBareDial)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_MirroredAgainstPlain)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// What face_instructions.sh counts: `count` redraws of each, in functions of their own.
[[gnu::noinline]] void countedFaces(FaceDrive& drive, int count) {
    for (int i = 0; i < count; ++i) {
        drive.redraw();
    }
}
[[gnu::noinline]] void countedBareDials(BareDial& dial, int count) {
    for (int i = 0; i < count; ++i) {
        dial.redraw();
    }
}

// A round of the drive first, so that fonts are loaded and what the face keeps from one
// redraw to the next is there, as in the timed benchmarks.
void drawForCounting(int count) {
    FaceDrive drive(rovan::Rendering::Cached, true);
    BareDial dial;
    for (int i = 0; i < 256; ++i) {
        drive.redraw();
    }
    dial.redraw();
    countedFaces(drive, count);
    countedBareDials(dial, count);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--instructions") == 0) {
        // Counting: the same offscreen application, without the benchmark library.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        drawForCounting(std::atoi(argv[2]));
        return 0;
    }
    return runOffscreenBenchmarks(argc, argv);
}
