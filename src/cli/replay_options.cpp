/*
 * Maps --speed and --demo onto the feeder's settings; with --speed max, speed keeps its default
 * and the replay is unpaced.
 */
#include "cli/replay_options.h"

namespace rovan {

ReplayOptions replayOptions(const Options& options) {
    ReplayOptions replay;
    replay.unpaced = options.speedMax;
    if (!options.speedMax)
        replay.speed = options.speed;
    replay.loop = options.demo;
    return replay;
}

} // namespace rovan
