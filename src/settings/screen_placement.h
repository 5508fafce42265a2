#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace rovan {

// Where to put a window of `size` stored at `position`, given the available areas of the
// screens now attached. A stored position stays as it is while the window's centre lies
// on one of the screens (enough of the round face to grab it); otherwise, for example
// after the monitor it was on has gone, the window is moved into `primary`, as near to
// the stored position as fits. Any stored value is safe (positions near the integer limits
// are first brought within a range no screen leaves).
QPoint placeOnScreen(QPoint position, QSize size, const QList<QRect>& screens, QRect primary);

// The position nearest to `position` at which a window of `size` lies inside `area`; a
// window larger than the area keeps its top-left corner on it (its title and, for a small
// box, its button stay reachable).
QPoint keepInside(QPoint position, QSize size, QRect area);

} // namespace rovan
