#include "nmea/sentence_type.h"

#include <algorithm>
#include <array>

namespace rovan {

namespace {

constexpr std::array<std::string_view, 6> kTalkers = {"GP", "GN", "GL", "GA", "GB", "BD"};

struct SentenceName {
    std::string_view name;
    SentenceType type;
};

constexpr std::array<SentenceName, 2> kDecodedSentences = {{
    {"GGA", SentenceType::Gga},
    {"RMC", SentenceType::Rmc},
}};

} // namespace

SentenceType sentenceType(std::string_view line) {
    if (line.size() < 6 || line[0] != '$') {
        return SentenceType::Other;
    }
    const std::string_view talker = line.substr(1, 2);
    if (std::find(kTalkers.begin(), kTalkers.end(), talker) == kTalkers.end()) {
        return SentenceType::Other;
    }
    const std::string_view name = line.substr(3, 3);
    for (const SentenceName& known : kDecodedSentences) {
        if (known.name == name) {
            return known.type;
        }
    }
    return SentenceType::Other;
}

} // namespace rovan
