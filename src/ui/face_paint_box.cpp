#include "ui/face_paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace rovan {

FacePaintBox::FacePaintBox(QWidget* parent) : QWidget(parent) {}

void FacePaintBox::showImage(const QImage* image) {
    image_ = image;
    flipImage();
    repaint();
}

void FacePaintBox::setMirror(FaceMirror mirror) {
    if (mirror == mirror_)
        return;
    mirror_ = mirror;
    if (mirror_ == FaceMirror::None)
        mirrored_ = QImage(); // not needed until mirrored again
    flipImage();
    if (image_ != nullptr)
        repaint();
}

void FacePaintBox::flipImage() {
    if (image_ != nullptr && mirror_ != FaceMirror::None)
        mirrorImage(*image_, mirror_, mirrored_);
}

void FacePaintBox::paintEvent(QPaintEvent* event) {
    if (image_ == nullptr)
        return;
    const QImage& shown = mirror_ == FaceMirror::None ? *image_ : mirrored_;
    // Qt blends a tall area through a masked window on its thread pool, waking its threads at
    // every redraw; in bands of a few rows this thread does it alone, pixel for pixel the
    // same.
    constexpr int kBandRows = 64;
    const QRect area = event->rect();
    QPainter painter(this);
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const QRect band(area.left(), top, area.width(),
                         std::min(kBandRows, area.bottom() - top + 1));
        painter.drawImage(band, shown, band);
    }
}

QPoint FacePaintBox::facePoint(const QMouseEvent& event) const {
    return unmirroredPoint(event.position().toPoint(), mirror_, size());
}

void FacePaintBox::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->buttons(), false, facePoint(*event));
}

void FacePaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pressed(event->buttons(), true, facePoint(*event));
}

} // namespace rovan
