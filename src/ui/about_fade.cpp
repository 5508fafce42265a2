/*
 * Runs a showing from fully transparent to opaque and back, two percent per tick, and returns
 * nothing once both counters are spent.
 */
#include "ui/about_fade.h"

namespace rovan {

void AboutFade::start() {
    fadeInLeft_ = 100;
    fadeOutDone_ = 0;
}

std::optional<int> AboutFade::tick() {
    if (fadeInLeft_ > 0) {
        fadeInLeft_ -= kStepPercent;
        return fadeInLeft_;
    }
    if (fadeOutDone_ < 100) {
        fadeOutDone_ += kStepPercent;
        return fadeOutDone_;
    }
    return std::nullopt;
}

int AboutFade::transparency() const {
    return fadeInLeft_ > 0 ? fadeInLeft_ : fadeOutDone_;
}

} // namespace rovan
