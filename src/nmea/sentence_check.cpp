#include "nmea/sentence_check.h"

#include <array>
#include <cstddef>

namespace rovan {

namespace {

// The characters a sentence may hold: "$", "*", ",", ".", "-", digits and upper-case letters.
// A table, because every received byte goes through this test.
constexpr std::array<bool, 256> makeValidTable() {
    std::array<bool, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = true;
    for (char c : {'$', '*', ',', '.', '-'})
        t[static_cast<unsigned char>(c)] = true;
    return t;
}
constexpr std::array<bool, 256> kValid = makeValidTable();

bool isValidCharacter(char c) { return kValid[static_cast<unsigned char>(c)]; }

} // namespace

bool isAcceptedSentence(std::string_view line) {
    // Up to the first "*": every character is tested and, from the second on, XORed.
    unsigned checksum = 0;
    std::size_t i = 0;
    for (; i < line.size() && line[i] != '*'; ++i) {
        const char c = line[i];
        if (!isValidCharacter(c))
            return false;
        if (i >= 1)
            checksum ^= static_cast<unsigned char>(c);
    }
    if (i == line.size())
        return false; // no "*": no checksum
    // From the first "*" on: only tested; the two characters after the last "*" count.
    std::size_t lastStar = i;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (!isValidCharacter(c))
            return false;
        if (c == '*')
            lastStar = i;
    }
    const std::string_view checksumText = line.substr(lastStar + 1, 2);

    static constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    return checksumText.size() == 2 && checksumText[0] == kHexDigits[(checksum >> 4) & 0xF] &&
           checksumText[1] == kHexDigits[checksum & 0xF];
}

} // namespace rovan
