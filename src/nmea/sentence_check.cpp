#include "nmea/sentence_check.h"

#include <array>
#include <cstddef>

namespace rovan {

namespace {

// The characters a sentence may hold: "$", "*", ",", ".", "-", digits and upper-case letters.
// A table, because every received byte goes through this test.
constexpr std::array<unsigned char, 256> makeValidTable() {
    std::array<unsigned char, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = 1;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = 1;
    for (char c : {'$', '*', ',', '.', '-'})
        t[static_cast<unsigned char>(c)] = 1;
    return t;
}
constexpr std::array<unsigned char, 256> kValid = makeValidTable();

} // namespace

bool isAcceptedSentence(std::string_view line) {
    const std::size_t firstStar = line.find('*');
    if (firstStar == std::string_view::npos)
        return false; // no "*": no checksum
    // One pass up to the first "*": every character is tested (without an early exit, so
    // the loop has no branches) and, from the second on, XORed into the checksum.
    unsigned valid = kValid[static_cast<unsigned char>(line[0])];
    unsigned checksum = 0;
    for (std::size_t i = 1; i < firstStar; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        valid &= kValid[c];
        checksum ^= c;
    }
    // From the first "*" on the characters are only tested.
    for (std::size_t i = firstStar; i < line.size(); ++i)
        valid &= kValid[static_cast<unsigned char>(line[i])];
    if (valid == 0)
        return false;
    // The two characters after the last "*" are the checksum text.
    const std::string_view checksumText = line.substr(line.rfind('*') + 1, 2);

    static constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    return checksumText.size() == 2 && checksumText[0] == kHexDigits[(checksum >> 4) & 0xF] &&
           checksumText[1] == kHexDigits[checksum & 0xF];
}

} // namespace rovan
