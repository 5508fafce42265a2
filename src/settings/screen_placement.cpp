#include "settings/screen_placement.h"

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
    return keepInside(position, size, primary);
}

QPoint keepInside(QPoint position, QSize size, QRect area) {
    const int x = std::max(area.left(), std::min(position.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(position.y(), area.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace rovan
