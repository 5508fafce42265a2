#pragma once

#include <cstddef>

namespace rovan {

// Room a number needs in the functions below.
inline constexpr std::size_t kJsonNumberRoom = 32;

// Writes a number as JSON at `out` (kJsonNumberRoom bytes of room) and gives the end: the
// shortest text that reads back as the same double, exactly as std::to_chars writes it
// ("512.3", "117", "80.38800000000168", "1e+05"); null when the value is not finite.
// Decimals with at most three places, the usual altitude, speed and course, are written
// without the general algorithm.
char* writeJsonNumber(char* out, double v);

// Texts of the two numbers written last: the odometer's trip and total are mostly equal and
// do not change between two RMC, so their text is made once per value.
class RecentJsonNumbers {
public:
    char* write(char* out, double v);

private:
    struct Entry {
        double value = 0.0;
        bool known = false;
        std::size_t length = 0;
        char text[kJsonNumberRoom];
    };
    Entry entries_[2];
    int older_ = 0; // the entry the next new value replaces
};

} // namespace rovan
