/*
 * Formats numbers with std::to_chars into a stack buffer, which never consults the locale, then
 * replaces each '.' with the caller's separator, which may be several UTF-8 bytes.
 */
#include "ui/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace rovan {

namespace {

// Digits, sign, point and exponent of any double in %.15g or %.1f form.
constexpr std::size_t kMaxChars = 400;

// These texts hold at most one '.', so the reservation covers the result; exponent texts such as
// "1e-05" pass unchanged.
std::string withSeparator(std::string_view text, std::string_view decimalSeparator) {
    std::string out;
    out.reserve(text.size() + decimalSeparator.size());
    for (const char c : text) {
        if (c == '.') {
            out += decimalSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

bool readsAsZero(std::string_view text) {
    return text.find_first_not_of("-0.") == std::string_view::npos;
}

} // namespace

std::string formatGeneral(double value, std::string_view decimalSeparator) {
    // This also catches -0.0, which compares equal to 0.0.
    if (value == 0.0) {
        return "0";
    }
    std::array<char, kMaxChars> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    return withSeparator(std::string_view(buffer.data(), result.ptr), decimalSeparator);
}

std::string formatFixed1(double value, std::string_view decimalSeparator) {
    std::array<char, kMaxChars> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 1);
    std::string_view text(buffer.data(), result.ptr);
    // Rounding can leave a sign on a zero text: -0.04 gives "-0.0", which becomes "0.0".
    if (text.starts_with('-') && readsAsZero(text)) {
        text.remove_prefix(1);
    }
    return withSeparator(text, decimalSeparator);
}

std::string formatInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string formatHoursMinutes(std::int64_t ms) {
    // Integer division cuts the seconds: 5'400'000 ms gives 90 minutes, printed as "1:30".
    const std::int64_t minutes = std::max<std::int64_t>(ms, 0) / 60'000;
    const std::int64_t m = minutes % 60;
    return std::to_string(minutes / 60) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

std::string formatWholeKmh(double kmh) {
    // std::llround rounds halves away from zero, so -49.5 gives "-50".
    return std::to_string(std::llround(kmh));
}

} // namespace rovan
