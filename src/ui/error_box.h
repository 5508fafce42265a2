#pragma once

#include "ui/error_report.h"

#include <QString>

class QWidget;

namespace rovan {

// A message box that does not block (the instrument keeps running behind it): critical,
// titled as `owner`, on top of every window and centred on `owner`'s screen, wholly on it.
// The box shows the text cut to a size a touch screen can show (box_text.h); standard
// error gets it whole.
void showErrorBox(QWidget& owner, const QString& text);

// `text` where `outlet` says: a box, standard error only, or nowhere.
void reportError(QWidget& owner, ErrorOutlet outlet, const QString& text);

} // namespace rovan
