/*
 * Builds and reads place lines of the form key "=" name "###" course. A lookup compares only the
 * text before a line's first "=", ignoring letter case, and takes the first match, so later
 * duplicates stay hidden.
 */
#include "places/place_entry.h"

namespace rovan {

namespace {
const QLatin1StringView kKeySeparator("=");
const QLatin1StringView kNameEnd("###");
} // namespace

QString placeEntry(const QString& key, const QString& name, const QString& courseText) {
    return key + kKeySeparator + name + kNameEnd + courseText;
}

std::optional<qsizetype> findPlace(const QStringList& lines, QStringView key) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(kKeySeparator);
        if (eq >= 0 && QStringView(lines[i]).first(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

QString placeValue(const QStringList& lines, QStringView key) {
    const std::optional<qsizetype> i = findPlace(lines, key);
    if (!i)
        return {};
    const QString& line = lines[*i];
    // The value starts after the first "=", so any later "=" belongs to the name.
    return line.mid(line.indexOf(kKeySeparator) + 1);
}

QString placeName(QStringView value) {
    const qsizetype end = value.indexOf(kNameEnd);
    // For example, "Garage Müller###90" gives "Garage Müller".
    return end < 0 ? QString() : value.first(end).toString();
}

} // namespace rovan
