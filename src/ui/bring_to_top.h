#pragma once

class QWidget;

namespace rovan {

// Raises `instrument` to the top of the topmost windows without moving or activating it,
// then the program's windows that belong above it, in the order keep_on_top.h gives.
// Nothing while the instrument is not on screen.
void bringToTop(QWidget& instrument);

} // namespace rovan
