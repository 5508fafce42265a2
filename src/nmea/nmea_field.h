#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace rovan {

// The field with the 1-based `index` of a comma-separated sentence, as a view into `line`.
// Field 1 is the sentence type itself ("$GPRMC"), field 2 the first data field. An index of
// 0 or less, or one past the last field, gives the empty text. The "*" and the checksum
// digits are not split off: they stay part of the last field.
//
//   $GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19
//   1      2      3 4         5 6          7 8    9    10     1112
std::string_view GetNmeaField(int index, std::string_view line);

// Fields 1 to N of a sentence, cut in one pass: fields[i] is GetNmeaField(i, line) for every
// i from 1 to N; fields[0] stays empty. For decoders that read several fields of a line.
template <std::size_t N> std::array<std::string_view, N + 1> GetNmeaFields(std::string_view line) {
    std::array<std::string_view, N + 1> fields{};
    std::size_t start = 0;
    for (std::size_t i = 1; i <= N; ++i) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields[i] = line.substr(start);
            break;
        }
        fields[i] = line.substr(start, comma - start);
        start = comma + 1;
    }
    return fields;
}

} // namespace rovan
