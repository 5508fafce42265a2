#pragma once

#include "trip/day_night.h"
#include "ui/keyboard_model.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QTimer;

namespace rovan {

// The on-screen keyboard: a telephone keypad of twelve multi-tap keys, a backspace key,
// "OK" and "Abbrechen", all sized for a finger on a small touch screen. A view over
// KeyboardModel; it owns no entry rule.
//
// Create it once at start-up and reuse it: its model keeps the tap counters from one
// showing to the next for the whole run.
class KeyboardDialog : public QDialog {
    Q_OBJECT

public:
    // Builds the window and sets the keypad captions.
    explicit KeyboardDialog(QWidget* parent = nullptr);

    // Shows the keyboard modally with an empty text. Returns the typed text on "OK" or
    // Enter (possibly empty), nothing on "Abbrechen", Escape or the close box. A character
    // still pending when the dialog closes is not part of the text.
    std::optional<QString> enterText();

    // The entered text.
    QString text() const;
    // The entry as the model holds it: the text, the pending character and the tap counters.
    const KeyboardModel& model() const { return model_; }
    // The pending character maroon by day, dim red at night; the rest follows the
    // application's palette.
    void showPalette(Palette palette);

public slots:
    // A tap on key 1 to 12: the key's next character becomes pending and the commit timer
    // starts over.
    void tapKey(int key);
    // keyboardCommitDelayMs after the last tap: adds the pending character to the text.
    // Ignored while hidden.
    void commitPending();
    // "<": removes the last character of the text.
    void backspace();
    // "OK" and Enter.
    void acceptText();
    // "Abbrechen".
    void cancelEntry();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startEntry();
    void keepCaretAtEnd();
    void showText();
    void showPreview();

    KeyboardModel model_;
    QLineEdit* textEdit_ = nullptr;
    QLabel* pendingLabel_ = nullptr;       // the pending character, large and maroon
    QLabel* beforePendingLabel_ = nullptr; // the key's characters before it
    QLabel* afterPendingLabel_ = nullptr;  // the key's characters after it
    QTimer* commitTimer_ = nullptr;
};

} // namespace rovan
