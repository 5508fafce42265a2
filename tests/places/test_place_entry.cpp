/*
 * Tests how place lines of the form "key=name###course" are built and searched. placeEntry joins
 * the three parts. findPlace returns the index of the first line whose text before the first '='
 * matches the key, ignoring letter case. placeValue gives the text after that '='. placeName cuts
 * that value at "###" and gives an empty name when there is none.
 */
#include "places/place_entry.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace rovan;

namespace {
// The list holds a note without '=', a blank line, two entries with the same key, an entry without
// "###", and a key in lower case whose name holds a second '='.
const QStringList kPlaces = {
    QStringLiteral("Notiz ohne Gleichheitszeichen"),
    QString(),
    QStringLiteral("4812-1137=Garage###90"),
    QStringLiteral("4790-1200=Hütte ohne Kurs"),
    QStringLiteral("4812-1137=Zweiter Eintrag###91"),
    QStringLiteral("ab-cd=Buchstaben=im Namen###1"),
};
} // namespace

TEST(PlaceEntry, MadeAsKeyNameCourse) {
    // The course is passed through unchanged, decimal comma included.
    EXPECT_EQ(
        placeEntry(QStringLiteral("4812-1137"), QStringLiteral("Zuhause"), QStringLiteral("12,5")),
        QStringLiteral("4812-1137=Zuhause###12,5"));
}

TEST(PlaceEntry, Lookup) {
    struct Row {
        const char* key;
        // nullopt when no line matches; placeValue then gives an empty string, and so does
        // placeName.
        std::optional<qsizetype> index;
        const char* value;
        const char* name;
    };
    // The key is split at the first '=' only, so "=im Namen" stays part of the name.
    const Row rows[] = {
        {"4812-1137", 2, "Garage###90", "Garage"},                      // the first of two
        {"4790-1200", 3, "Hütte ohne Kurs", ""},                        // no "###": empty name
        {"AB-CD", 5, "Buchstaben=im Namen###1", "Buchstaben=im Namen"}, // case ignored
        {"Notiz ohne Gleichheitszeichen", std::nullopt, "", ""},        // no "=": never matches
        {"", std::nullopt, "", ""}, // the blank line is not an entry with key ""
        {"4812", std::nullopt, "", ""},
    };
    for (const Row& r : rows) {
        const QString key = QString::fromUtf8(r.key);
        SCOPED_TRACE(r.key);
        EXPECT_EQ(findPlace(kPlaces, key), r.index);
        EXPECT_EQ(placeValue(kPlaces, key), QString::fromUtf8(r.value));
        EXPECT_EQ(placeName(placeValue(kPlaces, key)), QString::fromUtf8(r.name));
    }
}
