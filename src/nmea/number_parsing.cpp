#include "nmea/number_parsing.h"

#include <charconv>
#include <system_error>

namespace rovan {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::uint64_t> parseInteger(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = negative ? text.substr(1) : text;
    int digits = 0;
    int points = 0;
    int places = 0; // digits after the point
    bool nonZeroBeforePoint = false;
    std::uint64_t whole = 0; // all digits as one number while it is exact
    for (const char c : body) {
        if (isDigit(c)) {
            ++digits;
            places += points;
            whole = whole * 10 + static_cast<unsigned>(c - '0');
            if (points == 0 && c != '0') {
                nonZeroBeforePoint = true;
            }
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }

    // Up to 15 digits are an exact double, and so are the powers of ten up to 10^22: their
    // quotient is then correctly rounded, the same double as the general reading below gives.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits <= 15) {
        const double value = static_cast<double>(whole) / kPowersOfTen[places];
        return negative ? -value : value;
    }

    // The text now matches what std::from_chars reads in its fixed format, so the result is
    // the correctly rounded double whatever the locale.
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large fails; too small (0.000...0001 with hundreds of zeros) is zero.
        if (nonZeroBeforePoint) {
            return std::nullopt;
        }
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace rovan
