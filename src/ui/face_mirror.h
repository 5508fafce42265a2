#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

namespace rovan {

// "Spiegeln": the round face seen as a reflection in the windscreen reads backwards, so it
// can be shown flipped, left to right or top to bottom (never both: that is a turn by half
// a circle, not a reflection). Stored as "Spiegel" 0, 1, 2.
enum class FaceMirror { None = 0, LeftRight = 1, TopBottom = 2 };

// The stored value; anything else is None.
FaceMirror faceMirror(int stored);

// `source` flipped into `target`, pixel for pixel. `target` keeps its memory from one call
// to the next while size and format stay, so a redraw allocates nothing. None copies.
void mirrorImage(const QImage& source, FaceMirror mirror, QImage& target);

// Where a point shown at `shown` on a mirrored image of `size` lies on the image itself (the
// same flip: mirroring is its own inverse).
QPoint unmirroredPoint(QPoint shown, FaceMirror mirror, QSize size);

} // namespace rovan
