#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace rovan {

// Multi-tap text entry of the on-screen keyboard, without any widget.
//
// Twelve keys each carry a few characters. Tapping a key steps through its characters; the
// one reached is pending (shown large in the preview line) until commit() adds it to the
// text. The dialog calls commit() from its timer, keyboardCommitDelayMs after the last tap;
// tests call it directly, so they need no real waits.
//
// The tap counters belong to the keyboard, not to one showing of it: the next tap on a key
// continues from where the last showing left it until a commit resets all counters. This
// object therefore lives as long as the keyboard dialog, which is created once at start-up
// and reused until the program ends. There is deliberately no global state.
class KeyboardModel {
public:
    static constexpr int keyCount = 12;

    // The characters of key 1 to 12 in the order the taps step through them; the last one
    // is the key's label character. Empty for any other index.
    static QStringView keyChars(int key);

    // Which key the keypad button 1 to 12 taps (0 for any other index): the fourth row
    // reads punctuation and space, zero with symbols, umlauts, so buttons 10 and 11 swap
    // keys 10 and 11.
    static int keyOfButton(int button);

    // Caption of a key's button: the label character, a line break, the first letters
    // ("2\nabc", "7\npqrs"); key 1 shows just "1".
    static QString buttonCaption(int key);

    // One tap on key 1 to 12: a character pending on another key is committed first (as
    // the timer would); then the key's counter advances (wrapping after the label
    // character) and its character becomes the pending one. Other indices are ignored.
    void tap(int key);

    // Adds the pending character to the text ("_" adds a space), resets every tap
    // counter and clears the preview. Does nothing when no character is pending.
    void commit();

    // Forgets the pending character without adding it; the tap counters keep their values.
    void dropPending();

    // Removes the last character of the text (an empty text stays empty); the pending
    // character is not touched.
    void backspace();

    // A new entry: empty text, nothing pending. The tap counters are kept.
    void startEntry();

    const QString& text() const { return text_; }
    // The text as edited by other means (the physical keyboard).
    void setText(const QString& text) { text_ = text; }

    bool hasPending() const { return pendingKey_ != 0; }
    // Preview line: the pending character and the characters of its key before and after
    // it. All empty while nothing is pending.
    QString pending() const;
    QString beforePending() const;
    QString afterPending() const;

    // 0 = not tapped since the last commit, else the 1-based position in the key's
    // characters reached by the last tap.
    int tapCount(int key) const;

private:
    QChar pendingChar() const; // only while a character is pending

    std::array<std::uint8_t, keyCount> tapCount_{};
    int pendingKey_ = 0; // 0 = nothing pending
    QString text_;
};

// A character is added to the text this long after the last tap.
inline constexpr int keyboardCommitDelayMs = 1500;

} // namespace rovan
