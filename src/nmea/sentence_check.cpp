#include "nmea/sentence_check.h"

#include <array>
#include <cstddef>

namespace rovan {

namespace {

bool isValidCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '$' || c == '*' || c == ',' ||
           c == '.' || c == '-';
}

} // namespace

bool isAcceptedSentence(std::string_view line) {
    unsigned checksum = 0;
    bool starSeen = false;
    std::string_view checksumText;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!isValidCharacter(c)) {
            return false;
        }
        if (c == '*') {
            checksumText = line.substr(i + 1, 2); // each "*" replaces the text taken before
            starSeen = true;
        } else if (!starSeen && i >= 1) {
            checksum ^= static_cast<unsigned char>(c);
        }
    }

    static constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    return checksumText.size() == 2 && checksumText[0] == kHexDigits[(checksum >> 4) & 0xF] &&
           checksumText[1] == kHexDigits[checksum & 0xF];
}

} // namespace rovan
