#pragma once

#include <cstddef>
#include <string_view>

namespace rovan {

// Characters `first` to `first + count - 1` (1-based) of `field`, as far as they exist; the
// empty text when the field is shorter than `first`. "4730.2500", 3, 2 -> "30".
inline std::string_view fieldPiece(std::string_view field, std::size_t first, std::size_t count) {
    if (first == 0 || first > field.size()) {
        return {};
    }
    return field.substr(first - 1, count);
}

} // namespace rovan
