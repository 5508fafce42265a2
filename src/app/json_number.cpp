#include "app/json_number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace rovan {

namespace {

// A value between 0.001 and 10000 in size that is the double nearest to a decimal with at
// most three places: that decimal, trailing zeros dropped, is the shortest text that reads
// back (two texts of at most 15 digits never read back as the same double), and in this range
// to_chars writes it in fixed notation. Gives false for every other value.
bool appendShortDecimal(std::string& s, double v) {
    const double size = std::fabs(v);
    if (!(size >= 0.001 && size < 10000.0))
        return false;
    const double thousandths = std::nearbyint(size * 1000.0);
    if (thousandths / 1000.0 != size) // the division is correctly rounded
        return false;
    auto n = static_cast<unsigned long>(thousandths);
    char text[16];
    char* end = text + sizeof text;
    char* p = end;
    unsigned places = 3;
    while (places > 0 && n % 10 == 0) { // drop trailing zeros of the fraction
        n /= 10;
        --places;
    }
    for (unsigned i = 0; i < places; ++i) {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (places > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (v < 0)
        *--p = '-';
    s.append(p, end);
    return true;
}

} // namespace

void appendJsonNumber(std::string& s, double v) {
    if (!std::isfinite(v)) { // JSON has no NaN or infinity
        s += "null";
        return;
    }
    if (appendShortDecimal(s, v))
        return;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, end);
}

void RecentJsonNumbers::append(std::string& s, double v) {
    for (const Entry& e : entries_) {
        // Compared bit for bit, so 0 and -0 stay apart.
        if (e.known && std::memcmp(&v, &e.value, sizeof v) == 0) {
            s += e.text;
            return;
        }
    }
    Entry& e = entries_[older_];
    older_ = 1 - older_;
    e.text.clear();
    appendJsonNumber(e.text, v);
    e.value = v;
    e.known = true;
    s += e.text;
}

} // namespace rovan
