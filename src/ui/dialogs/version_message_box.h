#pragma once

class QWidget;

namespace rovan {

// "&Info": the version message in a plain message box with one "OK" button, modal over
// `parent`. Returns when the box is closed; decoding and timers go on meanwhile.
void showVersionMessage(QWidget* parent);

} // namespace rovan
