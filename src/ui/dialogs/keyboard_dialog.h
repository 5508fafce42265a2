#pragma once

#include "ui/keyboard_model.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace rovan {

// The on-screen keyboard: a telephone keypad of twelve multi-tap keys, a backspace key,
// "OK" and "Abbrechen", all sized for a finger on a small touch screen. A view over
// KeyboardModel; it owns no entry rule.
//
// Create it once at start-up and reuse it: its model keeps the tap counters from one
// showing to the next for the whole run.
//
// Controls carry their design names as object names ("Edit1", "Label1" ... "Label3",
// "SpeedButton1" ... "SpeedButton13", "OKBtn", "CancelBtn", "Timer1").
class KeyboardDialog : public QDialog {
    Q_OBJECT

public:
    // FormCreate: builds the window and sets the keypad captions.
    explicit KeyboardDialog(QWidget* parent = nullptr);

    // Shows the keyboard modally with an empty text. Returns the typed text on "OK" or
    // Enter (possibly empty), nothing on "Abbrechen", Escape or the close box. A character
    // still pending when the dialog closes is not part of the text.
    std::optional<QString> enterText();

    // The entered text (Edit1).
    QString text() const;

public slots:
    // A tap on key 1 to 12: the key's next character becomes pending and the commit timer
    // starts over.
    void Taste(int key);
    // The commit timer: adds the pending character to the text. Ignored while hidden.
    void Timer1Timer();
    // "<": removes the last character of the text.
    void SpeedButton13Click();
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void Edit1Change();
    void showText();
    void showPreview();

    KeyboardModel model_;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label1 = nullptr; // the pending character
    QLabel* Label2 = nullptr; // the key's characters before it
    QLabel* Label3 = nullptr; // the key's characters after it
    QTimer* Timer1 = nullptr;
};

} // namespace rovan
