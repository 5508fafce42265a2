#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace rovan {

// One line of the places list: key "=" name "###" course, for example
//   4812-1137=Garage Müller###90
// The key is the position key of the spot (text before the first "="), the name is what
// the driver typed, the course is stored for the record and never read back.

// The line that stores `name` at `key`; `courseText` is the course already formatted.
QString placeEntry(const QString& key, const QString& name, const QString& courseText);

// Index of the first line whose key equals `key`, ignoring letter case. Lines without
// "=" never match.
std::optional<qsizetype> findPlace(const QStringList& lines, QStringView key);

// Text after the first "=" of the first line with `key`; empty when there is none.
QString placeValue(const QStringList& lines, QStringView key);

// The name shown for a value: the text before its first "###", empty without "###".
QString placeName(QStringView value);

} // namespace rovan
