/*
 * Sorts a checked line into GGA, RMC or Other from its first six characters, using a talker test
 * and a two-entry name table.
 */
#include "nmea/sentence_type.h"

#include <array>

namespace rovan {

namespace {

// Two upper-case letters; "P" starts a maker's own sentence ("$PGRMC" is Garmin's, not RMC).
bool isTalker(std::string_view talker) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The caller has already made sure the line has six characters, so both talker characters
    // exist.
    return upper(talker[0]) && upper(talker[1]) && talker[0] != 'P';
}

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
    // This length check also keeps the substrings taken below within the line.
    if (line.size() < 6 || line[0] != '$') {
        return SentenceType::Other;
    }
    if (!isTalker(line.substr(1, 2))) {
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
