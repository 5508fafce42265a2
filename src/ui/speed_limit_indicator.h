#pragma once

#include "ui/dial_point.h"

namespace rovan {

// The speed warning ("Tempomat") in pixels: the bar and the round limit sign on the face,
// and the larger sign of the dialog. No drawing here; the limit rules are the trip's
// (trip/speed_warning.h).

// The bar lies 52 pixels below the face centre and is 80 pixels wide, centred.
constexpr int kSpeedBarLength = 80;
constexpr int kSpeedBarBelowCentre = 52;

// Pixels of the bar's green part at or below the limit: round(speed x 80 / limit), kept
// within the bar (0 to 80). A limit of 0 gives an empty bar instead of dividing by zero.
int speedBarGreenLength(double speedKmh, int tempoLimit);

// The bar of one redraw around the face centre (cx, cy).
struct SpeedBar {
    bool overLimit = false; // the whole bar red
    PixelPoint start;       // left end
    PixelPoint greenEnd;    // where the green part ends and the thin white rest begins;
                            // the start when over the limit
    PixelPoint end;         // right end

    bool operator==(const SpeedBar&) const = default;
};
SpeedBar speedBar(int cx, int cy, double speedKmh, int tempoLimit);

// An ellipse as the canvas takes it: the bounding rectangle from (x1, y1) to (x2, y2).
struct EllipseBounds {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool operator==(const EllipseBounds&) const = default;
};

// A round speed-limit sign: a white disc, a red ring, the limit in black digits.
struct LimitSign {
    EllipseBounds disc;
    EllipseBounds ring;
    PixelPoint text; // top-left corner of the digits

    bool operator==(const LimitSign&) const = default;
};

// The small sign below the bar, centred at (cx, cy + 66): disc and ring share one ellipse
// of radius (text width div 2) + 3 around the digits.
LimitSign faceLimitSign(int cx, int cy, int textWidth);

// The dialog's sign filling a paint box of width x height: disc 5 pixels in from the edge,
// ring 12 pixels in, digits centred.
LimitSign dialogLimitSign(int width, int height, int textWidth, int textHeight);

} // namespace rovan
