#pragma once

#include "trip/altitude_ring.h"
#include "trip/day_night.h"
#include "cli/clock_time.h"
#include "ui/canvas.h"
#include "ui/face_geometry.h"
#include "nmea/nav_state.h"

#include <QImage>
#include <string>
#include <vector>

namespace rovan {

// What a redraw reads besides the navigation state.
struct FaceInputs {
    double tripKm = 0.0;
    double totalKm = 0.0;
    bool compassRotating = true;        // "&Kompass" checked: the rose turns, course up
    bool altitudeRingVisible = false;   // "&Höhenring" checked
    int tempoLimit = 100;               // speed warning: limit in km/h ...
    bool tempoOn = false;               // ... and whether it is switched on
    std::string decimalSeparator = "."; // systemDecimalSeparator() in the program
    ClockTime clock;                    // the hands' local time: LocalClock in the program
    // The receiver has lost its fix: the speed number and the direction name are drawn in
    // grey, so a frozen value never passes for a live one.
    bool stale = false;
    // The night palette: a black dial, figures in dim amber (night_look.h).
    Palette palette = Palette::Day;
};

// The round instrument: draws the whole face into a 180 x 180 image at each redraw and keeps
// the values that live from one redraw to the next (the canvas state, the needle's scale, the
// altitude ring). The window shows image() over its altitude ring gauge; outside the dial the
// image is transparent, so the ring shows between the dial and the window's round edge.
class InstrumentFace {
public:
    static constexpr int kSize = 180;

    // Plain draws every shape at every redraw. Cached keeps what does not change between
    // redraws (the background, text boxes, dots) and paints the very same pixels in a
    // fraction of the time; the program uses Cached.
    explicit InstrumentFace(Rendering rendering = Rendering::Cached);

    // Steps of a redraw, in order: altitude ring, background, speed number, altitude line,
    // odometer line, direction name, reference distance, course needle, speed-limit
    // indicator, compass rose, clock hands. Keeping the window on top is the window's job.
    void RedrawInstrument(const NavState& nav, const FaceInputs& inputs);

    const QImage& image() const { return image_; }
    const AltitudeRing& altitudeRing() const { return ring_; }
    FaceGeometry geometry() const { return geometry_; }
    // Full-scale speed of the needle, set at each redraw.
    int speedScale() const { return speedScale_; }
    // Rounded half height of the speed number of the last redraw.
    int speedTextHalfHeight() const { return speedTextHalfHeight_; }
    // Pen, brush, font and pen position left by the last redraw.
    const CanvasState& canvasState() const { return canvas_.state(); }
    // Every drawing call of the following redraws goes to `observer` too (tests).
    void setObserver(CanvasObserver* observer) { canvas_.setObserver(observer); }

private:
    void UpdateAltitudeRing(const NavState& nav, const FaceInputs& inputs);
    void DrawFaceBackground(const NavState& nav, const FaceInputs& inputs);
    void paintBackground(Canvas& canvas, bool compassRotating) const;
    void DrawSpeedNumber(const NavState& nav);
    void DrawAltitudeLine(const NavState& nav, const FaceInputs& inputs);
    void DrawOdometerLine(const FaceInputs& inputs);
    void DrawDirectionName(const NavState& nav);
    void DrawReferenceDistance(const NavState& nav, const FaceInputs& inputs);
    void DrawCourseNeedle(const NavState& nav, const FaceInputs& inputs);
    void DrawSpeedLimitIndicator(const NavState& nav, const FaceInputs& inputs);
    void DrawCompassRose(const NavState& nav, const FaceInputs& inputs);
    void DrawClockHands(const FaceInputs& inputs);

    // The background as drawn onto a cleared image, for one outline width and compass mode.
    struct Background {
        int outlineWidth;
        bool compassRotating;
        Palette palette;
        QImage pixels;
    };
    const QImage& background(int outlineWidth, bool compassRotating, Palette palette);
    struct Colours;
    static const Colours& coloursOf(Palette palette);
    double tenthsOfRadius(int tenths) const;

    Rendering rendering_;
    const Colours* colours_ = nullptr; // of the palette of the redraw in progress
    FaceGeometry geometry_;
    QImage image_;
    Canvas canvas_;
    std::vector<Background> backgrounds_;
    AltitudeRing ring_;
    int speedScale_ = 0;
    bool stale_ = false;
    int speedTextHalfHeight_ = 0;
};

} // namespace rovan
