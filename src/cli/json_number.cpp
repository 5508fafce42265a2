#include "cli/json_number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace rovan {

namespace {

// A value between 0.001 and 10000 in size that is the double nearest to a decimal with at
// most three places: that decimal, trailing zeros dropped, is the shortest text that reads
// back (two texts of at most 15 digits never read back as the same double), and in this range
// to_chars writes it in fixed notation. Gives nullptr for every other value.
char* writeShortDecimal(char* out, double v) {
    const double size = std::fabs(v);
    if (!(size >= 0.001 && size < 10000.0))
        return nullptr;
    const double thousandths = std::nearbyint(size * 1000.0);
    if (thousandths / 1000.0 != size) // the division is correctly rounded
        return nullptr;
    auto n = static_cast<unsigned long>(thousandths);
    char text[16];
    char* const end = text + sizeof text;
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
    const auto length = static_cast<std::size_t>(end - p);
    std::memcpy(out, p, length);
    return out + length;
}

} // namespace

char* writeJsonNumber(char* out, double v) {
    if (!std::isfinite(v)) { // JSON has no NaN or infinity
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    if (char* end = writeShortDecimal(out, v))
        return end;
    return std::to_chars(out, out + kJsonNumberRoom, v).ptr;
}

char* RecentJsonNumbers::write(char* out, double v) {
    Entry* found = nullptr;
    for (Entry& e : entries_) {
        // Compared bit for bit, so 0 and -0 stay apart.
        if (e.known && std::memcmp(&v, &e.value, sizeof v) == 0)
            found = &e;
    }
    if (found == nullptr) {
        found = &entries_[older_];
        older_ = 1 - older_;
        found->length = static_cast<std::size_t>(writeJsonNumber(found->text, v) - found->text);
        found->value = v;
        found->known = true;
    }
    std::memcpy(out, found->text, found->length);
    return out + found->length;
}

} // namespace rovan
