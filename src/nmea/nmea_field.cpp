#include "nmea/nmea_field.h"

namespace rovan {

std::string_view GetNmeaField(int index, std::string_view line) {
    if (index <= 0) {
        return {};
    }
    std::string_view rest = line;
    // Skip index - 1 fields; running out of commas means the field is past the end.
    for (int skipped = 1; skipped < index; ++skipped) {
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(comma + 1);
    }
    return rest.substr(0, rest.find(','));
}

} // namespace rovan
