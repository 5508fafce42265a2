#include "ui/dialogs/keyboard_dialog.h"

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
// Label2 grows to the left from this edge as its text gets longer.
constexpr int label2Right = 30 + 94;
constexpr int label2Top = 43;
constexpr int label2Height = 36;

QFont arial(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A keypad key: flat and never focused, so Enter keeps pressing "OK" and the caret stays
// in the text.
QPushButton* keyButton(QWidget* parent, int number, const QString& caption, const QFont& font) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setFont(font);
    return button;
}

} // namespace

KeyboardDialog::KeyboardDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(clientWidth, clientHeight);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 8, 489, 30);
    Edit1->setFont(arial(19));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(arial(32));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(125, 42, 31, 37);
    Label1->setFont(arial(32, true));
    Label1->setAlignment(Qt::AlignCenter);
    QPalette maroon = Label1->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(maroon);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(158, 43, 123, 36);
    Label3->setFont(arial(32));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Created before the keys, so it lies beneath them.
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(8, 88, 385, 361);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    const QFont keyFont = arial(21, true);
    for (int number = 1; number <= KeyboardModel::keyCount; ++number) {
        const int key = KeyboardModel::keyOfButton(number);
        QPushButton* button = keyButton(this, number, KeyboardModel::buttonCaption(key), keyFont);
        button->setGeometry(keyColumns[(number - 1) % 3], keyRows[(number - 1) / 3], keySize,
                            keySize);
        connect(button, &QPushButton::clicked, this, [this, key] { Taste(key); });
    }
    QPushButton* backspace = keyButton(this, 13, QStringLiteral("<"), arial(37, true));
    backspace->setGeometry(280, 96, keySize, keySize);
    connect(backspace, &QPushButton::clicked, this, &KeyboardDialog::SpeedButton13Click);

    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setGeometry(396, 46, 101, 99);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &KeyboardDialog::CancelBtnClick);

    // The default button: Enter presses it. Escape ends the dialog like "Abbrechen".
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setGeometry(396, 312, 101, 97);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &KeyboardDialog::OKBtnClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &KeyboardDialog::Timer1Timer);

    // Typing on a physical keyboard edits the text as well.
    connect(Edit1, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setText(text); });
    connect(Edit1, &QLineEdit::textChanged, this, &KeyboardDialog::Edit1Change);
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

void KeyboardDialog::Taste(int key) {
    Timer1->stop();
    Timer1->setInterval(keyboardCommitDelayMs);
    const QString before = model_.text();
    model_.tap(key);
    // A tap on another key has committed the character pending on the previous one.
    if (model_.text() != before) {
        showText();
    }
    showPreview();
    Timer1->start();
}

void KeyboardDialog::Timer1Timer() {
    Timer1->stop();
    if (!isVisible()) {
        return;
    }
    model_.commit();
    showText();
    showPreview();
}

void KeyboardDialog::SpeedButton13Click() {
    model_.backspace();
    showText();
}

void KeyboardDialog::OKBtnClick() {
    Timer1->stop();
    accept();
}

void KeyboardDialog::CancelBtnClick() {
    Timer1->stop();
    reject();
}

void KeyboardDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

// However the dialog goes away (buttons, keys, the window's close control), a character
// still pending is dropped: a commit falling due later must not change a text the caller
// has already taken.
void KeyboardDialog::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        Timer1->stop();
        model_.dropPending();
    }
    QDialog::hideEvent(event);
}

void KeyboardDialog::FormShow() {
    model_.startEntry();
    showText();
    showPreview();
    Edit1->setFocus();
}

// The caret always follows the end of the text, wherever the change came from.
void KeyboardDialog::Edit1Change() {
    Edit1->setFocus();
    Edit1->setCursorPosition(Edit1->text().size());
}

void KeyboardDialog::showText() {
    if (Edit1->text() != model_.text()) {
        Edit1->setText(model_.text());
    }
}

void KeyboardDialog::showPreview() {
    Label1->setText(model_.pending());
    const QString before = model_.beforePending();
    const int width = Label2->fontMetrics().horizontalAdvance(before);
    Label2->setGeometry(label2Right - width, label2Top, width, label2Height);
    Label2->setText(before);
    Label3->setText(model_.afterPending());
}

} // namespace rovan
