#pragma once

#include <algorithm>
#include <array>

namespace rovan {

// The receiver rates offered in the "Baudrate" menu, by --baud and as the "Baud" setting.
inline constexpr std::array<long, 6> kBaudRates = {4800, 9600, 19200, 38400, 57600, 115200};

constexpr bool isOfferedBaudRate(long rate) {
    return std::find(kBaudRates.begin(), kBaudRates.end(), rate) != kBaudRates.end();
}

} // namespace rovan
