/*
 * Sets up the waiting label's fixed circle, bold font and pass-through of presses. Its texts are
 * then shown fitted into that circle: fitIntoCircle breaks the text into lines and may shrink it
 * for the circle's diameter, and the size it returns is applied.
 */
#include "ui/waiting_label.h"

#include "ui/label_fit.h"

#include <QFont>
#include <algorithm>

namespace rovan {

WaitingLabel::WaitingLabel(QWidget* parent) : QLabel(parent) {
    setGeometry(kGeometry);
    setAlignment(Qt::AlignCenter);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(kFontPixels);
    labelFont.setBold(true);
    setFont(labelFont);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString WaitingLabel::waitingText(const QString& portName) {
    return QStringLiteral("Warte auf Daten\nvon %1!").arg(portName);
}

void WaitingLabel::showText(const QString& text) {
    QFont fitted = font();
    // Reset to kFontPixels first, so that a text shrunk earlier does not make the next fit start
    // from the smaller size.
    fitted.setPixelSize(kFontPixels);
    const FittedLabel lines =
        fitIntoCircle(text, fitted, std::min(kGeometry.width(), kGeometry.height()));
    fitted.setPixelSize(lines.pixelSize);
    setFont(fitted);
    setText(lines.text);
}

} // namespace rovan
