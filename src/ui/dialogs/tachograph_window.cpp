#include "ui/dialogs/tachograph_window.h"

#include "ui/canvas.h"
#include "ui/chart_strips.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

namespace rovan {

namespace {

constexpr int kAxisStripWidth = 57; // the plot starts at x = 56, over the strip's last column
constexpr int kLegendHeight = 57;
constexpr int kTimerMs = 1000;

} // namespace

TachographWindow::TachographWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Fahrtenschreiber"));
    setFixedSize(kAxisStripWidth - 1 + kPlotWidth, kPlotHeight + kLegendHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(pointsToPixels(8));
    setFont(windowFont);

    pbdata_ = new ChartPlot(this);
    pbdata_->setGeometry(kAxisStripWidth - 1, 0, kPlotWidth, kPlotHeight);
    // The axis strip overlaps the plot's first column, which no sample reaches; it lies on
    // top so its axis line stays visible.
    pby_ = new ChartAxisStrip(this);
    pby_->setGeometry(0, 0, kAxisStripWidth, kPlotHeight);
    pbx_ = new ChartLegend(this);
    pbx_->setGeometry(kAxisStripWidth - 1, kPlotHeight, kPlotWidth, kLegendHeight);
    Button1_ = new QPushButton(QStringLiteral("Schließen"), this);
    Button1_->setGeometry(0, kPlotHeight, kAxisStripWidth, kLegendHeight);
    Button1_->setAutoDefault(false);
    connect(Button1_, &QPushButton::clicked, this, &TachographWindow::Button1Click);

    for (QWidget* strip : {static_cast<QWidget*>(pbdata_), static_cast<QWidget*>(pbx_),
                           static_cast<QWidget*>(pby_)}) {
        strip->installEventFilter(this);
    }

    Timer1_.setInterval(kTimerMs);
    connect(&Timer1_, &QTimer::timeout, this, &TachographWindow::Timer1Timer);
}

void TachographWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Timer1Timer();
    Timer1_.start();
}

void TachographWindow::hideEvent(QHideEvent* event) {
    Timer1_.stop();
    QDialog::hideEvent(event);
}

void TachographWindow::AddLine(double altitudeM, double speedKmh, double courseDeg) {
    history_.AddLine(altitudeM, speedKmh, courseDeg);
}

void TachographWindow::Timer1Timer() {
    using Trace = ChartHistory::Trace;
    pbdata_->setTraces({chartTracePoints(history_, Trace::Altitude, kPlotWidth, kPlotHeight),
                        chartTracePoints(history_, Trace::Speed, kPlotWidth, kPlotHeight),
                        chartTracePoints(history_, Trace::Course, kPlotWidth, kPlotHeight)});
    pbx_->setAltitudeTop(ring_ != nullptr ? ring_->highest() : AltitudeRing().highest());
}

void TachographWindow::Button1Click() {
    close();
}

bool TachographWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == pbdata_) {
            pbdataMouseDown();
            return true;
        }
        if (watched == pbx_) {
            pbxMouseDown();
            return true;
        }
        if (watched == pby_) {
            pbyMouseDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TachographWindow::startWindowMove() {
    if (QWindow* handle = windowHandle()) {
        handle->startSystemMove();
    }
}

} // namespace rovan
