#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace rovan {

// The key of a fix without a position. It can be stored like any other key but is never
// looked up.
inline constexpr QLatin1StringView kNoPositionKey("0-0");

// What one RMC fix does to the current-position dialog.
enum class PlaceOutcome {
    Untouched,  // empty places list or no position: the dialog stays exactly as it is
    NotStored,  // the spot is no stored place: the dialog's "Schließen" becomes usable
    Recognised, // a stored place: "Schließen" off, dialog shown (again) with the name
};

struct PlaceLookup {
    PlaceOutcome outcome = PlaceOutcome::Untouched;
    QString key;  // Recognised: the key that matched, to become matchedPlaceKey
    QString name; // Recognised: the entry's value up to its first "###", empty without one

    bool operator==(const PlaceLookup&) const = default;
};

// The first line of each key, letter case folded, so that a fix costs one hash lookup
// instead of a case-insensitive compare with every stored line. Gives the same answer as
// findPlace() for every list and key.
//
// The index follows the list by itself: it keeps a shared copy of the lines it was built
// from. Any change of the caller's list detaches the list from that copy, so "same data,
// same size" proves that nothing changed; otherwise the lines are compared and, when they
// differ, the index is built again.
class PlaceIndex {
public:
    std::optional<qsizetype> find(const QStringList& lines, QStringView key);

private:
    void follow(const QStringList& lines);

    QStringList builtFrom_;
    QHash<QString, qsizetype> first_;
};

// The place lookup run on every RMC fix, without any window: the headless decoder and the
// current-position dialog share it.
//   - An empty list or the key "0-0": Untouched.
//   - The key not found: NotStored.
//   - Found (first line whose key equals `key`, letter case ignored; lines without "="
//     never match): Recognised with the key and the name.
class PlaceRecognizer {
public:
    PlaceLookup recognize(const QStringList& lines, QStringView key);

private:
    PlaceIndex index_;
};

// The line that saving the current position appends: key "=" name "###" course, or nothing
// when no name was typed (keyboard cancelled, or closed with an empty text).
//
// The places file holds one entry per line, so a carriage return or line feed in the name
// (a pasted text) is written as a space: kept, it would split the entry and the file would
// mean something else at the next start. A name with characters outside Windows-1252 is
// kept as typed: the file layer then writes the file in UTF-8.
std::optional<QString> savedPlaceEntry(const QString& key, const std::optional<QString>& name,
                                       const QString& courseText);

} // namespace rovan
