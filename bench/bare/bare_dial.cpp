/*
 * Paints the reference dial from scratch on each call: a navy disc, 40 yellow dots 9 degrees
 * apart, four lines from the centre and the value modulo 200 in the middle. Every point on the
 * dial comes from onDial.
 */
#include "bare_dial.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QtMath>
#include <cmath>

namespace rovan::bench {

namespace {

// Degrees run clockwise from the top because screen y grows downward: 90 degrees at radius 10
// gives centre plus (10, 0).
QPointF onDial(QPointF centre, double radius, double degrees) {
    const double a = qDegreesToRadians(degrees);
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

} // namespace

void paintBareDial(QPainter& painter, int size, int value) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QPointF centre(size / 2.0, size / 2.0);
    // The 2 px margin keeps the 2 px outline inside the square.
    const double radius = size / 2.0 - 2.0;
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0, 0, 128));
    painter.drawEllipse(centre, radius, radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::yellow);
    for (int i = 0; i < 40; ++i) {
        painter.drawEllipse(onDial(centre, radius * 0.9, i * 9.0), 1.5, 1.5);
    }

    // For value 10 the lines point to 60, 5, 30 and 70 degrees.
    const double angles[4] = {value * 6.0, value * 0.5, value * 3.0, value * 7.0};
    const double lengths[4] = {0.9, 0.7, 0.8, 0.6};
    const QColor colours[4] = {Qt::lightGray, Qt::lightGray, Qt::white, Qt::red};
    for (int i = 0; i < 4; ++i) {
        painter.setPen(QPen(colours[i], i == 3 ? 5 : 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre, onDial(centre, radius * lengths[i], angles[i]));
    }

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size / 2);
    painter.setFont(font);
    painter.setPen(Qt::yellow);
    // Value 250 shows as 50.
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::number(value % 200));
}

} // namespace rovan::bench
