#pragma once

#include <QFont>
#include <QString>

namespace rovan {

// A text laid out for the round waiting label: its lines and the font size they need.
struct FittedLabel {
    QString text;
    int pixelSize = 0;
};

// Breaks the lines of `text` so that each fits into a circle of `diameter` pixels at its
// height, with the largest pixel size from `font`'s down to a readable minimum. A long
// device name such as /dev/serial/by-id/usb-... breaks after "/", "-", "_", "." or ":" (else
// anywhere), a sentence after a space; only line breaks are added.
FittedLabel fitIntoCircle(const QString& text, const QFont& font, int diameter);

} // namespace rovan
