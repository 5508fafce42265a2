#pragma once

#include <optional>

namespace rovan {

// The about box's fade: from invisible to opaque and back, in steps of 2 % transparency, one
// step per tick of its 50 ms timer; the tick after the last step closes the box. A showing
// thus lasts 101 ticks, about 5 seconds.
class AboutFade {
public:
    static constexpr int kTickMs = 50;
    static constexpr int kStepPercent = 2;
    // 50 steps in, 50 steps out, one tick to close.
    static constexpr int kTicksPerShowing = 2 * (100 / kStepPercent) + 1;

    // A new showing: fully transparent, nothing faded yet.
    void start();

    // One timer tick: the transparency in percent to set now (0 opaque, 100 invisible), or
    // nothing when the box is to close. Once closed, every further tick closes again.
    std::optional<int> tick();

    // The transparency of the box as it stands (100 before the first tick).
    int transparency() const;

    // Transparency still to lose while fading in (100 down to 0).
    int fadeInLeft() const { return fadeInLeft_; }
    // Transparency gained while fading out (0 up to 100).
    int fadeOutDone() const { return fadeOutDone_; }

private:
    int fadeInLeft_ = 100;
    int fadeOutDone_ = 0;
};

} // namespace rovan
