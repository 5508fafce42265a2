#pragma once

#include <QImage>
#include <QWidget>

namespace rovan {

// The instrument's face view: shows the face image as the last redraw left it, and reports
// mouse presses on it. It paints nothing of its own: before the first redraw, and wherever
// the image is transparent (outside the dial), what lies behind it (the waiting label, the
// altitude ring) shows through. The image is never erased between redraws, so the face
// does not flicker.
class FacePaintBox : public QWidget {
    Q_OBJECT

public:
    explicit FacePaintBox(QWidget* parent = nullptr);

    // The image to show from now on, painted at once (the redraw that made it has just
    // ended; a later pass through the event loop would only cost another wake-up). Nothing
    // is shown while none has been given. The image must outlive the paint box; a redraw
    // into it is shown after showImage() again.
    void showImage(const QImage* image);

signals:
    // A mouse press: the buttons held at that moment, and whether it is the second press of
    // a double click.
    void pressed(Qt::MouseButtons buttons, bool doubleClick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QImage* image_ = nullptr;
};

} // namespace rovan
