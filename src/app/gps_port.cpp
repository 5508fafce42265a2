#include "app/gps_port.h"

#include "serial/serial_port.h"

namespace rovan {

namespace {

constexpr uint32_t kBaudRate = 4800;
constexpr uint32_t kCharDelayUs = 2300; // a character at 4800 baud takes about 2.1 ms
constexpr uint16_t kClusterSize = 140;  // about one and a half sentences
constexpr uint8_t kErrorNoise = 255;

} // namespace

void configureGpsPort(TSerialPort& port) {
    port.setBaudRate(kBaudRate);
    port.setRTOCharDelayTime(kCharDelayUs);
    port.setClusterSize(kClusterSize);
    port.setWTOCharDelayTime(kCharDelayUs);
    port.setErrorNoise(kErrorNoise);
}

ReplayOptions replayOptions(const Options& options) {
    ReplayOptions replay;
    replay.unpaced = options.speedMax;
    if (!options.speedMax)
        replay.speed = options.speed;
    replay.loop = options.demo;
    return replay;
}

} // namespace rovan
