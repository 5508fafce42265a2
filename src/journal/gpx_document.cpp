/*
 * Writes drives and their track points as GPX 1.1 through QXmlStreamWriter. Each drive becomes one
 * trk whose points are picked by instant from the shared list, between the drive's start and end.
 * A trkseg is split wherever consecutive points lie more than MotionClassifier::kGapMs apart, and
 * speed and course go into extensions under the program's own namespace.
 */
#include "journal/gpx_document.h"

#include "trip/motion_state.h"

#include <QDateTime>
#include <QXmlStreamWriter>
#include <algorithm>

namespace rovan {

namespace {

const QString kGpx = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Milliseconds are written only when nonzero: an instant 250 ms past a second ends in ".250Z", a
// whole second in "Z".
QString utcText(std::int64_t ms) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return t.toString(ms % 1000 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

void writePoint(QXmlStreamWriter& xml, const TrackPoint& p) {
    xml.writeStartElement(QStringLiteral("trkpt"));
    // Fixed notation with 8 decimals, so no exponent form appears.
    xml.writeAttribute(QStringLiteral("lat"), QString::number(p.point.latDeg, 'f', 8));
    xml.writeAttribute(QStringLiteral("lon"), QString::number(p.point.lonDeg, 'f', 8));
    if (p.altitudeM)
        xml.writeTextElement(QStringLiteral("ele"), QString::number(*p.altitudeM, 'f', 1));
    xml.writeTextElement(QStringLiteral("time"), utcText(p.instantMs));
    xml.writeStartElement(QStringLiteral("extensions"));
    const QString ns = QString::fromLatin1(kGpxExtensionNamespace);
    xml.writeTextElement(ns, QStringLiteral("speed"), QString::number(p.speedKmh, 'f', 1));
    // Six significant digits: 123.456 stays as it is, 90 is written as "90".
    xml.writeTextElement(ns, QStringLiteral("course"), QString::number(p.courseDeg, 'g', 6));
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray gpxDocument(const std::vector<Drive>& drives, const std::vector<TrackPoint>& points,
                       const LocalOffset& offset) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kGpx);
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    // Declared before the root element, so the prefix is written once on gpx and every speed and
    // course element reuses it.
    xml.writeNamespace(QString::fromLatin1(kGpxExtensionNamespace), QStringLiteral("rovan"));
    xml.writeStartElement(kGpx, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("ROVAN"));
    xml.writeAttribute(kXsi, QStringLiteral("schemaLocation"),
                       kGpx + QStringLiteral(" http://www.topografix.com/GPX/1/1/gpx.xsd"));
    for (const Drive& drive : drives) {
        xml.writeStartElement(QStringLiteral("trk"));
        xml.writeTextElement(QStringLiteral("name"), driveTitle(drive, offset));
        xml.writeTextElement(QStringLiteral("desc"),
                             QStringLiteral("ele: Höhe über dem mittleren Meeresspiegel (GGA) in "
                                            "m; Geschwindigkeit (km/h) und Kurs (Grad) unter "
                                            "extensions"));
        // The search needs points sorted by instant; it finds the first point at or after the
        // drive's start, and the loop stops after the last one at or before its end.
        auto p =
            std::lower_bound(points.begin(), points.end(), drive.start.instantMs,
                             [](const TrackPoint& t, std::int64_t ms) { return t.instantMs < ms; });
        bool inSegment = false;
        std::int64_t previousMs = 0;
        for (; p != points.end() && p->instantMs <= drive.end.instantMs; ++p) {
            // A gap longer than kGapMs closes the open trkseg and this point starts a new one; a
            // gap of exactly kGapMs stays in the segment.
            if (inSegment && p->instantMs - previousMs > MotionClassifier::kGapMs) {
                xml.writeEndElement();
                inSegment = false;
            }
            if (!inSegment) {
                xml.writeStartElement(QStringLiteral("trkseg"));
                inSegment = true;
            }
            writePoint(xml, *p);
            previousMs = p->instantMs;
        }
        // A drive with no points still gets its trk, with name and desc but no trkseg.
        if (inSegment)
            xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace rovan
