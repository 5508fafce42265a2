#include "nmea/sentence_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rovan {

namespace {

// Every received byte goes through this test, so it looks at 16 bytes at a time (the
// compiler's vector types: SSE2 on x86-64, NEON on ARM, plain code elsewhere).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 load16(const char* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 16 bytes from a text shorter than that, the rest filled with `pad`.
Bytes16 loadShort(std::string_view text, unsigned char pad) {
    unsigned char bytes[16];
    std::memset(bytes, pad, sizeof bytes);
    std::memcpy(bytes, text.data(), text.size());
    return load16(reinterpret_cast<const char*>(bytes));
}

// All ones in each lane holding a character a sentence may contain: "$", "*", ",", ".",
// "-", digits and upper-case letters.
Bytes16 validLanes(Bytes16 c) {
    const Bytes16 digit = reinterpret_cast<Bytes16>(static_cast<Bytes16>(c - '0') < 10);
    const Bytes16 upper = reinterpret_cast<Bytes16>(static_cast<Bytes16>(c - 'A') < 26);
    const Bytes16 commaMinusPoint = reinterpret_cast<Bytes16>(static_cast<Bytes16>(c - ',') < 3);
    const Bytes16 dollar = reinterpret_cast<Bytes16>(c == '$');
    const Bytes16 star = reinterpret_cast<Bytes16>(c == '*');
    return digit | upper | commaMinusPoint | dollar | star;
}

bool allLanesSet(Bytes16 v) {
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

bool allValid(std::string_view line) {
    const std::size_t n = line.size();
    if (n < 16)
        return allLanesSet(validLanes(loadShort(line, '0'))); // padded with a valid character
    Bytes16 all = validLanes(load16(line.data() + n - 16));   // the last 16, overlapping is fine
    for (std::size_t i = 0; i + 16 <= n; i += 16)
        all &= validLanes(load16(line.data() + i));
    return allLanesSet(all);
}

// XOR of all bytes of `text`.
unsigned xorOf(std::string_view text) {
    const std::size_t n = text.size();
    Bytes16 sum{};
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        sum ^= load16(text.data() + i);
    if (i < n) {
        if (n < 16) {
            sum ^= loadShort(text, 0); // zeros leave the XOR as it is
        } else {
            // The last 16 bytes, with the lanes already counted above masked out.
            static constexpr unsigned char kNewLanes[32] = {
                0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            const std::size_t fresh = n - i;
            sum ^= load16(text.data() + n - 16) &
                   load16(reinterpret_cast<const char*>(kNewLanes) + fresh);
        }
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &sum, sizeof halves);
    std::uint64_t x = halves[0] ^ halves[1];
    x ^= x >> 32;
    x ^= x >> 16;
    x ^= x >> 8;
    return static_cast<unsigned>(x & 0xFF);
}

} // namespace

bool isAcceptedSentence(std::string_view line) {
    const std::size_t firstStar = line.find('*');
    if (firstStar == std::string_view::npos)
        return false; // no "*": no checksum
    if (!allValid(line))
        return false;
    // The checksum covers the characters from the second one up to the first "*"; the two
    // characters after the last "*" are its text.
    const unsigned checksum = firstStar == 0 ? 0 : xorOf(line.substr(1, firstStar - 1));
    const std::string_view checksumText = line.substr(line.rfind('*') + 1, 2);

    static constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    return checksumText.size() == 2 && checksumText[0] == kHexDigits[(checksum >> 4) & 0xF] &&
           checksumText[1] == kHexDigits[checksum & 0xF];
}

} // namespace rovan
