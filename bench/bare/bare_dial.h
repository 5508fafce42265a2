#pragma once

class QPainter;

namespace rovan::bench {

// The reference the instrument is measured against: a simple antialiased dial as any Qt
// program would paint it, with nothing kept from one paint to the next. A navy disc with its
// outline, 40 dots around it, 4 lines (three hands and a needle) and a large number, on a
// size x size square (cleared by the caller, as Qt clears a window's background before
// its paint event); `value` moves the hands and is the number.
void paintBareDial(QPainter& painter, int size, int value);

} // namespace rovan::bench
