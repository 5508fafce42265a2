// The drawing calls of each step of a redraw, recorded from the face's canvas.
#include "canvas_recorder.h"
#include "ui/dial_point.h"
#include "ui/instrument_face.h"
#include "ui/number_format.h"
#include "ui/reference_distance.h"
#include "nmea/rounding.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rovan {
namespace {

// The colours the face's drawing state is compared against, given as RGB.
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);
const QColor kBlack(0, 0, 0);

using Kind = CanvasOp::Kind;

// Width and height of `text` in Arial at `points`, measured as the face measures.
QSize measured(int points, const QString& text) {
    // A fresh canvas measures with no state left over from the face.
    Canvas probe;
    probe.setFontName(QStringLiteral("Arial"));
    probe.setFontSize(points);
    return {probe.textWidth(text), probe.textHeight(text)};
}

// Indexing "LEPT" maps the kinds Line, Ellipse, Polygon and Text, in that enum order, to one
// letter each, so a redraw reads as a string such as "ETTT…".
std::string kinds(const std::vector<CanvasOp>& ops) {
    std::string out;
    for (const CanvasOp& op : ops) {
        out += "LEPT"[static_cast<int>(op.kind)];
    }
    return out;
}

// Keeps the recorded order, so index 0 is the first call of that kind.
std::vector<CanvasOp> ofKind(const std::vector<CanvasOp>& ops, Kind kind) {
    std::vector<CanvasOp> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                 [kind](const CanvasOp& op) { return op.kind == kind; });
    return out;
}

// The text calls, by text; fails the test when `text` is not drawn exactly once.
CanvasOp textOp(const std::vector<CanvasOp>& ops, const QString& text) {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : ops) {
        if (op.kind == Kind::Text && op.text == text) {
            found.push_back(op);
        }
    }
    // With no match the failure is recorded and an empty CanvasOp comes back; with duplicates the
    // first one is returned.
    EXPECT_EQ(found.size(), 1u) << "text " << text.toStdString();
    return found.empty() ? CanvasOp{} : found.front();
}

class FaceTest : public ::testing::Test {
protected:
    // The position key "0-0" and the comma separator are the defaults the expected texts below are
    // written for, such as "5,4".
    FaceTest() {
        face.setObserver(&recorder);
        nav.positionKey = "0-0";
        inputs.decimalSeparator = ",";
    }

    // Only the recorded calls are cleared. The face keeps its own state between redraws (pen,
    // speed scale, altitude range), and several tests rely on that.
    std::vector<CanvasOp> redraw() {
        recorder.ops.clear();
        face.RedrawInstrument(nav, inputs);
        return recorder.ops;
    }

    InstrumentFace face{Rendering::Plain};
    test::CanvasRecorder recorder;
    NavState nav;
    FaceInputs inputs;
};

// 1 dial ellipse, 4 fixed letters and 9 hour marks make the 14 characters of the first part of the
// expected string.
TEST_F(FaceTest, StepsDrawInOrder) {
    inputs.compassRotating = false;
    // Dial, four fixed letters, nine hour marks; speed; three altitude texts, odometer,
    // direction, distance; needle (two lines); two hands.
    EXPECT_EQ(kinds(redraw()), "ETTTTEEEEEEEEE"
                               "T"
                               "TTTTTT"
                               "LL"
                               "LL");

    // In the rotating case the 10 ellipses are the dial and the 9 marks, followed by the speed
    // text and six more texts. Then come the 32 rose places, the P of the heading marker and the
    // two hands.
    inputs.compassRotating = true;
    // No fixed letters and no needle; the rose: a letter every eighth place, dots between,
    // then the heading marker.
    std::string rose;
    // The letters fall at i = 0, 8, 16 and 24, which gives 4 texts and 28 dots. The rotating rose
    // test counts the same 28 dots.
    for (int i = 0; i < 32; ++i) {
        rose += i % 8 == 0 ? 'T' : 'E';
    }
    EXPECT_EQ(kinds(redraw()), "EEEEEEEEEE"
                               "T"
                               "TTTTTT" +
                                   rose +
                                   "P"
                                   "LL");
}

TEST_F(FaceTest, DialOutlineKeepsThePenWidthOfThePreviousRedraw) {
    // The dial is drawn with the pen width left by the previous redraw: 1 on the first redraw,
    // then the hands' width of 2.
    for (const int expectedWidth : {1, 2, 2}) {
        const CanvasOp dial = redraw().front();
        ASSERT_EQ(dial.kind, Kind::Ellipse);
        // A bounding box of 0,0 to 180,180 puts the dial's centre at 90,90 with a radius of 90.
        EXPECT_EQ(dial.points, (std::vector<PixelPoint>{{0, 0}, {180, 180}}));
        EXPECT_EQ(dial.state.penColor, kBlack);
        EXPECT_EQ(dial.state.penWidth, expectedWidth);
        EXPECT_EQ(dial.state.brushColor, kNavy);
        EXPECT_EQ(dial.state.brushStyle, BrushStyle::Solid);
    }
}

TEST_F(FaceTest, NineHourMarksSkipTwelveThreeAndSix) {
    const auto ellipses = ofKind(redraw(), Kind::Ellipse);
    std::vector<PixelPoint> marks;
    for (const CanvasOp& op : ellipses) {
        // The marks are picked out by their green pen. Each centre is the midpoint of its
        // 2-pixel-wide box.
        if (op.state.penColor == kGreen) {
            EXPECT_EQ(op.state.penWidth, 2);
            marks.push_back(
                {(op.points[0].x + op.points[1].x) / 2, (op.points[0].y + op.points[1].y) / 2});
            EXPECT_EQ(op.points[1].x - op.points[0].x, 2);
        }
    }
    std::vector<PixelPoint> expected;
    // At radius 81 every 30°, leaving out k = 0, 3 and 6.
    for (const int k : {1, 2, 4, 5, 7, 8, 9, 10, 11}) {
        expected.push_back(DialPoint(90, 90, 81, 30.0 * k));
    }
    EXPECT_EQ(marks, expected);
}

TEST_F(FaceTest, NeedleLengthFollowsSpeedOverScale) {
    struct Case {
        double speed;
        double course;
        int scale;
        PixelPoint redEnd;
        PixelPoint whiteEnd;
    };
    // The red line runs from the centre for round(90 × speed / scale) − 3 pixels, and the white
    // line continues it out to radius 87. At zero speed, 0 − 3 = −3 turns the red line backwards
    // to y = 93. At 270° and 56 pixels the red end is x = 90 − 56 = 34.
    const std::vector<Case> cases = {
        {55.0, 0, 55, {90, 3}, {90, 3}},  // round(90 * 55 / 55) - 3 = 87
        {55.1, 0, 77, {90, 29}, {90, 3}}, // round(90 * 55.1 / 77) - 3 = 61
        {0.0, 0, 55, {90, 93}, {90, 3}},  // a stub 3 pixels backwards
        {55.0, 90, 55, {177, 90}, {177, 90}}, {100.0, 180, 100, {90, 177}, {90, 177}},
        {130.1, 270, 200, {34, 90}, {3, 90}}, // round(58.545) - 3 = 56
    };
    inputs.compassRotating = false;
    for (const Case& c : cases) {
        nav.speedKmh = c.speed;
        nav.courseDeg = c.course;
        const auto lines = ofKind(redraw(), Kind::Line);
        // Two needle lines followed by the two hands.
        ASSERT_EQ(lines.size(), 4u);
        const CanvasOp& red = lines[0];
        const CanvasOp& white = lines[1];
        EXPECT_EQ(face.speedScale(), c.scale) << "speed " << c.speed;
        EXPECT_EQ(red.points, (std::vector<PixelPoint>{{90, 90}, c.redEnd})) << "speed " << c.speed;
        EXPECT_EQ(red.state.penColor, kRed);
        EXPECT_EQ(red.state.penWidth, 7);
        EXPECT_EQ(white.points, (std::vector<PixelPoint>{c.redEnd, c.whiteEnd}))
            << "speed " << c.speed;
        EXPECT_EQ(white.state.penColor, kWhite);
        EXPECT_EQ(white.state.penWidth, 2);
    }
}

TEST_F(FaceTest, ScaleIsChosenAgainAtEveryRedraw) {
    // The scale is picked from the current speed alone, so after 200 a speed of 0 brings it back
    // down to 55.
    for (const auto& [speed, scale] :
         std::vector<std::pair<double, int>>{{55, 55}, {130.1, 200}, {0, 55}, {180.1, 250}}) {
        nav.speedKmh = speed;
        redraw();
        EXPECT_EQ(face.speedScale(), scale) << "speed " << speed;
    }
}

TEST_F(FaceTest, FixedRoseLettersStayInPlace) {
    inputs.compassRotating = false;
    nav.courseDeg = 123;
    const auto ops = redraw();
    const std::vector<std::pair<QString, PixelPoint>> letters = {
        {"N", {85, 0}}, {"S", {85, 162}}, {"W", {1, 81}}, {"O", {168, 81}}};
    for (const auto& [letter, topLeft] : letters) {
        const CanvasOp op = textOp(ops, letter);
        EXPECT_EQ(op.points.front(), topLeft) << letter.toStdString();
        EXPECT_EQ(op.state.fontColor, kYellow);
        EXPECT_EQ(op.state.fontSize, 10);
        EXPECT_EQ(op.state.fontName, QStringLiteral("Arial"));
    }
    // Only the rotating rose draws the heading marker polygon.
    EXPECT_TRUE(ofKind(ops, Kind::Polygon).empty());
    EXPECT_EQ(ofKind(ops, Kind::Ellipse).size(), 10u); // dial and hour marks only
}

TEST_F(FaceTest, RotatingRoseTurnsTheCourseUp) {
    struct Case {
        double course;
        PixelPoint n, o, s, w;
    };
    // Each letter is centred on radius 81, turned against the course. At course 90, N moves from
    // the top (90,9) to the left (9,90), so the course points up.
    const std::vector<Case> cases = {
        {0, {90, 9}, {171, 90}, {90, 171}, {9, 90}},
        {90, {9, 90}, {90, 9}, {171, 90}, {90, 171}},
        {180, {90, 171}, {9, 90}, {90, 9}, {171, 90}},
    };
    inputs.compassRotating = true;
    const QSize n = measured(10, "N");
    for (const Case& c : cases) {
        nav.courseDeg = c.course;
        const auto ops = redraw();
        const std::vector<std::pair<QString, PixelPoint>> centres = {
            {"N", c.n}, {"O", c.o}, {"S", c.s}, {"W", c.w}};
        for (const auto& [letter, centre] : centres) {
            const QSize size = measured(10, letter);
            const CanvasOp op = textOp(ops, letter);
            // The top-left is the centre minus half the measured size, using integer division.
            EXPECT_EQ(op.points.front(),
                      (PixelPoint{centre.x - size.width() / 2, centre.y - size.height() / 2}))
                << letter.toStdString() << " at course " << c.course;
            EXPECT_EQ(op.state.fontColor, letter == "N" ? kRed : kYellow);
            EXPECT_EQ(op.state.brushStyle, BrushStyle::Solid); // opaque navy boxes
            EXPECT_EQ(op.state.brushColor, kNavy);
        }
        EXPECT_EQ(textOp(ops, "N").points.front(),
                  (PixelPoint{c.n.x - n.width() / 2, c.n.y - n.height() / 2}));
        int roseDots = 0;
        for (const CanvasOp& op : ofKind(ops, Kind::Ellipse)) {
            if (op.state.penColor == kYellow) {
                ++roseDots;
                EXPECT_EQ(op.state.penWidth, 2);
            }
        }
        EXPECT_EQ(roseDots, 28);
        const auto polygons = ofKind(ops, Kind::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        // The heading marker is a small triangle at the top of the dial, pointing inward.
        EXPECT_EQ(polygons[0].points, (std::vector<PixelPoint>{{87, 0}, {93, 0}, {90, 6}}));
        EXPECT_EQ(polygons[0].state.penColor, kRed);
        EXPECT_EQ(polygons[0].state.brushColor, kRed);
        EXPECT_EQ(polygons[0].state.brushStyle, BrushStyle::Solid);
        EXPECT_EQ(ofKind(ops, Kind::Line).size(), 2u); // the hands; no needle
    }
}

TEST_F(FaceTest, ClockHandsShowTheLocalTime) {
    struct Case {
        int hour, minute, second;
        double hourAngle, minuteAngle;
    };
    // The hour angle is 30 × (hour mod 12) + minute / 2, without the seconds: 1:15:30 gives 30 +
    // 7.5 = 37.5. The minute angle does count the seconds: 6 × 15 + 30 / 10 = 93.
    const std::vector<Case> cases = {
        {14, 30, 0, 75, 180},
        {15, 30, 0, 105, 180},
        {1, 0, 0, 30, 0},
        {1, 15, 30, 37.5, 93},
    };
    for (const Case& c : cases) {
        // The hands follow the local time alone, not the GPS time.
        nav.utcHour = 7;
        inputs.clock = {static_cast<std::uint8_t>(c.hour), static_cast<std::uint8_t>(c.minute),
                        static_cast<std::uint8_t>(c.second)};
        const auto lines = ofKind(redraw(), Kind::Line);
        // With the inputs this fixture leaves, no needle is drawn, so only the two hands are
        // lines: the hour hand comes first, then the minute hand.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].points,
                  (std::vector<PixelPoint>{{90, 90}, DialPoint(90, 90, 63, c.hourAngle)}))
            << c.hour << ":" << c.minute;
        EXPECT_EQ(lines[1].points,
                  (std::vector<PixelPoint>{{90, 90}, DialPoint(90, 90, 81, c.minuteAngle)}))
            << c.hour << ":" << c.minute;
        for (const CanvasOp& hand : lines) {
            EXPECT_EQ(hand.state.penColor, kSilver);
            EXPECT_EQ(hand.state.penWidth, 2);
        }
    }
}

TEST_F(FaceTest, SpeedNumberRoundsHalvesToEvenAndIsCentred) {
    struct Case {
        double speed;
        QString text;
    };
    // Halves round to even: 67.5 gives 68, 66.5 gives 66 and 0.5 gives 0. −5 is shown as the
    // unsigned 16-bit value 65536 − 5 = 65531.
    const std::vector<Case> cases = {
        {67.5, "68"},
        {66.5, "66"},
        {0.0, "0"},
        {0.5, "0"},
        {123.4, "123"},
        // Shown as an unsigned 16-bit number.
        {-5.0, "65531"},
    };
    for (const Case& c : cases) {
        nav.speedKmh = c.speed;
        const auto ops = ofKind(redraw(), Kind::Text);
        const QSize size = measured(68, c.text);
        // The half sizes are rounded half-to-even as well. The face keeps the half height, and the
        // other texts are placed from it.
        const int halfWidth = static_cast<int>(roundHalfEven(size.width() / 2.0));
        const int halfHeight = static_cast<int>(roundHalfEven(size.height() / 2.0));
        EXPECT_EQ(face.speedTextHalfHeight(), halfHeight);
        // ops[0] is the speed only because no fixed letters are drawn before it with these inputs.
        const CanvasOp& speed = ops[0];
        EXPECT_EQ(speed.text, c.text) << "speed " << c.speed;
        EXPECT_EQ(speed.state.fontSize, 68);
        EXPECT_EQ(speed.state.fontColor, kYellow);
        EXPECT_EQ(speed.points.front(), (PixelPoint{90 - halfWidth, 90 - halfHeight}))
            << "speed " << c.speed;
    }
}

TEST_F(FaceTest, AltitudeLineShowsCurrentLowestAndHighest) {
    struct Case {
        double altitude;
        QString current, lowest, highest;
    };
    // The range carries over from case to case. The lowest value stays at 0 until −3.2 rounds to
    // −3, and the highest value 6 survives into that case. A whole 120 is shown without decimals.
    const std::vector<Case> cases = {
        {5.4, "5,4", "0", "5"},    // round(5.4) = 5 keeps the top
        {5.6, "5,6", "0", "6"},    // ... 5.6 raises it
        {-3.2, "-3,2", "-3", "6"}, // a negative altitude lowers the bottom
        {120.0, "120", "-3", "120"},
    };
    for (const Case& c : cases) {
        nav.altitudeM = c.altitude;
        const auto ops = ofKind(redraw(), Kind::Text);
        // All three altitude texts share a top edge at the top of the speed box. They are centred
        // at x = 45, 90 and 135.
        const int top = 90 - face.speedTextHalfHeight();
        const std::vector<std::pair<QString, int>> expected = {
            {c.current, 90}, {c.lowest, 45}, {c.highest, 135}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const CanvasOp& op = ops[1 + i];
            EXPECT_EQ(op.text, expected[i].first) << "altitude " << c.altitude;
            EXPECT_EQ(op.points.front(),
                      (PixelPoint{expected[i].second - measured(10, op.text).width() / 2, top}));
            EXPECT_EQ(op.state.fontSize, 10);
            EXPECT_EQ(op.state.fontColor, kYellow);
        }
    }
    EXPECT_EQ(face.altitudeRing().lowest(), -3);
    EXPECT_EQ(face.altitudeRing().highest(), 120);
}

// A drive far above sea level: the first received altitude is both the lowest and the
// highest value, instead of a lowest of 0 m and a nearly full ring. Redraws before it (no
// GGA yet, or one without an altitude) do not start the range.
TEST_F(FaceTest, FirstReceivedAltitudeStartsTheRange) {
    inputs.altitudeRingVisible = true;
    // This redraw and the next come before and after the first converted altitude. The lowest
    // value later reads 499, not 0, so the earlier redraw did not start the range.
    redraw(); // before any GGA
    nav.altitudeM = 512.3;
    nav.altitudeConverted = true;
    auto ops = ofKind(redraw(), Kind::Text);
    EXPECT_EQ(ops[2].text, "512");
    EXPECT_EQ(ops[3].text, "512");
    EXPECT_EQ(face.altitudeRing().percent(), 0);
    nav.altitudeM = 498.6;
    redraw();
    nav.altitudeM = 505.0;
    ops = ofKind(redraw(), Kind::Text);
    EXPECT_EQ(ops[2].text, "499");
    EXPECT_EQ(ops[3].text, "512");
    // The range is 499 to 512, and (505 − 499) / (512 − 499) = 6/13 ≈ 46 %.
    EXPECT_EQ(face.altitudeRing().percent(), 46);
}

TEST_F(FaceTest, OdometerLineSitsOnTheBottomOfTheSpeedBox) {
    inputs.totalKm = 1234.5;
    inputs.tripKm = 67.8;
    const CanvasOp op = textOp(redraw(), "1234,5 (67,8)");
    const QSize size = measured(10, op.text);
    // The text is centred across the dial, and its bottom edge sits on the bottom of the speed box
    // at 90 + half height.
    EXPECT_EQ(op.points.front(),
              (PixelPoint{90 - size.width() / 2, 90 + face.speedTextHalfHeight() - size.height()}));
    EXPECT_EQ(op.state.fontColor, kYellow);

    // Only the separator changes between the two redraws; the numbers stay the same.
    inputs.decimalSeparator = ".";
    textOp(redraw(), "1234.5 (67.8)");
}

TEST_F(FaceTest, DirectionNameAboveTheSpeed) {
    nav.courseDeg = 200;
    const CanvasOp op = textOp(redraw(), "SSW");
    EXPECT_EQ(op.state.fontSize, 14);
    EXPECT_EQ(op.state.fontColor, kYellow);
    // 20 pixels above the top of the speed box.
    EXPECT_EQ(op.points.front().y, 90 - face.speedTextHalfHeight() - 20);
    nav.courseDeg = 180;
    // A course of exactly 180 is named with the full word rather than a short form.
    textOp(redraw(), QString::fromUtf8("Süden"));
}

TEST_F(FaceTest, ReferenceDistanceBelowTheSpeed) {
    struct Case {
        std::string key;
        QString text;
    };
    // Keys that are empty, "0-0" or unreadable all show "0". Any other key is shown as its
    // formatted reference distance.
    const std::vector<Case> cases = {
        {"0-0", "0"},
        {"", "0"},
        {"garbage", "0"},
        {"475025-110917",
         QString::fromStdString(formatGeneral(ReferenceDistance("475025-110917"), ","))},
    };
    nav.speedKmh = 12; // a speed text that cannot be mistaken for the distance
    for (const Case& c : cases) {
        nav.positionKey = c.key;
        const auto texts = ofKind(redraw(), Kind::Text);
        // The texts come in this order: speed, three altitudes, odometer, direction, distance, so
        // the distance is at index 6.
        const CanvasOp& op = texts[6];
        EXPECT_EQ(op.text, c.text) << "key \"" << c.key << "\"";
        EXPECT_EQ(op.state.fontColor, kRed);
        EXPECT_EQ(op.state.fontSize, 14);
        EXPECT_EQ(op.points.front().y, 90 + face.speedTextHalfHeight());
    }
    // Makes sure the last case really tells a computed distance apart from "0".
    EXPECT_NE(cases.back().text, "0");
}

TEST_F(FaceTest, AltitudeRingFollowsItsMenuItem) {
    inputs.altitudeRingVisible = true;
    nav.altitudeM = 2.5;
    redraw();
    // The ring's visibility is taken from the input at each redraw.
    EXPECT_TRUE(face.altitudeRing().visible());
    EXPECT_EQ(face.altitudeRing().percent(), 40);
    inputs.altitudeRingVisible = false;
    redraw();
    EXPECT_FALSE(face.altitudeRing().visible());
}

TEST_F(FaceTest, CanvasStateCarriesOverToTheNextRedraw) {
    inputs.compassRotating = true;
    redraw();
    // The state left over is the last one set. In the rotating case the hands set the pen, the
    // heading marker sets the brush and the rose letters set the font colour. The next redraw
    // starts from this state, as the dial's pen width shows.
    EXPECT_EQ(face.canvasState().penColor, kSilver);
    EXPECT_EQ(face.canvasState().penWidth, 2);
    EXPECT_EQ(face.canvasState().brushColor, kRed); // the heading marker's
    EXPECT_EQ(face.canvasState().fontColor, kYellow);

    inputs.compassRotating = false;
    redraw();
    EXPECT_EQ(face.canvasState().brushColor, kNavy);
    // Without the rotating rose, the red 14-point distance text is the last text drawn.
    EXPECT_EQ(face.canvasState().fontColor, kRed); // the distance's
    EXPECT_EQ(face.canvasState().fontSize, 14);
}

} // namespace
} // namespace rovan
