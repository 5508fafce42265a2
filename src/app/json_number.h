#pragma once

#include <string>

namespace rovan {

// Appends a number as JSON: the shortest text that reads back as the same double, exactly as
// std::to_chars writes it ("512.3", "117", "80.38800000000168", "1e+05"); null when the
// value is not finite. Decimals with at most three places, the usual altitude, speed and
// course, are written without the general algorithm.
void appendJsonNumber(std::string& s, double v);

// Texts of the two numbers written last: the odometer's trip and total are mostly equal and
// do not change between two RMC, so their text is made once per value.
class RecentJsonNumbers {
public:
    void append(std::string& s, double v);

private:
    struct Entry {
        double value = 0.0;
        bool known = false;
        std::string text;
    };
    Entry entries_[2];
    int older_ = 0; // the entry the next new value replaces
};

} // namespace rovan
