#include "ui/keyboard_model.h"

namespace rovan {

namespace {

// Index 0 is key 1. Texts are Latin-1 characters, so each one survives the Windows-1252
// places file.
constexpr std::array<QStringView, KeyboardModel::keyCount> keyTable{
    u"1",         u"abcABC2", u"defDEF3",   u"ghiGHI4",     u"jklJKL5", u"mnoMNO6",
    u"pqrsPQRS7", u"tuvTUV8", u"wxyzWXYZ9", u"+-=\"§$%&/0", u"!?()_",   u"äöüÄÖÜß",
};

// Button n taps key buttonKeys[n - 1].
constexpr std::array<int, KeyboardModel::keyCount> buttonKeys{1, 2, 3, 4,  5,  6,
                                                              7, 8, 9, 11, 10, 12};

// Stands for a space on the keypad.
constexpr QChar spaceStandIn = u'_';

bool validKey(int key) {
    return key >= 1 && key <= KeyboardModel::keyCount;
}

} // namespace

QStringView KeyboardModel::keyChars(int key) {
    return validKey(key) ? keyTable[key - 1] : QStringView();
}

int KeyboardModel::keyOfButton(int button) {
    return validKey(button) ? buttonKeys[button - 1] : 0;
}

QString KeyboardModel::buttonCaption(int key) {
    const QStringView chars = keyChars(key);
    if (chars.size() <= 1) {
        return chars.toString();
    }
    const qsizetype firstLetters = (key == 7 || key == 9) ? 4 : 3;
    QString caption(chars.last());
    caption += u'\n';
    caption += chars.first(firstLetters);
    return caption;
}

void KeyboardModel::tap(int key) {
    if (!validKey(key)) {
        return;
    }
    // A tap on another key takes the pending character as the timer would have, so
    // typing at normal speed loses nothing.
    if (hasPending() && key != pendingKey_) {
        commit();
    }
    std::uint8_t& count = tapCount_[key - 1];
    count = count < keyChars(key).size() ? static_cast<std::uint8_t>(count + 1) : 1;
    pendingKey_ = key;
}

void KeyboardModel::commit() {
    if (!hasPending()) {
        return;
    }
    const QChar c = pendingChar();
    text_ += c == spaceStandIn ? QChar(u' ') : c;
    tapCount_.fill(0);
    pendingKey_ = 0;
}

void KeyboardModel::dropPending() {
    pendingKey_ = 0;
}

void KeyboardModel::backspace() {
    if (text_.isEmpty()) {
        return;
    }
    // A character outside the basic plane (typed on the physical keyboard) is two UTF-16
    // units; removing only one would leave half a character behind.
    const qsizetype n = text_.size();
    const bool pair = n >= 2 && text_[n - 1].isLowSurrogate() && text_[n - 2].isHighSurrogate();
    text_.chop(pair ? 2 : 1);
}

void KeyboardModel::startEntry() {
    text_.clear();
    pendingKey_ = 0;
}

QChar KeyboardModel::pendingChar() const {
    return keyChars(pendingKey_).at(tapCount_[pendingKey_ - 1] - 1);
}

QString KeyboardModel::pending() const {
    return hasPending() ? QString(pendingChar()) : QString();
}

QString KeyboardModel::beforePending() const {
    if (!hasPending()) {
        return {};
    }
    const QStringView chars = keyChars(pendingKey_);
    return chars.first(chars.indexOf(pendingChar())).toString();
}

QString KeyboardModel::afterPending() const {
    if (!hasPending()) {
        return {};
    }
    const QStringView chars = keyChars(pendingKey_);
    return chars.sliced(chars.indexOf(pendingChar()) + 1).toString();
}

int KeyboardModel::tapCount(int key) const {
    return validKey(key) ? tapCount_[key - 1] : 0;
}

} // namespace rovan
