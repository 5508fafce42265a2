/*
 * Lays out the tachograph window from three chart strips and a close button, and feeds the strips
 * from a ChartHistory. addSample only appends to the history. Drawing happens in showHistory,
 * which turns the history into three traces scaled to the plot size and passes the ring's highest
 * altitude to the legend. A timer calls showHistory every kRedrawMs while the window is visible:
 * showEvent draws at once and starts the timer, and hideEvent stops it. A left press on any strip
 * is caught by an event filter and becomes a system window move.
 */
#include "ui/dialogs/tachograph_window.h"

#include "ui/chart_strips.h"
#include "ui/dialog_kit.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

namespace rovan {

namespace {

constexpr int kAxisStripWidth = 57; // the plot starts at x = 56, over the strip's last column
constexpr int kLegendHeight = 57;

} // namespace

TachographWindow::TachographWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Fahrtenschreiber"));
    // The axis strip and the plot share one column, hence the minus one: 57 - 1 + 450 = 506 pixels
    // wide and 200 + 57 = 257 high.
    setFixedSize(kAxisStripWidth - 1 + kPlotWidth, kPlotHeight + kLegendHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Needed for the black Window colour to be painted behind the strips at all.
    setAutoFillBackground(true);
    setFont(smallWindowFont());

    plot_ = new ChartPlot(this);
    plot_->setGeometry(kAxisStripWidth - 1, 0, kPlotWidth, kPlotHeight);
    // The axis strip overlaps the plot's first column, which no sample reaches; it lies on
    // top so its axis line stays visible.
    axisStrip_ = new ChartAxisStrip(this);
    axisStrip_->setGeometry(0, 0, kAxisStripWidth, kPlotHeight);
    legend_ = new ChartLegend(this);
    legend_->setGeometry(kAxisStripWidth - 1, kPlotHeight, kPlotWidth, kLegendHeight);
    QPushButton* close = makeButton(this, QStringLiteral("Schließen"),
                                    QRect(0, kPlotHeight, kAxisStripWidth, kLegendHeight));
    connect(close, &QPushButton::clicked, this, &TachographWindow::closeWindow);

    for (QWidget* strip : {static_cast<QWidget*>(plot_), static_cast<QWidget*>(legend_),
                           static_cast<QWidget*>(axisStrip_)}) {
        // The window filters the strips' events itself, so a press on any of them reaches
        // eventFilter before the strip sees it.
        strip->installEventFilter(this);
    }

    redrawTimer_.setInterval(kRedrawMs);
    connect(&redrawTimer_, &QTimer::timeout, this, &TachographWindow::showHistory);
}

void TachographWindow::showPalette(Palette palette) {
    plot_->showPalette(palette);
    legend_->showPalette(palette);
    axisStrip_->showPalette(palette);
}

void TachographWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Drawn before the timer starts, so the chart is current at once instead of one interval
    // later.
    showHistory();
    redrawTimer_.start();
}

void TachographWindow::hideEvent(QHideEvent* event) {
    redrawTimer_.stop();
    QDialog::hideEvent(event);
}

void TachographWindow::addSample(double altitudeM, double speedKmh, double courseDeg) {
    history_.addSample(altitudeM, speedKmh, courseDeg);
}

void TachographWindow::showHistory() {
    using Trace = ChartHistory::Trace;
    plot_->setTraces({chartTracePoints(history_, Trace::Altitude, kPlotWidth, kPlotHeight),
                      chartTracePoints(history_, Trace::Speed, kPlotWidth, kPlotHeight),
                      chartTracePoints(history_, Trace::Course, kPlotWidth, kPlotHeight)});
    // Without a ring, a default-constructed AltitudeRing supplies its starting value.
    legend_->setAltitudeTop(ring_ != nullptr ? ring_->highest() : AltitudeRing().highest());
}

void TachographWindow::closeWindow() {
    close();
}

bool TachographWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == plot_ || watched == legend_ || watched == axisStrip_)) {
        startWindowMove();
        // Returning true consumes the press, so the strip itself never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TachographWindow::startWindowMove() {
    // windowHandle() is null before the native window exists, and then the press does nothing.
    if (QWindow* handle = windowHandle()) {
        handle->startSystemMove();
    }
}

} // namespace rovan
