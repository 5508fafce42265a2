#include "ui/instrument_face.h"

#include "ui/clock_hands.h"
#include "ui/direction_name.h"
#include "ui/night_look.h"
#include "ui/number_format.h"
#include "ui/reference_distance.h"
#include "nmea/round_to_int.h"
#include "ui/speed_limit_indicator.h"
#include "ui/speed_scale.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rovan {

namespace {

const QColor kNoColour(Qt::transparent); // a clear brush's colour

const QString kFaceFont = QStringLiteral("Arial");
constexpr int kSmallPoints = 10;     // altitude, odometer, letters
constexpr int kDirectionPoints = 14; // direction name and distance
constexpr int kSignPoints = 8;       // the speed limit in its sign

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The speed as shown: rounded (halves to even) and taken as an unsigned 16-bit number, so it
// wraps modulo 65536 (a negative speed would show as a large number); NaN shows 0.
std::uint16_t speedNumber(double kmh) {
    const double rounded = roundHalfEven(kmh);
    if (!std::isfinite(rounded)) {
        return 0;
    }
    double wrapped = std::fmod(rounded, 65536.0);
    if (wrapped < 0.0) {
        wrapped += 65536.0;
    }
    return static_cast<std::uint16_t>(wrapped);
}

} // namespace

// The colours of the face in one palette.
struct InstrumentFace::Colours {
    QColor dial;     // navy by day
    QColor outline;  // the dial's edge, and the limit in its sign
    QColor figures;  // speed, altitude, odometer, direction, letters: yellow by day
    QColor stale;    // speed and direction of a receiver without a fix
    QColor red;      // reference distance, needle, "N", heading marker, ring of the sign
    QColor marks;    // hour marks and the bar's green
    QColor lines;    // the needle's tip, the bar's rest, the limit sign's disc
    QColor hands;    // clock hands
};

const InstrumentFace::Colours& InstrumentFace::coloursOf(Palette palette) {
    static const Colours day{QColor(0, 0, 128),     QColor(0, 0, 0),       QColor(255, 255, 0),
                             QColor(140, 140, 140), QColor(255, 0, 0),     QColor(0, 128, 0),
                             QColor(255, 255, 255), QColor(192, 192, 192)};
    static const Colours nightColours{night::kBackground, night::kBackground, night::kFigures,
                                      night::kStale,      night::kRed,        night::kMarks,
                                      night::kLines,      night::kHands};
    return palette == Palette::Night ? nightColours : day;
}

InstrumentFace::InstrumentFace(Rendering rendering)
    : rendering_(rendering), geometry_(FaceGeometry::fromSize(kSize, kSize)),
      image_(kSize, kSize, QImage::Format_ARGB32_Premultiplied), canvas_(rendering) {
    image_.fill(Qt::transparent);
}

void InstrumentFace::RedrawInstrument(const NavState& nav, const FaceInputs& inputs) {
    colours_ = &coloursOf(inputs.palette);
    // Each redraw paints a new dial on a cleared image. Clearing keeps the soft edge of the
    // disc the same at every redraw (antialiased edges drawn over themselves would darken)
    // and keeps the corners outside the dial transparent.
    if (rendering_ == Rendering::Plain) {
        image_.fill(Qt::transparent);
    } else {
        // The cleared image with the background already on it.
        const QImage& start =
            background(canvas_.state().penWidth, inputs.compassRotating, inputs.palette);
        std::memcpy(image_.bits(), start.constBits(),
                    static_cast<std::size_t>(start.sizeInBytes()));
    }
    stale_ = inputs.stale;
    canvas_.begin(image_);
    UpdateAltitudeRing(nav, inputs);
    DrawFaceBackground(nav, inputs);
    DrawSpeedNumber(nav);
    DrawAltitudeLine(nav, inputs);
    DrawOdometerLine(inputs);
    DrawDirectionName(nav);
    DrawReferenceDistance(nav, inputs);
    DrawCourseNeedle(nav, inputs);
    DrawSpeedLimitIndicator(nav, inputs);
    DrawCompassRose(nav, inputs);
    DrawClockHands(inputs);
    canvas_.end();
}

void InstrumentFace::UpdateAltitudeRing(const NavState& nav, const FaceInputs& inputs) {
    ring_.update(nav.altitudeM, nav.altitudeConverted);
    ring_.setVisible(inputs.altitudeRingVisible);
}

void InstrumentFace::DrawFaceBackground(const NavState& nav, const FaceInputs& inputs) {
    speedScale_ = SpeedScale(nav.speedKmh);
    if (rendering_ == Rendering::Plain) {
        paintBackground(canvas_, inputs.compassRotating);
        return;
    }
    // The image holds the background already. Replay its calls without painting, so the
    // canvas state (and an observer) see exactly what drawing it would have done.
    canvas_.setPaintingSuspended(true);
    paintBackground(canvas_, inputs.compassRotating);
    canvas_.setPaintingSuspended(false);
}

// 0.7 R and 0.9 R, exact for the whole pixel lengths they give on a 90-pixel face (63, 81);
// 0.7 * 90 in binary floating point falls just short of 63.
double InstrumentFace::tenthsOfRadius(int tenths) const {
    return geometry_.radius * tenths / 10.0;
}

// The background's pixels depend only on the outline width the previous redraw left, on
// the compass mode and on the palette; they are drawn once for each.
const QImage& InstrumentFace::background(int outlineWidth, bool compassRotating,
                                         Palette palette) {
    for (const Background& known : backgrounds_) {
        if (known.outlineWidth == outlineWidth && known.compassRotating == compassRotating &&
            known.palette == palette) {
            return known.pixels;
        }
    }
    QImage pixels(image_.size(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    Canvas canvas(Rendering::Plain);
    CanvasState start;
    start.penWidth = outlineWidth;
    canvas.setState(start);
    canvas.begin(pixels);
    paintBackground(canvas, compassRotating);
    canvas.end();
    backgrounds_.push_back({outlineWidth, compassRotating, palette, std::move(pixels)});
    return backgrounds_.back().pixels;
}

// The navy dial with its outline (in the pen width the previous redraw left), the fixed
// letters when the rose does not turn, and the hour marks.
void InstrumentFace::paintBackground(Canvas& canvas, bool compassRotating) const {
    const int cx = geometry_.centreX;
    const int cy = geometry_.centreY;
    canvas.setPenColor(colours_->outline);
    canvas.setBrushColor(colours_->dial);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.ellipse(0, 0, 2 * cx, 2 * cy);

    canvas.setFontColor(colours_->figures);
    canvas.setFontSize(kSmallPoints);
    canvas.setFontName(kFaceFont);
    if (!compassRotating) {
        canvas.textOut(cx - 5, 0, QStringLiteral("N"));
        canvas.textOut(cx - 5, 2 * cy - 18, QStringLiteral("S"));
        canvas.textOut(1, cy - 9, QStringLiteral("W"));
        canvas.textOut(2 * cx - 12, cy - 9, QStringLiteral("O"));
    }

    // Nine marks: none at 12, 3 and 6 o'clock.
    for (int k = 1; k <= 11; ++k) {
        if (k == 3 || k == 6) {
            continue;
        }
        canvas.setPenWidth(2);
        canvas.setPenColor(colours_->marks);
        const PixelPoint p = DialPoint(cx, cy, tenthsOfRadius(9), 30.0 * k);
        canvas.ellipse(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
        canvas.setPenWidth(2);
        canvas.setPenColor(colours_->lines);
    }
}

void InstrumentFace::DrawSpeedNumber(const NavState& nav) {
    const QString text = QString::number(speedNumber(nav.speedKmh));
    canvas_.setFontColor(stale_ ? colours_->stale : colours_->figures);
    canvas_.setFontSize(roundToInt(0.75 * geometry_.radius));
    canvas_.setFontName(kFaceFont);
    const int halfWidth = roundToInt(canvas_.textWidth(text) / 2.0);
    speedTextHalfHeight_ = roundToInt(canvas_.textHeight(text) / 2.0);
    canvas_.textOut(geometry_.centreX - halfWidth, geometry_.centreY - speedTextHalfHeight_, text);
    if (stale_)
        canvas_.setFontColor(colours_->figures); // the lines below keep their colour
}

void InstrumentFace::DrawAltitudeLine(const NavState& nav, const FaceInputs& inputs) {
    const int cx = geometry_.centreX;
    const int top = geometry_.centreY - speedTextHalfHeight_;
    canvas_.setFontSize(kSmallPoints);
    const QString current = fromUtf8(formatGeneral(nav.altitudeM, inputs.decimalSeparator));
    canvas_.textOut(cx - canvas_.textWidth(current) / 2, top, current);
    const QString lowest = fromUtf8(formatInteger(ring_.lowest()));
    canvas_.textOut(cx / 2 - canvas_.textWidth(lowest) / 2, top, lowest);
    const QString highest = fromUtf8(formatInteger(ring_.highest()));
    canvas_.textOut(cx / 2 + cx - canvas_.textWidth(highest) / 2, top, highest);
}

void InstrumentFace::DrawOdometerLine(const FaceInputs& inputs) {
    const QString text = fromUtf8(formatFixed1(inputs.totalKm, inputs.decimalSeparator) + " (" +
                                  formatFixed1(inputs.tripKm, inputs.decimalSeparator) + ")");
    // Its bottom meets the bottom of the speed number's box.
    canvas_.textOut(geometry_.centreX - canvas_.textWidth(text) / 2,
                    geometry_.centreY + speedTextHalfHeight_ - canvas_.textHeight(text), text);
    canvas_.setFontColor(colours_->figures);
}

void InstrumentFace::DrawDirectionName(const NavState& nav) {
    canvas_.setFontSize(kDirectionPoints);
    const QString text = fromUtf8(DirectionName(nav.courseDeg));
    const int halfWidth = roundToInt(canvas_.textWidth(text) / 2.0);
    if (stale_)
        canvas_.setFontColor(colours_->stale);
    canvas_.textOut(geometry_.centreX - halfWidth, geometry_.centreY - speedTextHalfHeight_ - 20,
                    text);
}

void InstrumentFace::DrawReferenceDistance(const NavState& nav, const FaceInputs& inputs) {
    const double km = ReferenceDistance(nav.positionKey);
    const QString text = fromUtf8(formatGeneral(km, inputs.decimalSeparator));
    const int halfWidth = roundToInt(canvas_.textWidth(text) / 2.0);
    canvas_.setFontColor(colours_->red);
    canvas_.textOut(geometry_.centreX - halfWidth, geometry_.centreY + speedTextHalfHeight_, text);
}

void InstrumentFace::DrawCourseNeedle(const NavState& nav, const FaceInputs& inputs) {
    if (inputs.compassRotating) {
        return;
    }
    const int cx = geometry_.centreX;
    const int cy = geometry_.centreY;
    const int radius = geometry_.radius;
    canvas_.setPenColor(colours_->red);
    canvas_.moveTo(cx, cy);
    canvas_.setPenWidth(7);
    // Grows with the speed relative to the scale; at 0 km/h a stub 3 pixels backwards.
    const int length = roundToInt(radius * nav.speedKmh / speedScale_) - 3;
    canvas_.lineTo(DialPoint(cx, cy, length, nav.courseDeg));
    canvas_.setPenWidth(2);
    canvas_.setPenColor(colours_->lines);
    canvas_.lineTo(DialPoint(cx, cy, radius - 3, nav.courseDeg));
    canvas_.setPenWidth(1);
}

// The speed warning: a bar below the speed that fills with green as the speed approaches the
// limit and is all red above it, and a small round limit sign below the bar. Leaves the brush
// clear, so the rose letters drawn next are transparent while the warning is on.
void InstrumentFace::DrawSpeedLimitIndicator(const NavState& nav, const FaceInputs& inputs) {
    if (!inputs.tempoOn) {
        return;
    }
    const int cx = geometry_.centreX;
    const int cy = geometry_.centreY;
    const SpeedBar bar = speedBar(cx, cy, nav.speedKmh, inputs.tempoLimit);
    canvas_.setPenColor(colours_->marks);
    canvas_.moveTo(bar.start);
    canvas_.setPenWidth(5);
    if (bar.overLimit) {
        canvas_.setPenColor(colours_->red);
        canvas_.lineTo(bar.end);
        canvas_.setPenWidth(1);
    } else {
        canvas_.lineTo(bar.greenEnd);
        canvas_.setPenWidth(2);
        canvas_.setPenColor(colours_->lines);
        canvas_.lineTo(bar.end);
        canvas_.setPenWidth(1);
    }

    canvas_.setFontSize(kSignPoints);
    canvas_.setFontColor(colours_->outline);
    canvas_.setPenWidth(0);
    canvas_.setPenColor(colours_->lines);
    canvas_.setBrushColor(colours_->lines);
    canvas_.setBrushStyle(BrushStyle::Solid);
    const QString limit = QString::number(inputs.tempoLimit);
    const LimitSign sign = faceLimitSign(cx, cy, canvas_.textWidth(limit));
    canvas_.ellipse(sign.disc.x1, sign.disc.y1, sign.disc.x2, sign.disc.y2);
    canvas_.setPenWidth(2);
    canvas_.setPenColor(colours_->red);
    canvas_.setBrushColor(kNoColour);
    canvas_.setBrushStyle(BrushStyle::Clear);
    canvas_.ellipse(sign.ring.x1, sign.ring.y1, sign.ring.x2, sign.ring.y2);
    canvas_.textOut(sign.text.x, sign.text.y, limit);
    canvas_.setFontSize(kSmallPoints);
}

void InstrumentFace::DrawCompassRose(const NavState& nav, const FaceInputs& inputs) {
    if (!inputs.compassRotating) {
        return;
    }
    const int cx = geometry_.centreX;
    const int cy = geometry_.centreY;
    // Every 11.25 degrees a dot; every 90 degrees a letter instead, "N" in red. Counted
    // counter-clockwise from the course, so the course points up.
    for (int i = 0; i < 32; ++i) {
        canvas_.setPenColor(i == 0 ? colours_->red : colours_->figures);
        const int t = roundToInt(360.0 - (i * 11.25 + nav.courseDeg));
        const PixelPoint p = DialPoint(cx, cy, tenthsOfRadius(9), t);
        QString letter;
        switch (i) {
        case 0:
            canvas_.setFontColor(colours_->red);
            canvas_.setFontSize(kSmallPoints);
            letter = QStringLiteral("N");
            break;
        case 8:
            letter = QStringLiteral("W");
            break;
        case 16:
            letter = QStringLiteral("S");
            break;
        case 24:
            letter = QStringLiteral("O");
            break;
        default:
            canvas_.ellipse(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
            continue;
        }
        canvas_.textOut(p.x - canvas_.textWidth(letter) / 2, p.y - canvas_.textHeight(letter) / 2,
                        letter);
        if (i == 0) {
            canvas_.setFontColor(colours_->figures);
        }
    }
    // Heading marker at the top of the dial.
    canvas_.setBrushColor(colours_->red);
    canvas_.setPenColor(colours_->red);
    canvas_.setBrushStyle(BrushStyle::Solid);
    const int w = image_.width();
    const std::array<PixelPoint, 3> marker = {{{w / 2 - 3, 0}, {w / 2 + 3, 0}, {w / 2, 6}}};
    canvas_.polygon(marker);
}

void InstrumentFace::DrawClockHands(const FaceInputs& inputs) {
    const int cx = geometry_.centreX;
    const int cy = geometry_.centreY;
    const HandAngles hands = ClockHandAngles(inputs.clock);
    canvas_.setPenWidth(2);
    canvas_.moveTo(cx, cy);
    canvas_.setPenColor(colours_->hands);
    canvas_.lineTo(DialPoint(cx, cy, tenthsOfRadius(7), hands.hourAngle));
    canvas_.moveTo(cx, cy);
    canvas_.setPenWidth(2);
    canvas_.setPenColor(colours_->hands);
    canvas_.lineTo(DialPoint(cx, cy, tenthsOfRadius(9), hands.minuteAngle));
}

} // namespace rovan
