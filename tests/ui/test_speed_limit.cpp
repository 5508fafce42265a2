// The speed warning on the face: the bar and sign geometry as tables, then the drawing calls
// of the speed-limit step recorded from the face's canvas, the canvas state it leaves for the
// rose, and the pixels it paints. The limit's steps and the beep: tests/trip.
#include "canvas_recorder.h"
#include "trip/speed_warning.h"
#include "ui/instrument_face.h"
#include "ui/speed_limit_indicator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace rovan {
namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kNavy(0, 0, 128);

using Kind = CanvasOp::Kind;

struct BarCase {
    double speed;
    int limit;
    bool over;
    int green; // pixels of the green part when not over
};

// Speeds are compared rounded to whole km/h, halves to even.
const std::vector<BarCase> kBarCases = {
    {100.4, 100, false, 80}, // round(80.32)
    {100.5, 100, false, 80}, // rounds to 100; round(80.4)
    {100.6, 100, true, 0},   // rounds to 101
    {101.5, 100, true, 0},   // rounds to 102
    {50.0, 100, false, 40},
    {33.3, 120, false, 22}, // round(22.2)
    {0.0, 100, false, 0},
    {50.5, 50, false, 80}, // rounds to 50; round(80.8) = 81 would reach past the bar
    {60.5, 60, false, 80}, // rounds to 60 (even); 80.67 kept at the bar's end
    {0.0, 0, false, 0},    // limit 0: an empty bar, no division by zero
    {0.5, 0, false, 0},    // rounds to 0
    {0.6, 0, true, 0},
    {0.0, -10, true, 0},     // below 0 every speed is over
    {-20.0, -10, false, 80}, // (a negative speed) kept within the bar
    {std::numeric_limits<double>::quiet_NaN(), 100, false, 0},
    {1e12, 100, true, 0},
};

TEST(SpeedBar, OverTheLimitAndLengthOfTheGreenPart) {
    for (const BarCase& c : kBarCases) {
        EXPECT_EQ(overSpeedLimit(c.speed, c.limit), c.over)
            << "speed " << c.speed << " limit " << c.limit;
        if (!c.over) {
            EXPECT_EQ(speedBarGreenLength(c.speed, c.limit), c.green)
                << "speed " << c.speed << " limit " << c.limit;
        }
        const SpeedBar bar = speedBar(90, 90, c.speed, c.limit);
        EXPECT_EQ(bar.overLimit, c.over);
        EXPECT_EQ(bar.start, (PixelPoint{50, 142}));
        EXPECT_EQ(bar.end, (PixelPoint{130, 142}));
        EXPECT_EQ(bar.greenEnd, (PixelPoint{50 + c.green, 142}))
            << "speed " << c.speed << " limit " << c.limit;
    }
}

TEST(LimitSignGeometry, FaceSignAndDialogSign) {
    struct Case {
        int textWidth;
        LimitSign expected;
    };
    // A disc of radius (width div 2) + 3 centred at (cx, cy + 66), digits from cy + 59.
    const std::vector<Case> cases = {
        {20, {{77, 143, 103, 169}, {77, 143, 103, 169}, {80, 149}}},
        {21, {{77, 143, 103, 169}, {77, 143, 103, 169}, {80, 149}}},
        {0, {{87, 153, 93, 159}, {87, 153, 93, 159}, {90, 149}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(faceLimitSign(90, 90, c.textWidth), c.expected) << "width " << c.textWidth;
    }
    EXPECT_EQ(faceLimitSign(40, 10, 30).text, (PixelPoint{25, 69}));

    EXPECT_EQ(dialogLimitSign(185, 185, 100, 90),
              (LimitSign{{5, 5, 180, 180}, {12, 12, 173, 173}, {42, 47}}));
    EXPECT_EQ(dialogLimitSign(185, 185, 45, 91).text, (PixelPoint{70, 47}));
}

// Width of `text` in Arial at `points`, measured as the face measures.
int measuredWidth(int points, const QString& text) {
    Canvas probe;
    probe.setFontName(QStringLiteral("Arial"));
    probe.setFontSize(points);
    return probe.textWidth(text);
}

class SpeedLimitStep : public ::testing::Test {
protected:
    SpeedLimitStep() {
        face.setObserver(&recorder);
        nav.positionKey = "0-0";
        inputs.compassRotating = false; // the needle, no rose: the step's calls come last
        inputs.tempoOn = true;
    }

    std::vector<CanvasOp> redraw() {
        recorder.ops.clear();
        face.RedrawInstrument(nav, inputs);
        return recorder.ops;
    }

    // The calls of the speed-limit step: after the dial, its letters and marks (14), the
    // texts (7) and the needle (2), before the two clock hands.
    std::vector<CanvasOp> stepCalls() {
        const std::vector<CanvasOp> ops = redraw();
        constexpr std::size_t kBefore = 14 + 7 + 2;
        if (ops.size() < kBefore + 2) {
            ADD_FAILURE() << "only " << ops.size() << " calls";
            return {};
        }
        return {ops.begin() + kBefore, ops.end() - 2};
    }

    InstrumentFace face{Rendering::Plain};
    test::CanvasRecorder recorder;
    NavState nav;
    FaceInputs inputs;
};

TEST_F(SpeedLimitStep, SwitchedOffDrawsNothing) {
    inputs.tempoOn = false;
    nav.speedKmh = 250;
    EXPECT_TRUE(stepCalls().empty());
}

TEST_F(SpeedLimitStep, BarAndSignForLimitsAndSpeeds) {
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " limit " << c.limit);
        nav.speedKmh = c.speed;
        inputs.tempoLimit = c.limit;
        const std::vector<CanvasOp> ops = stepCalls();

        const std::size_t barLines = c.over ? 1 : 2;
        ASSERT_EQ(ops.size(), barLines + 3);
        if (c.over) {
            EXPECT_EQ(ops[0].points, (std::vector<PixelPoint>{{50, 142}, {130, 142}}));
            EXPECT_EQ(ops[0].state.penColor, kRed);
            EXPECT_EQ(ops[0].state.penWidth, 5);
        } else {
            const PixelPoint greenEnd{50 + c.green, 142};
            EXPECT_EQ(ops[0].points, (std::vector<PixelPoint>{{50, 142}, greenEnd}));
            EXPECT_EQ(ops[0].state.penColor, kGreen);
            EXPECT_EQ(ops[0].state.penWidth, 5);
            EXPECT_EQ(ops[1].points, (std::vector<PixelPoint>{greenEnd, {130, 142}}));
            EXPECT_EQ(ops[1].state.penColor, kWhite);
            EXPECT_EQ(ops[1].state.penWidth, 2);
        }

        const QString limit = QString::number(c.limit);
        const LimitSign sign = faceLimitSign(90, 90, measuredWidth(8, limit));
        const CanvasOp& disc = ops[barLines];
        const CanvasOp& ring = ops[barLines + 1];
        const CanvasOp& text = ops[barLines + 2];
        const std::vector<PixelPoint> bounds = {{sign.disc.x1, sign.disc.y1},
                                                {sign.disc.x2, sign.disc.y2}};
        ASSERT_EQ(disc.kind, Kind::Ellipse);
        EXPECT_EQ(disc.points, bounds);
        EXPECT_EQ(disc.state.penColor, kWhite);
        EXPECT_EQ(disc.state.penWidth, 0);
        EXPECT_EQ(disc.state.brushColor, kWhite);
        EXPECT_EQ(disc.state.brushStyle, BrushStyle::Solid);
        ASSERT_EQ(ring.kind, Kind::Ellipse);
        EXPECT_EQ(ring.points, bounds);
        EXPECT_EQ(ring.state.penColor, kRed);
        EXPECT_EQ(ring.state.penWidth, 2);
        EXPECT_EQ(ring.state.brushStyle, BrushStyle::Clear);
        ASSERT_EQ(text.kind, Kind::Text);
        EXPECT_EQ(text.text, limit);
        EXPECT_EQ(text.points.front(), sign.text);
        EXPECT_EQ(text.state.fontSize, 8);
        EXPECT_EQ(text.state.fontColor, kBlack);
        EXPECT_EQ(text.state.brushStyle, BrushStyle::Clear); // drawn transparently
    }
}

TEST_F(SpeedLimitStep, SignIsCentredBelowTheBarForEveryLimitWidth) {
    for (const int limit : {50, 100, 300, 5, 12345, -40}) {
        inputs.tempoLimit = limit;
        const std::vector<CanvasOp> ops = stepCalls();
        ASSERT_FALSE(ops.empty());
        const CanvasOp& disc = ops[ops.size() - 3];
        EXPECT_EQ(disc.points[0].x + disc.points[1].x, 180) << "limit " << limit;
        EXPECT_EQ(disc.points[0].y + disc.points[1].y, 2 * 156) << "limit " << limit;
        EXPECT_EQ(ops.back().points.front().y, 149);
    }
}

TEST_F(SpeedLimitStep, LeavesTheBrushClearForTheRoseAndTheFontAtTen) {
    inputs.compassRotating = true;
    nav.speedKmh = 80;
    const std::vector<CanvasOp> ops = redraw();
    bool afterSign = false;
    int letters = 0;
    for (const CanvasOp& op : ops) {
        if (op.kind == Kind::Text && op.state.fontColor == kBlack) {
            afterSign = true; // the limit's digits
            continue;
        }
        if (afterSign && op.kind == Kind::Text) {
            ++letters;
            EXPECT_EQ(op.state.brushStyle, BrushStyle::Clear) << op.text.toStdString();
            EXPECT_EQ(op.state.fontSize, 10) << op.text.toStdString();
        }
    }
    EXPECT_EQ(letters, 4); // N, W, S, O over the dial, not on navy boxes

    // With the rose fixed nothing sets the brush after the sign: the redraw ends with it clear,
    // and the next dial still sets its own navy brush.
    inputs.compassRotating = false;
    redraw();
    EXPECT_EQ(face.canvasState().brushStyle, BrushStyle::Clear);
    EXPECT_EQ(face.canvasState().fontSize, 10);
    EXPECT_EQ(face.canvasState().penWidth, 2); // the clock hands'
    const CanvasOp dial = redraw().front();
    EXPECT_EQ(dial.state.brushColor, kNavy);
    EXPECT_EQ(dial.state.brushStyle, BrushStyle::Solid);
    EXPECT_EQ(dial.state.penWidth, 2);
}

bool isGreen(QRgb p) {
    return qRed(p) < 60 && qGreen(p) > 90 && qBlue(p) < 60;
}
bool isRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool isWhite(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

TEST(SpeedLimitPixels, GreenWhiteOrRedBarAndRedRingedWhiteSign) {
    InstrumentFace face;
    FaceInputs inputs;
    inputs.compassRotating = false;
    inputs.tempoOn = true;
    inputs.tempoLimit = 100;
    NavState nav;
    nav.positionKey = "0-0";
    nav.courseDeg = 0; // needle straight up, away from the bar
    nav.speedKmh = 50; // green up to x = 90, then white
    face.RedrawInstrument(nav, inputs);
    const QImage& image = face.image();
    EXPECT_TRUE(isGreen(image.pixel(60, 142))) << std::hex << image.pixel(60, 142);
    EXPECT_TRUE(isWhite(image.pixel(120, 142))) << std::hex << image.pixel(120, 142);

    nav.speedKmh = 130;
    face.RedrawInstrument(nav, inputs);
    EXPECT_TRUE(isRed(image.pixel(60, 142))) << std::hex << image.pixel(60, 142);
    EXPECT_TRUE(isRed(image.pixel(120, 142))) << std::hex << image.pixel(120, 142);

    // The ring's bottom and the disc just inside it, below the digits.
    const LimitSign sign = faceLimitSign(90, 90, measuredWidth(8, QStringLiteral("100")));
    EXPECT_TRUE(isRed(image.pixel(90, sign.ring.y2 - 1)))
        << std::hex << image.pixel(90, sign.ring.y2 - 1);
    EXPECT_TRUE(isWhite(image.pixel(90, sign.ring.y2 - 3)))
        << std::hex << image.pixel(90, sign.ring.y2 - 3);
}

} // namespace
} // namespace rovan
