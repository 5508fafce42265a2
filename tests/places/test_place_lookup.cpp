// The place lookup of every fix (what it tells the current-position dialog), its index
// against the plain search, and the line that saving the current position appends.
#include "files/line_list.h"
#include "places/place_entry.h"
#include "places/place_lookup.h"
#include "qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {

// Lets gtest print a PlaceLookup on failure. The name is picked by the outcome's integer value, so
// this array must follow the enum's order.
inline void PrintTo(const PlaceLookup& r, std::ostream* os) {
    const char* outcomes[] = {"Untouched", "NotStored", "Recognised"};
    *os << outcomes[static_cast<int>(r.outcome)] << " key=\"" << r.key.toStdString() << "\" name=\""
        << r.name.toStdString() << '"';
}

namespace {

// The key is expected back as it was asked for, not as it is stored: "AB-CD" is returned for the
// stored "ab-cd".
PlaceLookup recognised(const char* key, const char* name) {
    return {PlaceOutcome::Recognised, QString::fromUtf8(key), QString::fromUtf8(name)};
}
// The value-initialised result is the one expected when nothing was looked up: an empty list, or
// the key "0-0".
const PlaceLookup kUntouched{};
const PlaceLookup kNotStored{PlaceOutcome::NotStored, {}, {}};

QStringList list(std::initializer_list<const char*> lines) {
    QStringList result;
    for (const char* line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

// Untouched means no lookup took place: the list is empty or the key is "0-0", even when "0-0" is
// stored. NotStored means a non-empty list had no entry for the key. A list holding only a blank
// line counts as non-empty, and a line without '=' never matches, even when its whole text equals
// the key.
TEST(PlaceLookup, OneFix) {
    const QStringList stored = list({
        "Notiz 475025-110917 ohne Gleichheitszeichen",
        "",
        "475025-110917=Garage Müller###90",
        "480700-115500=Hütte###7",
        "490000-120000=Von Hand, ohne Kurs",
        "475025-110917=Zweiter Eintrag###91",
        "0-0=Ohne Fix gespeichert###0",
        "ab-cd=Tom=Jerry###1",
        "=Leerer Schlüssel###5",
    });
    struct Row {
        const char* legend;
        QStringList lines;
        const char* key;
        PlaceLookup expected;
    };
    const std::vector<Row> rows = {
        {"empty list", {}, "475025-110917", kUntouched},
        {"no position, even when stored", stored, "0-0", kUntouched},
        {"found", stored, "480700-115500", recognised("480700-115500", "Hütte")},
        {"first of two", stored, "475025-110917", recognised("475025-110917", "Garage Müller")},
        {"no ###: empty name", stored, "490000-120000", recognised("490000-120000", "")},
        {"letter case ignored", stored, "AB-CD", recognised("AB-CD", "Tom=Jerry")},
        {"not found", stored, "475026-110917", kNotStored},
        {"part of a key", stored, "475025", kNotStored},
        {"only blank lines", {""}, "475025-110917", kNotStored},
        {"text of a line without =", list({"475025-110917"}), "475025-110917", kNotStored},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // A fresh recognizer per row, so no state kept from an earlier row can affect the result.
        PlaceRecognizer recognizer;
        EXPECT_EQ(recognizer.recognize(r.lines, QString::fromUtf8(r.key)), r.expected);
    }
}

// The index must answer exactly as the plain search, whatever the letters.
TEST(PlaceLookup, IndexAgreesWithThePlainSearch) {
    // Pairs that differ only in letter case, or in how full case folding treats them (ß against
    // SS, final sigma, dotted and dotless i, the fi ligature, a character outside the BMP), plus
    // an empty key, a doubled '=' and lines that are no entries.
    const QStringList stored = list({
        "ab-cd=1", "AB-CD=2", "Straße=3", "STRASSE=4",    "ẞ=5",
        "ß=6",     "ς=7",     "Σ-σ=8",    "Äö-Ü=9",       "äÖ-ü=10",
        "i=11",    "İ=12",    "ı=13",     "ﬁ=14",         "𐐀=15" /* surrogate pair, folds to 𐐨 */,
        "=16",     "x==17",   "",         "kein Eintrag",
    });
    const std::vector<const char*> keys = {
        "ab-cd", "Ab-Cd", "straße", "strasse", "ẞ", "ß", "σ", "ς-Σ", "ÄÖ-ü",
        "I",     "i̇",     "ı",      "fi",      "𐐨", "",  "x", "x=",  "kein Eintrag"};
    // One index for every key: after the first call it may answer from what it kept, and it must
    // still equal findPlace, nullopt included.
    PlaceIndex index;
    for (const char* key : keys) {
        const QString k = QString::fromUtf8(key);
        EXPECT_EQ(index.find(stored, k), findPlace(stored, k)) << key;
    }
}

// The list changes behind the recognizer's back (append, delete, replace, reload): every
// fix still sees the list as it is now.
TEST(PlaceLookup, FollowsEveryChangeOfTheList) {
    QTemporaryDir dir;
    LineList places(dir.filePath(QStringLiteral("orte.rvn")));
    PlaceRecognizer recognizer;
    const QString a = QStringLiteral("475025-110917");
    const QString b = QStringLiteral("480700-115500");
    // The lines are read anew at every fix, so the recognizer only ever sees the list through this
    // argument.
    auto fix = [&](const QString& key) { return recognizer.recognize(places.lines(), key); };

    EXPECT_EQ(fix(a), kUntouched);
    ASSERT_TRUE(places.append(QStringLiteral("475025-110917=Erster###0")).ok);
    EXPECT_EQ(fix(a), recognised("475025-110917", "Erster"));
    EXPECT_EQ(fix(b), kNotStored);

    ASSERT_TRUE(places.append(QStringLiteral("475025-110917=Zweiter###0")).ok);
    // After this removal the list has one line again, as before, but with different text.
    ASSERT_TRUE(places.removeAt(0).ok);
    EXPECT_EQ(fix(a), recognised("475025-110917", "Zweiter"));

    // Same length, other key: a delete and an append between two fixes.
    ASSERT_TRUE(places.append(QStringLiteral("480700-115500=Dritter###0")).ok);
    ASSERT_TRUE(places.removeAt(0).ok);
    EXPECT_EQ(fix(a), kNotStored);
    EXPECT_EQ(fix(b), recognised("480700-115500", "Dritter"));

    ASSERT_TRUE(places.setLines({QStringLiteral("475025-110917=Neu###0")}).ok);
    EXPECT_EQ(fix(a), recognised("475025-110917", "Neu"));
    EXPECT_EQ(fix(b), kNotStored);

    // The file is rewritten behind the LineList's back; load() is what brings the change into
    // places.lines().
    QFile file(places.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("480700-115500=Von Hand###0\r\n");
    file.close();
    ASSERT_TRUE(places.load().ok);
    EXPECT_EQ(fix(a), kNotStored);
    EXPECT_EQ(fix(b), recognised("480700-115500", "Von Hand"));

    // Emptying the list takes the lookup back to Untouched, not NotStored.
    ASSERT_TRUE(places.setLines({}).ok);
    EXPECT_EQ(fix(b), kUntouched);
}

// A caller's own list, edited in place between fixes.
TEST(PlaceLookup, FollowsALineEditedInPlace) {
    // Editing in place changes neither the count nor the list object, so only the text can show
    // the change.
    QStringList lines = list({"475025-110917=Alt###0", "480700-115500=B###0"});
    PlaceRecognizer recognizer;
    EXPECT_EQ(recognizer.recognize(lines, QStringLiteral("475025-110917")).name,
              QStringLiteral("Alt"));
    lines[0] = QStringLiteral("475025-110917=Neu###0");
    EXPECT_EQ(recognizer.recognize(lines, QStringLiteral("475025-110917")).name,
              QStringLiteral("Neu"));
    lines[1] = QStringLiteral("475025-110918=B###0");
    // The old key no longer appears anywhere in the list, only the edited one.
    EXPECT_EQ(recognizer.recognize(lines, QStringLiteral("480700-115500")), kNotStored);
    EXPECT_EQ(recognizer.recognize(lines, QStringLiteral("475025-110918")).name,
              QStringLiteral("B"));
}

// savedPlaceEntry returns nullopt when the dialog was cancelled or the text is empty. Otherwise
// each CR and each LF becomes one space, so CRLF gives two spaces and a lone "\n" gives " ", which
// is still saved. '=' and "###" in the name are kept as typed.
TEST(SavedPlaceEntry, LineForTheTypedName) {
    struct Row {
        const char* legend;
        std::optional<QString> name;
        const char* course;
        std::optional<QString> expected;
    };
    const std::vector<Row> rows = {
        {"typed name", QStringLiteral("T"), "90", QStringLiteral("K=T###90")},
        {"course as given", QStringLiteral("Zuhause"), "12,5", QStringLiteral("K=Zuhause###12,5")},
        {"cancelled", std::nullopt, "90", std::nullopt},
        {"empty text", QString(), "90", std::nullopt},
        {"pasted line breaks", QStringLiteral("Zeile 1\r\nZeile 2\rZeile 3\n"), "0",
         QStringLiteral("K=Zeile 1  Zeile 2 Zeile 3 ###0")},
        {"only a line break", QStringLiteral("\n"), "0", QStringLiteral("K= ###0")},
        {"separators in the name", QStringLiteral("a=b###c"), "1", QStringLiteral("K=a=b###c###1")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(savedPlaceEntry(QStringLiteral("K"), r.name, QString::fromUtf8(r.course)),
                  r.expected);
    }
}

// Saved, written and read back at the next start: still one entry, found at its key.
TEST(SavedPlaceEntry, StaysOneEntryInTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orte.rvn"));
    LineList places(path);
    const std::optional<QString> entry = savedPlaceEntry(
        QStringLiteral("475025-110917"), QStringLiteral("Garage\r\nMüller"), QStringLiteral("90"));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(places.append(*entry).ok);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One CRLF-ended line, with ü written as the single Windows-1252 byte 0xFC, because the whole
    // text fits that code page.
    EXPECT_EQ(file.readAll(), QByteArray("475025-110917=Garage  M\xFCller###90\r\n"));

    LineList reloaded(path);
    ASSERT_TRUE(reloaded.load().ok);
    // A single line after reload shows that the pasted line break did not split the entry.
    ASSERT_EQ(reloaded.count(), 1);
    PlaceRecognizer recognizer;
    EXPECT_EQ(recognizer.recognize(reloaded.lines(), QStringLiteral("475025-110917")),
              recognised("475025-110917", "Garage  Müller"));
}

} // namespace
} // namespace rovan
