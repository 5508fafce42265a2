#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

namespace rovan {

// The round label behind the face that says, until the receiver's first fix, what the
// receiver link is doing ("Warte auf Daten von Com5!", "Kein GPS-Empfang", a reason). Bold
// Arial, centred; a long device name or reason is broken into lines, and made smaller where
// needed, so that all of it shows inside the circle. Presses go through to the face.
class WaitingLabel : public QLabel {
public:
    static constexpr QRect kGeometry{8, 8, 177, 177};
    static constexpr int kFontPixels = 19;

    explicit WaitingLabel(QWidget* parent);

    // The text while `portName` is being opened: two lines.
    static QString waitingText(const QString& portName);
    // Shows `text`, fitted into the circle.
    void showText(const QString& text);
};

} // namespace rovan
