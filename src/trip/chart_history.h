#pragma once

#include <cstddef>
#include <deque>

namespace rovan {

// The tachograph's memory: the last 450 samples of altitude, speed and course, one per second
// of fix time, oldest first, and the largest altitude ever added (the altitude trace's scale).
class ChartHistory {
public:
    // One pixel per sample across the plot.
    static constexpr std::size_t kCapacity = 450;

    struct Sample {
        double altitudeM = 0.0;
        double speedKmh = 0.0;
        double courseDeg = 0.0;
    };

    enum class Trace { Altitude, Speed, Course };

    // Appends one sample, drops the oldest beyond the capacity and raises the altitude scale
    // when `altitudeM` is above it. Each value is kept as its 15-digit general text would
    // read back.
    void addSample(double altitudeM, double speedKmh, double courseDeg);

    const std::deque<Sample>& samples() const { return samples_; }
    std::size_t size() const { return samples_.size(); }
    // Starts at 1 m and only grows.
    double altitudeMax() const { return altitudeMax_; }

    // Full scale of a trace: the altitude maximum, 250 km/h, 360 degrees.
    double scale(Trace trace) const;

    // The value of one trace in a sample.
    static double value(const Sample& sample, Trace trace);

private:
    std::deque<Sample> samples_;
    double altitudeMax_ = 1.0;
};

} // namespace rovan
