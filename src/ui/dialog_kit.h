#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPushButton;
class QScreen;
class QWidget;

namespace rovan {

// What the dialogs share: their fonts, their buttons and their place on the screen.

// "Arial" at `pixels` pixels: the large print read at arm's length on a touch screen.
QFont arial(int pixels);
QFont arialBold(int pixels);
// The small window font of the log and the chart: "MS Sans Serif", 8 points at 96 dpi.
QFont smallWindowFont();

// How Enter treats a button of a dialog.
enum class EnterKey {
    // Enter presses the dialog's default button (if any), never this one because it has the
    // focus: a key press meant for another window never deletes or changes anything.
    DefaultButtonOnly,
    // Enter presses the button while it has the focus, as in any dialog.
    FocusedButton,
};

// A push button with `caption` at `geometry` in `parent`.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QRect& geometry,
                        EnterKey enter = EnterKey::DefaultButtonOnly);

// The top left corner of a window frame of `size` centred on `area`, in whole pixels as
// QRect::moveCenter places it.
QPoint centredIn(const QRect& area, QSize size);

// Moves the top-level `window` so that its frame is centred on the available area of `screen`
// (by default the window's own screen). Without a screen the window stays where it is.
void centreOnScreen(QWidget& window, const QScreen* screen = nullptr);

} // namespace rovan
