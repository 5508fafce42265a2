/*
 * Shared building blocks for the dialogs: Arial fonts by pixel size, a small window font converted
 * from points, push buttons placed at fixed geometry, and placing a window centred on a screen's
 * free area.
 */
#include "ui/dialog_kit.h"

#include "ui/canvas.h"

#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace rovan {

namespace {

constexpr int kSmallWindowFontPoints = 8;

} // namespace

QFont arial(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

QFont arialBold(int pixels) {
    QFont font = arial(pixels);
    font.setBold(true);
    return font;
}

QFont smallWindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pointsToPixels(kSmallWindowFontPoints));
    return font;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QRect& geometry,
                        EnterKey enter) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    if (enter == EnterKey::DefaultButtonOnly)
        button->setAutoDefault(false);
    return button;
}

// For an 800 x 600 area at the origin and a 200 x 100 frame, the area's centre is (399, 299) and
// the frame's top left becomes (300, 250).
QPoint centredIn(const QRect& area, QSize size) {
    QRect frame(QPoint(), size);
    frame.moveCenter(area.center());
    return frame.topLeft();
}

void centreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen == nullptr)
        screen = window.screen();
    if (screen == nullptr)
        return;
    window.move(centredIn(screen->availableGeometry(), window.frameGeometry().size()));
}

} // namespace rovan
