#pragma once

#include "ui/face_mirror.h"

#include <QImage>
#include <QWidget>

namespace rovan {

// The instrument's face view: shows the face image as the last redraw left it, and reports
// mouse presses on it. It paints nothing of its own: before the first redraw, and wherever
// the image is transparent (outside the dial), what lies behind it (the waiting label, the
// altitude ring) shows through. The image is never erased between redraws, so the face
// does not flicker.
//
// Mirrored ("Spiegeln"), it shows a flipped copy of the image, made once per redraw (in
// showImage), so a repaint costs what it costs unmirrored. Presses report where they hit the
// face itself, mapped back through the mirror.
class FacePaintBox : public QWidget {
    Q_OBJECT

public:
    explicit FacePaintBox(QWidget* parent = nullptr);

    // The image to show from now on, painted at once (the redraw that made it has just
    // ended; a later pass through the event loop would only cost another wake-up). Nothing
    // is shown while none has been given. The image must outlive the paint box; a redraw
    // into it is shown after showImage() again.
    void showImage(const QImage* image);

    // The mirror from now on; the image shown so far is painted again at once, flipped.
    void setMirror(FaceMirror mirror);
    FaceMirror mirror() const { return mirror_; }

signals:
    // A mouse press: the buttons held at that moment, whether it is the second press of a
    // double click, and the point of the unmirrored face that was hit (in the image's
    // pixels; the same as the press position when not mirrored).
    void pressed(Qt::MouseButtons buttons, bool doubleClick, QPoint facePoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void flipImage();
    QPoint facePoint(const QMouseEvent& event) const;

    const QImage* image_ = nullptr;
    FaceMirror mirror_ = FaceMirror::None;
    QImage mirrored_; // the image flipped, while mirrored
};

} // namespace rovan
