#pragma once

namespace rovan {

// The altitude ring around the dial: a vertical bar gauge whose range grows to the lowest and
// highest altitudes seen (whole metres) and that is red from the bottom up to the current
// altitude. The range lives as long as the program; it is not stored.
class AltitudeRing {
public:
    // The gauge starts at 0 to 5 m with 0 m current.
    AltitudeRing() = default;
    AltitudeRing(int lowest, int highest, int current)
        : lowest_(lowest), highest_(highest), current_(current) {}

    // Widens the range to `altitudeM` where it lies outside (rounded, halves to even) and sets
    // the current value to the rounded altitude, kept inside the range. The first altitude
    // that was `received` (not a stand-in 0 for a missing one) starts the range instead:
    // lowest, highest and current become that altitude, so a drive far above sea level
    // does not keep 0 m as its lowest value.
    void update(double altitudeM, bool received = false);

    int lowest() const { return lowest_; }
    int highest() const { return highest_; }
    int current() const { return current_; }
    // Filled part: trunc(100 * (current - lowest) / (highest - lowest)), 0 for an empty range.
    int percent() const;

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

private:
    int lowest_ = 0;
    int highest_ = 5;
    int current_ = 0;
    bool started_ = false; // a received altitude has set the range
    bool visible_ = false;
};

} // namespace rovan
