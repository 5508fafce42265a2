/*
 * Paints an image it does not own and reports mouse presses as a pressed signal with the held
 * buttons and whether it was a double click.
 */
#include "app/face_paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace rovan {

FacePaintBox::FacePaintBox(QWidget* parent) : QWidget(parent) {}

void FacePaintBox::showImage(const QImage* image) {
    image_ = image;
    update();
}

void FacePaintBox::paintEvent(QPaintEvent* event) {
    if (image_ == nullptr)
        return;
    QPainter painter(this);
    // Copies only the exposed rectangle, at the same place in the image and on the widget.
    painter.drawImage(event->rect(), *image_, event->rect());
}

void FacePaintBox::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->buttons(), false);
}

void FacePaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pressed(event->buttons(), true);
}

} // namespace rovan
