#pragma once

#include <optional>

namespace rovan {

// The highest speed two consecutive fixes agree on within kAgreement (the lower of the two),
// so that one absurd fix never becomes the maximum.
class ConfirmedMaximum {
public:
    static constexpr double kAgreement = 0.10;

    // A fix's speed; `follows` is false after a gap, when it makes no pair with the last one.
    void next(double kmh, bool follows) {
        if (follows && previous_) {
            const double low = kmh < *previous_ ? kmh : *previous_;
            const double high = kmh < *previous_ ? *previous_ : kmh;
            if (high - low <= kAgreement * high && low > max_)
                max_ = low;
        }
        previous_ = kmh;
    }
    double value() const { return max_; }
    void restore(double kmh) { max_ = kmh; }

private:
    std::optional<double> previous_;
    double max_ = 0.0;
};

} // namespace rovan
