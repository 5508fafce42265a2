// The bare Qt 6 Widgets window the running instrument is measured against
// (bench/app/bench_window.sh): a frameless 190 x 190 window that repaints a simple
// antialiased dial once a second, as a minimal Qt program showing one value would.
#include "bare_dial.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow() {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setFixedSize(190, 190);
        QObject::connect(&tick_, &QTimer::timeout, this, [this] {
            ++value_;
            update();
        });
        tick_.start(1000);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        rovan::bench::paintBareDial(painter, width(), value_);
    }

private:
    QTimer tick_;
    int value_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
