/*
 * Turns chart history into three polylines and paints them with a legend and an axis strip; each
 * strip takes day or night colours from its palette, setters store data and ask for a repaint, and
 * every paintEvent first clears its strip to black.
 */
#include "ui/chart_strips.h"

#include "nmea/round_to_int.h"
#include "ui/night_look.h"

#include <QPainter>
#include <QPolygon>

namespace rovan {

std::vector<PixelPoint> chartTracePoints(const ChartHistory& history, ChartHistory::Trace trace,
                                         int width, int height) {
    std::vector<PixelPoint> points;
    const auto& samples = history.samples();
    // Two samples or fewer give no points at all, so each trace stays empty until a third sample
    // arrives.
    if (samples.size() <= 2) {
        return points;
    }
    const double fullScale = history.scale(trace);
    points.reserve(samples.size());
    // The newest sample, walked first, lands at x = width, one column past the last pixel; each
    // older sample steps one column left, so with more samples than the width the oldest fall to
    // negative x.
    int x = width;
    for (auto it = samples.rbegin(); it != samples.rend(); ++it, --x) {
        // Full scale meets the top edge: height 100, scale 250 and value 125 give y = 100 - 50 =
        // 50, while value 0 gives y = height.
        points.push_back(
            {x, roundToInt(height - ChartHistory::value(*it, trace) * height / fullScale)});
    }
    return points;
}

namespace {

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

void ChartStrip::showPalette(Palette palette) {
    palette_ = palette;
    update();
}

// Static, so both colour sets are built once and shared by every strip.
const ChartColours& ChartStrip::colours() const {
    static const ChartColours day{QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 255, 255),
                                  QColor(0, 128, 0)};
    static const ChartColours nightColours{night::kRed, night::kBlue, night::kLines,
                                           night::kMarks};
    return palette_ == Palette::Night ? nightColours : day;
}

void ChartPlot::setTraces(std::array<std::vector<PixelPoint>, 3> traces) {
    traces_ = std::move(traces);
    update();
}

void ChartPlot::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The black fill erases the previous frame before the three traces are drawn again in full.
    painter.fillRect(rect(), Qt::black);
    drawPolyline(painter, traces_[0], colours().altitude);
    drawPolyline(painter, traces_[1], colours().speed);
    drawPolyline(painter, traces_[2], colours().course);
}

void ChartLegend::setAltitudeTop(int metres) {
    // An unchanged top causes no repaint.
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
    painter.setPen(colours().axis);
    painter.drawLine(1, 0, width(), 1);

    // drawText places text by its baseline, so adding the ascent puts each line's top at the given
    // y.
    const int ascent = painter.fontMetrics().ascent();
    const auto legendLine = [&](int top, const QColor& color, const QString& text) {
        painter.setPen(color);
        painter.drawText(QPoint(5, top + ascent), text);
    };
    legendLine(5, colours().altitude, altitudeText());
    legendLine(20, colours().speed, speedText());
    legendLine(35, colours().course, courseText());
}

void ChartAxisStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(colours().axis);
    painter.drawLine(width() - 1, 1, width() - 1, height());
}

} // namespace rovan
