#include "ui/keyboard_model.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

// Readable failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
using rovan::KeyboardModel;

namespace {

// A script of keypad actions: "2" taps key 2, "10".."12" tap those keys, "T" is the commit
// timer falling due, "<" is backspace, "D" drops the pending character (the dialog closing).
using Script = std::vector<std::string>;

void run(KeyboardModel& model, const Script& script) {
    for (const std::string& step : script) {
        if (step == "T") {
            model.commit();
        } else if (step == "<") {
            model.backspace();
        } else if (step == "D") {
            model.dropPending();
        } else {
            model.tap(std::stoi(step));
        }
    }
}

std::string describe(const Script& script) {
    std::string out;
    for (const std::string& step : script) {
        out += step + ' ';
    }
    return out;
}

struct TypingCase {
    Script script;
    QString text;    // text after the script
    QString pending; // character still pending
};

TEST(KeyboardModel, TypingSequences) {
    const std::vector<TypingCase> cases{
        // Multi-tap: each tap steps on, the commit adds the character reached.
        {{"2", "T"}, u"a"_s, u""_s},
        {{"2", "2", "2", "T"}, u"c"_s, u""_s},
        {{"2", "2", "2", "2", "T"}, u"A"_s, u""_s},
        {{"2", "2", "2", "2", "2", "2", "2", "T"}, u"2"_s, u""_s},
        // Seven characters on key 2: the eighth tap wraps round to the first.
        {{"2", "2", "2", "2", "2", "2", "2", "2", "T"}, u"a"_s, u""_s},
        {{"7", "7", "7", "7", "T"}, u"s"_s, u""_s},
        {{"9", "9", "9", "9", "9", "9", "9", "9", "9", "T"}, u"9"_s, u""_s},
        // Key 1 carries only "1".
        {{"1", "1", "1", "T"}, u"1"_s, u""_s},
        // Nothing is added before the timer falls due.
        {{"2", "2"}, u""_s, u"b"_s},
        // A tap on another key commits the pending character first, as the timer would,
        // and every key starts from its first character again.
        {{"2", "3", "T"}, u"ad"_s, u""_s},
        {{"2", "3"}, u"a"_s, u"d"_s},
        {{"2", "3", "2", "T"}, u"ada"_s, u""_s},
        // "Haus" typed at normal speed, the timer falling due only at the end.
        {{"4", "4", "4", "4", "4", "2", "8", "8", "7", "7", "7", "7", "T"}, u"Haus"_s, u""_s},
        // The same key still cycles.
        {{"2", "2", "3", "3", "3"}, u"b"_s, u"f"_s},
        // After a commit every key starts from its first character again.
        {{"2", "2", "T", "2", "T", "3", "3", "T"}, u"bae"_s, u""_s},
        {{"4", "4", "4", "T", "4", "4", "T", "4", "4", "4", "T", "5", "5", "5", "T"},
         u"ihil"_s,
         u""_s},
        // A timer with nothing pending adds nothing.
        {{"T", "2", "T", "T"}, u"a"_s, u""_s},
        // "_" stands for a space; the other punctuation goes in as it is.
        {{"11", "11", "11", "11", "11", "T"}, u" "_s, u""_s},
        {{"11", "T", "11", "11", "T", "11", "11", "11", "T", "11", "11", "11", "11", "T"},
         u"!?()"_s,
         u""_s},
        {{"8", "T", "11", "11", "11", "11", "11", "T", "3", "T"}, u"t d"_s, u""_s},
        // Key 10: symbols, "§" and the digit zero.
        {{"10", "10", "10", "10", "10", "T"}, u"§"_s, u""_s},
        {{"10", "10", "10", "10", "T"}, u"\""_s, u""_s},
        {{"10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "T"}, u"0"_s, u""_s},
        // Umlauts and sharp s, one character each.
        {{"12", "T", "12", "12", "T", "12", "12", "12", "T"}, u"äöü"_s, u""_s},
        {{"12", "12", "12", "12", "T", "12", "12", "12", "12", "12", "12", "12", "T"},
         u"Äß"_s,
         u""_s},
        // Backspace takes the last committed character and leaves the pending one alone.
        {{"2", "T", "3", "<"}, u""_s, u"d"_s},
        {{"2", "T", "3", "<", "T"}, u"d"_s, u""_s},
        {{"<", "<"}, u""_s, u""_s},
        {{"2", "T", "3", "T", "<", "4", "T"}, u"ag"_s, u""_s},
        {{"12", "12", "12", "12", "12", "12", "12", "T", "<"}, u""_s, u""_s},
        // A dropped character is never added, not even by a late timer.
        {{"2", "T", "3", "D", "T"}, u"a"_s, u""_s},
    };
    for (const TypingCase& c : cases) {
        KeyboardModel model;
        run(model, c.script);
        EXPECT_EQ(model.text(), c.text) << describe(c.script);
        EXPECT_EQ(model.pending(), c.pending) << describe(c.script);
    }
}

TEST(KeyboardModel, PreviewShowsTheKeyAroundThePendingCharacter) {
    struct Case {
        Script script;
        QString before, pending, after;
    };
    const std::vector<Case> cases{
        {{"2", "2", "2", "2", "2"}, u"abcA"_s, u"B"_s, u"C2"_s},
        {{"2"}, u""_s, u"a"_s, u"bcABC2"_s},
        {{"2", "2", "2", "2", "2", "2", "2"}, u"abcABC"_s, u"2"_s, u""_s},
        {{"1"}, u""_s, u"1"_s, u""_s},
        {{"10", "10", "10", "10", "10"}, u"+-=\""_s, u"§"_s, u"$%&/0"_s},
        {{"12", "12", "12", "12", "12", "12"}, u"äöüÄÖ"_s, u"Ü"_s, u"ß"_s},
        {{"11", "11", "11", "11", "11"}, u"!?()"_s, u"_"_s, u""_s},
        // Nothing pending: an empty preview line.
        {{"2", "T"}, u""_s, u""_s, u""_s},
        {{"2", "D"}, u""_s, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        KeyboardModel model;
        run(model, c.script);
        EXPECT_EQ(model.beforePending(), c.before) << describe(c.script);
        EXPECT_EQ(model.pending(), c.pending) << describe(c.script);
        EXPECT_EQ(model.afterPending(), c.after) << describe(c.script);
    }
}

// The counters outlive one entry: a closed dialog keeps them, only a commit resets them.
TEST(KeyboardModel, TapCountersSurviveANewEntryButNotACommit) {
    KeyboardModel model;
    run(model, {"2", "T", "2", "2"}); // "b" pending
    EXPECT_EQ(model.tapCount(2), 2);
    model.dropPending(); // "OK" with "b" still pending
    EXPECT_EQ(model.text(), u"a"_s);
    model.startEntry();
    EXPECT_EQ(model.text(), u""_s);
    EXPECT_FALSE(model.hasPending());
    EXPECT_EQ(model.tapCount(2), 2);
    model.tap(2);
    EXPECT_EQ(model.pending(), u"c"_s);
    run(model, {"3", "T"});
    for (int key = 1; key <= KeyboardModel::keyCount; ++key) {
        EXPECT_EQ(model.tapCount(key), 0) << key;
    }
}

TEST(KeyboardModel, KeysOutsideTheKeypadAreIgnored) {
    KeyboardModel model;
    for (const int key : {0, -1, 13, 255, 256}) {
        model.tap(key);
        EXPECT_FALSE(model.hasPending()) << key;
        EXPECT_EQ(model.tapCount(key), 0) << key;
        EXPECT_TRUE(KeyboardModel::keyChars(key).isEmpty()) << key;
        EXPECT_EQ(KeyboardModel::keyOfButton(key), 0) << key;
    }
    model.commit();
    EXPECT_EQ(model.text(), u""_s);
}

// Text typed on the physical keyboard takes part like committed text.
TEST(KeyboardModel, BackspaceWorksOnTextFromThePhysicalKeyboard) {
    KeyboardModel model;
    model.setText(u"Haus"_s);
    run(model, {"<", "2", "T"});
    EXPECT_EQ(model.text(), u"Haua"_s);
    // A character outside the basic plane goes as a whole, never half of it.
    model.setText(u"Ort \U0001F697"_s);
    model.backspace();
    EXPECT_EQ(model.text(), u"Ort "_s);
}

TEST(KeyboardModel, KeyTableAndButtonCaptions) {
    struct Case {
        int button;
        QString chars;   // characters of the key it taps
        QString caption; // caption of that button
    };
    const std::vector<Case> cases{
        {1, u"1"_s, u"1"_s},
        {2, u"abcABC2"_s, u"2\nabc"_s},
        {3, u"defDEF3"_s, u"3\ndef"_s},
        {4, u"ghiGHI4"_s, u"4\nghi"_s},
        {5, u"jklJKL5"_s, u"5\njkl"_s},
        {6, u"mnoMNO6"_s, u"6\nmno"_s},
        {7, u"pqrsPQRS7"_s, u"7\npqrs"_s},
        {8, u"tuvTUV8"_s, u"8\ntuv"_s},
        {9, u"wxyzWXYZ9"_s, u"9\nwxyz"_s},
        // The fourth row: punctuation and space, zero with symbols, umlauts.
        {10, u"!?()_"_s, u"_\n!?("_s},
        {11, u"+-=\"§$%&/0"_s, u"0\n+-="_s},
        {12, u"äöüÄÖÜß"_s, u"ß\näöü"_s},
    };
    for (const Case& c : cases) {
        const int key = KeyboardModel::keyOfButton(c.button);
        EXPECT_EQ(KeyboardModel::keyChars(key).toString(), c.chars) << c.button;
        EXPECT_EQ(KeyboardModel::buttonCaption(key), c.caption) << c.button;
    }
    // Every keypad character is Latin-1, so the places file can hold it.
    for (int key = 1; key <= KeyboardModel::keyCount; ++key) {
        for (const QChar c : KeyboardModel::keyChars(key)) {
            EXPECT_LE(c.unicode(), 0xFF) << key;
        }
    }
}

} // namespace
