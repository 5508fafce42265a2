#include "ui/dialogs/keyboard_dialog.h"

#include "ui/night_look.h"

#include "ui/dialog_kit.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace rovan {

namespace {

// Client area and control geometry in pixels. Keys are 81 x 81, large enough for a
// fingertip; the window fits a small touch screen.
constexpr int clientWidth = 502;
constexpr int clientHeight = 488;
constexpr int keySize = 81;
constexpr std::array<int, 3> keyColumns{16, 104, 192};
constexpr std::array<int, 4> keyRows{96, 184, 272, 360};
// The characters before the pending one grow to the left from this edge.
constexpr int beforePendingRight = 30 + 94;
constexpr int beforePendingTop = 43;
constexpr int beforePendingHeight = 36;

// A keypad key: flat and never focused, so Enter keeps pressing "OK" and the caret stays
// in the text.
QPushButton* keyButton(QWidget* parent, const QString& caption, const QRect& geometry,
                       const QFont& font) {
    QPushButton* button = makeButton(parent, caption, geometry);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(font);
    return button;
}

} // namespace

KeyboardDialog::KeyboardDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(clientWidth, clientHeight);

    textEdit_ = new QLineEdit(this);
    textEdit_->setGeometry(8, 8, 489, 30);
    textEdit_->setFont(arial(19));

    beforePendingLabel_ = new QLabel(this);
    beforePendingLabel_->setFont(arial(32));
    beforePendingLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pendingLabel_ = new QLabel(this);
    pendingLabel_->setGeometry(125, 42, 31, 37);
    pendingLabel_->setFont(arialBold(32));
    pendingLabel_->setAlignment(Qt::AlignCenter);
    showPalette(Palette::Day);

    afterPendingLabel_ = new QLabel(this);
    afterPendingLabel_->setGeometry(158, 43, 123, 36);
    afterPendingLabel_->setFont(arial(32));
    afterPendingLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Created before the keys, so it lies beneath them.
    auto* keypadFrame = new QFrame(this);
    keypadFrame->setGeometry(8, 88, 385, 361);
    keypadFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    const QFont keyFont = arialBold(21);
    for (int number = 1; number <= KeyboardModel::keyCount; ++number) {
        const int key = KeyboardModel::keyOfButton(number);
        QPushButton* button = keyButton(
            this, KeyboardModel::buttonCaption(key),
            QRect(keyColumns[(number - 1) % 3], keyRows[(number - 1) / 3], keySize, keySize),
            keyFont);
        connect(button, &QPushButton::clicked, this, [this, key] { tapKey(key); });
    }
    QPushButton* backspaceKey =
        keyButton(this, QStringLiteral("<"), QRect(280, 96, keySize, keySize), arialBold(37));
    connect(backspaceKey, &QPushButton::clicked, this, &KeyboardDialog::backspace);

    QPushButton* cancel = makeButton(this, QStringLiteral("Abbrechen"), QRect(396, 46, 101, 99));
    connect(cancel, &QPushButton::clicked, this, &KeyboardDialog::cancelEntry);

    // The default button: Enter presses it. Escape ends the dialog like "Abbrechen".
    QPushButton* ok =
        makeButton(this, QStringLiteral("OK"), QRect(396, 312, 101, 97), EnterKey::FocusedButton);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &KeyboardDialog::acceptText);

    commitTimer_ = new QTimer(this);
    connect(commitTimer_, &QTimer::timeout, this, &KeyboardDialog::commitPending);

    // Typing on a physical keyboard edits the text as well.
    connect(textEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setText(text); });
    connect(textEdit_, &QLineEdit::textChanged, this, &KeyboardDialog::keepCaretAtEnd);
}

void KeyboardDialog::showPalette(Palette palette) {
    setOwnColour(*pendingLabel_, QPalette::WindowText,
                 palette == Palette::Night ? night::kRed : QColor(128, 0, 0));
}

std::optional<QString> KeyboardDialog::enterText() {
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return text();
}

QString KeyboardDialog::text() const {
    return model_.text();
}

void KeyboardDialog::tapKey(int key) {
    commitTimer_->stop();
    commitTimer_->setInterval(keyboardCommitDelayMs);
    const QString before = model_.text();
    model_.tap(key);
    // A tap on another key has committed the character pending on the previous one.
    if (model_.text() != before) {
        showText();
    }
    showPreview();
    commitTimer_->start();
}

void KeyboardDialog::commitPending() {
    commitTimer_->stop();
    if (!isVisible()) {
        return;
    }
    model_.commit();
    showText();
    showPreview();
}

void KeyboardDialog::backspace() {
    model_.backspace();
    showText();
}

void KeyboardDialog::acceptText() {
    commitTimer_->stop();
    accept();
}

void KeyboardDialog::cancelEntry() {
    commitTimer_->stop();
    reject();
}

void KeyboardDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        startEntry();
    }
    QDialog::showEvent(event);
}

// However the dialog goes away (buttons, keys, the window's close control), a character
// still pending is dropped: a commit falling due later must not change a text the caller
// has already taken.
void KeyboardDialog::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        commitTimer_->stop();
        model_.dropPending();
    }
    QDialog::hideEvent(event);
}

void KeyboardDialog::startEntry() {
    model_.startEntry();
    showText();
    showPreview();
    textEdit_->setFocus();
}

// The caret always follows the end of the text, wherever the change came from.
void KeyboardDialog::keepCaretAtEnd() {
    textEdit_->setFocus();
    textEdit_->setCursorPosition(textEdit_->text().size());
}

void KeyboardDialog::showText() {
    if (textEdit_->text() != model_.text()) {
        textEdit_->setText(model_.text());
    }
}

void KeyboardDialog::showPreview() {
    pendingLabel_->setText(model_.pending());
    const QString before = model_.beforePending();
    const int width = beforePendingLabel_->fontMetrics().horizontalAdvance(before);
    beforePendingLabel_->setGeometry(beforePendingRight - width, beforePendingTop, width,
                                     beforePendingHeight);
    beforePendingLabel_->setText(before);
    afterPendingLabel_->setText(model_.afterPending());
}

} // namespace rovan
