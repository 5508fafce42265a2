#include "app/screen_placement.h"

#include <algorithm>

namespace rovan {

namespace {

// No screen reaches this far; within it the window's corners and centre are plain sums.
constexpr int kFarthest = 1 << 24;

} // namespace

QPoint placeOnScreen(QPoint position, QSize size, const QList<QRect>& screens, QRect primary) {
    position = {std::clamp(position.x(), -kFarthest, kFarthest),
                std::clamp(position.y(), -kFarthest, kFarthest)};
    const QRect window(position, size);
    const QPoint centre = window.center();
    for (const QRect& screen : screens) {
        if (screen.contains(centre))
            return position;
    }
    // Clamp into the primary screen; a window larger than the screen keeps its top-left
    // corner on it.
    const int x =
        std::max(primary.left(), std::min(position.x(), primary.right() + 1 - size.width()));
    const int y =
        std::max(primary.top(), std::min(position.y(), primary.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace rovan
