#include "media/playlist_resume.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace rovan {

std::optional<std::int64_t> parseResumePosition(const QString& text) {
    // Far beyond any track, and still a whole number that a double holds exactly.
    constexpr double kLargest = 9.0e15;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator); // "1,5" is no number, not 15
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    // nearbyint rounds in the default mode: to the nearest, ties to the even one.
    return static_cast<std::int64_t>(std::nearbyint(std::min(value, kLargest)));
}

} // namespace rovan
