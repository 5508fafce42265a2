#include "trip/chart_history.h"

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
    std::from_chars(buffer.data(), written.ptr, stored);
    return stored;
}

} // namespace

double ChartHistory::value(const Sample& sample, Trace trace) {
    switch (trace) {
    case Trace::Altitude:
        return sample.altitudeM;
    case Trace::Speed:
        return sample.speedKmh;
    case Trace::Course:
        return sample.courseDeg;
    }
    return 0.0;
}

void ChartHistory::addSample(double altitudeM, double speedKmh, double courseDeg) {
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

} // namespace rovan
