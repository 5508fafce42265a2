/*
 * Answers each fix's place lookup through a PlaceIndex, which maps case-folded keys to the index
 * of their first line. The index is rebuilt only when the list passed in holds other lines than
 * the one it last indexed. savedPlaceEntry turns a typed name into one line for the places list.
 */
#include "places/place_lookup.h"

#include "places/place_entry.h"

namespace rovan {

namespace {
const QLatin1Char kKeySeparator('=');
} // namespace

std::optional<qsizetype> PlaceIndex::find(const QStringList& lines, QStringView key) {
    follow(lines);
    const auto it = first_.constFind(key.toString().toCaseFolded());
    if (it == first_.constEnd())
        return std::nullopt;
    return it.value();
}

void PlaceIndex::follow(const QStringList& lines) {
    // Qt's lists detach on write, so the same data pointer and size mean the caller's list is
    // still the indexed copy, and no line needs comparing.
    if (lines.size() == builtFrom_.size() && lines.constBegin() == builtFrom_.constBegin())
        return;
    // Equal lines in other storage, such as a file read again, keep the index; only the kept copy
    // is replaced below.
    if (lines != builtFrom_) {
        first_.clear();
        first_.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype eq = lines[i].indexOf(kKeySeparator);
            if (eq < 0)
                continue;
            const QString key = lines[i].first(eq).toCaseFolded();
            if (!first_.contains(key)) // a later line with the same key is never found
                first_.insert(key, i);
        }
    }
    // Shares the caller's data, so that the next change of the list shows as other data.
    builtFrom_ = lines;
}

PlaceLookup PlaceRecognizer::recognize(const QStringList& lines, QStringView key) {
    if (lines.isEmpty() || key == kNoPositionKey)
        return {};
    const std::optional<qsizetype> index = index_.find(lines, key);
    if (!index)
        return {PlaceOutcome::NotStored, {}, {}};
    const QString& line = lines[*index];
    // Every indexed line has an "=", so the value starts just after its first one.
    const QStringView value = QStringView(line).sliced(line.indexOf(kKeySeparator) + 1);
    return {PlaceOutcome::Recognised, key.toString(), placeName(value)};
}

std::optional<QString> savedPlaceEntry(const QString& key, const std::optional<QString>& name,
                                       const QString& courseText) {
    if (!name || name->isEmpty())
        return std::nullopt;
    QString oneLine = *name;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return placeEntry(key, oneLine, courseText);
}

} // namespace rovan
