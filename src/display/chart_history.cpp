/*
 * Keeps a bounded history of altitude, speed and course samples and turns one trace into chart
 * pixel points. AddLine rounds each value through its 15-digit text, raises the altitude maximum
 * when a sample exceeds it, and drops the oldest samples beyond kCapacity. tracePoints scales the
 * chosen trace by scale() and lays the samples out from the right edge leftward, newest first.
 */
#include "display/chart_history.h"

#include "display/round_to_int.h"

#include <array>
#include <charconv>

namespace rovan {

namespace {

// The chart has always kept its samples as text in the general format (15 significant
// digits); keeping the value that text reads back as draws exactly the same points.
double asStoredText(double value) {
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::general, 15);
    double stored = value;
    // `stored` starts as `value`, so a parse that fails leaves the value unchanged.
    std::from_chars(buffer.data(), written.ptr, stored);
    return stored;
}

double valueOf(const ChartHistory::Sample& sample, ChartHistory::Trace trace) {
    switch (trace) {
    case ChartHistory::Trace::Altitude:
        return sample.altitudeM;
    case ChartHistory::Trace::Speed:
        return sample.speedKmh;
    case ChartHistory::Trace::Course:
        return sample.courseDeg;
    }
    return 0.0;
}

} // namespace

void ChartHistory::AddLine(double altitudeM, double speedKmh, double courseDeg) {
    if (altitudeM > altitudeMax_) {
        altitudeMax_ = altitudeM;
    }
    samples_.push_back({asStoredText(altitudeM), asStoredText(speedKmh), asStoredText(courseDeg)});
    while (samples_.size() > kCapacity) {
        samples_.pop_front();
    }
}

double ChartHistory::scale(Trace trace) const {
    switch (trace) {
    case Trace::Altitude:
        return altitudeMax_;
    case Trace::Speed:
        return 250.0;
    case Trace::Course:
        return 360.0;
    }
    return 1.0;
}

std::vector<PixelPoint> ChartHistory::tracePoints(Trace trace, int width, int height) const {
    std::vector<PixelPoint> points;
    // Two or fewer samples give no points.
    if (samples_.size() <= 2) {
        return points;
    }
    const double fullScale = scale(trace);
    points.reserve(samples_.size());
    // The newest sample sits at x = width, and each older one sits one pixel further left.
    int x = width;
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it, --x) {
        // Example: a speed of 125 on a height of 100 with scale 250 gives y = 100 - 125 * 100 /
        // 250 = 50.
        points.push_back({x, roundToInt(height - valueOf(*it, trace) * height / fullScale)});
    }
    return points;
}

} // namespace rovan
