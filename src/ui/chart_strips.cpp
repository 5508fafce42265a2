#include "ui/chart_strips.h"

#include "nmea/round_to_int.h"

#include <QPainter>
#include <QPolygon>

namespace rovan {

std::vector<PixelPoint> chartTracePoints(const ChartHistory& history, ChartHistory::Trace trace,
                                         int width, int height) {
    std::vector<PixelPoint> points;
    const auto& samples = history.samples();
    if (samples.size() <= 2) {
        return points;
    }
    const double fullScale = history.scale(trace);
    points.reserve(samples.size());
    int x = width;
    for (auto it = samples.rbegin(); it != samples.rend(); ++it, --x) {
        points.push_back(
            {x, roundToInt(height - ChartHistory::value(*it, trace) * height / fullScale)});
    }
    return points;
}

namespace {

const QColor kAxisGreen(0, 128, 0);

void drawPolyline(QPainter& painter, const std::vector<PixelPoint>& points, const QColor& color) {
    QPolygon line;
    line.reserve(static_cast<qsizetype>(points.size()));
    for (const PixelPoint& p : points) {
        line << QPoint(p.x, p.y);
    }
    painter.setPen(QPen(color, 1));
    painter.drawPolyline(line);
}

} // namespace

void ChartPlot::setTraces(std::array<std::vector<PixelPoint>, 3> traces) {
    traces_ = std::move(traces);
    update();
}

void ChartPlot::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    drawPolyline(painter, traces_[0], QColor(255, 0, 0));
    drawPolyline(painter, traces_[1], QColor(0, 0, 255));
    drawPolyline(painter, traces_[2], QColor(255, 255, 255));
}

void ChartLegend::setAltitudeTop(int metres) {
    if (metres != altitudeTop_) {
        altitudeTop_ = metres;
        update();
    }
}

QString ChartLegend::altitudeText() const {
    return QStringLiteral("Höhe von 0 bis %1 in Metern über NN").arg(altitudeTop_);
}

QString ChartLegend::speedText() {
    return QStringLiteral("Geschwindigkeit von 0 bis 250 in KM/h");
}

QString ChartLegend::courseText() {
    return QStringLiteral("Fahrtrichtung von 0 bis 360 Grad: 0 = Nord, 90 = Ost, 180 = Süd, "
                          "270 = West");
}

void ChartLegend::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(kAxisGreen);
    painter.drawLine(1, 0, width(), 1);

    const int ascent = painter.fontMetrics().ascent();
    const auto legendLine = [&](int top, const QColor& color, const QString& text) {
        painter.setPen(color);
        painter.drawText(QPoint(5, top + ascent), text);
    };
    legendLine(5, QColor(255, 0, 0), altitudeText());
    legendLine(20, QColor(0, 0, 255), speedText());
    legendLine(35, QColor(255, 255, 255), courseText());
}

void ChartAxisStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(kAxisGreen);
    painter.drawLine(width() - 1, 1, width() - 1, height());
}

} // namespace rovan
