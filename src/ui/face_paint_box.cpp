#include "ui/face_paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace rovan {

FacePaintBox::FacePaintBox(QWidget* parent) : QWidget(parent) {}

void FacePaintBox::showImage(const QImage* image) {
    image_ = image;
    repaint();
}

void FacePaintBox::paintEvent(QPaintEvent* event) {
    if (image_ == nullptr)
        return;
    // Qt blends a tall area through a masked window on its thread pool, waking its threads at
    // every redraw; in bands of a few rows this thread does it alone, pixel for pixel the
    // same.
    constexpr int kBandRows = 64;
    const QRect area = event->rect();
    QPainter painter(this);
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const QRect band(area.left(), top, area.width(),
                         std::min(kBandRows, area.bottom() - top + 1));
        painter.drawImage(band, *image_, band);
    }
}

void FacePaintBox::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->buttons(), false);
}

void FacePaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pressed(event->buttons(), true);
}

} // namespace rovan
