#include "nmea/sentence_check.h"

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

// All ones in each lane holding a printable character (blank to "~").
Bytes16 validLanes(Bytes16 c) {
    constexpr unsigned char kFirst = 0x20;
    constexpr unsigned char kCount = 0x7F - kFirst;
    return reinterpret_cast<Bytes16>(static_cast<Bytes16>(c - kFirst) < kCount);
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

// The value of a hexadecimal digit of either case; 16 for any other character.
unsigned hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return 16;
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

    return checksumText.size() == 2 && hexDigitValue(checksumText[0]) == ((checksum >> 4) & 0xF) &&
           hexDigitValue(checksumText[1]) == (checksum & 0xF);
}

} // namespace rovan
