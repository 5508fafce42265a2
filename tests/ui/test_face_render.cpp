// The face as pixels: colours at places that do not depend on font details, and the cached
// redraw against the plain one, pixel for pixel.
#include "canvas_recorder.h"
#include "ui/dial_point.h"
#include "ui/direction_name.h"
#include "ui/instrument_face.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rovan {
namespace {

bool isNavy(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) < 20 && qGreen(p) < 20 && qBlue(p) > 110 && qBlue(p) < 145;
}
bool isYellow(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
}
bool isRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool isDark(QRgb p) {
    return qAlpha(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

NavState quietNav() {
    NavState nav;
    nav.speedKmh = 88;
    nav.courseDeg = 135; // needle towards the lower right
    nav.utcHour = 23;    // hour hand at 0 + 30 = 30 degrees ...
    nav.utcMinute = 0;   // ... minute hand straight up
    nav.positionKey = "0-0";
    return nav;
}

TEST(FaceImage, ColoursWhereTheyBelong) {
    InstrumentFace face;
    FaceInputs inputs;
    inputs.compassRotating = false;
    const NavState nav = quietNav();
    face.RedrawInstrument(nav, inputs);
    face.RedrawInstrument(nav, inputs); // outline now 2 pixels wide
    const QImage& image = face.image();
    ASSERT_EQ(image.size(), QSize(180, 180));

    // Outside the dial: transparent, so the altitude ring shows there.
    for (const QPoint corner : {QPoint(0, 0), QPoint(179, 0), QPoint(0, 179), QPoint(179, 179)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    // The black outline at the rim, 2 pixels wide (where no fixed letter covers it).
    for (const QPoint rim : {QPoint(90, 179), QPoint(90, 178), QPoint(0, 90)}) {
        EXPECT_TRUE(isDark(image.pixel(rim)))
            << rim.x() << "," << rim.y() << " " << std::hex << image.pixel(rim);
    }
    // Navy dial in free places.
    for (const QPoint free : {QPoint(60, 160), QPoint(150, 110), QPoint(30, 120)}) {
        EXPECT_TRUE(isNavy(image.pixel(free)))
            << free.x() << "," << free.y() << " " << std::hex << image.pixel(free);
    }
    // The red needle half-way out.
    const PixelPoint needle = DialPoint(90, 90, 40, 135);
    EXPECT_TRUE(isRed(image.pixel(needle.x, needle.y)));
    // A green hour mark (antialiased: greener than the dial around it).
    const PixelPoint mark = DialPoint(90, 90, 81, 240);
    const QRgb markPixel = image.pixel(mark.x, mark.y);
    EXPECT_GT(qGreen(markPixel), 60);
    EXPECT_GT(qGreen(markPixel), qBlue(markPixel));
}

TEST(FaceImage, SpeedDigitsAreYellowOnTheirNavyBox) {
    InstrumentFace face;
    test::CanvasRecorder recorder;
    face.setObserver(&recorder);
    FaceInputs inputs;
    inputs.compassRotating = true;
    NavState nav = quietNav();
    nav.speedKmh = 88;
    face.RedrawInstrument(nav, inputs);
    const CanvasOp& speed = [&]() -> const CanvasOp& {
        for (const CanvasOp& op : recorder.ops) {
            if (op.kind == CanvasOp::Kind::Text && op.text == "88") {
                return op;
            }
        }
        ADD_FAILURE() << "no speed text";
        return recorder.ops.front();
    }();
    // The lower half of the speed box: no altitude text covers it; the hands cross it but
    // only as thin lines.
    const int left = speed.points.front().x;
    const int top = 90;
    const int width = 2 * (90 - left);
    int yellow = 0;
    int navy = 0;
    int other = 0;
    for (int y = top; y < top + 30; ++y) {
        for (int x = left; x < left + width; ++x) {
            const QRgb p = face.image().pixel(x, y);
            if (isYellow(p)) {
                ++yellow;
            } else if (isNavy(p)) {
                ++navy;
            } else {
                ++other;
            }
        }
    }
    const int all = yellow + navy + other;
    EXPECT_GT(yellow, all / 8) << "digits";
    EXPECT_GT(navy, all / 4) << "box";
}

// A deterministic walk through many states: speeds, courses, altitudes, modes, keys,
// separators, limits and times, some repeated so that cached pieces are used again.
std::vector<std::pair<NavState, FaceInputs>> varied() {
    std::vector<std::pair<NavState, FaceInputs>> states;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const char* keys[] = {"0-0", "475025-110917", "", "95000-110917", "x-1", "523000-134000"};
    for (int i = 0; i < 120; ++i) {
        NavState nav;
        nav.speedKmh = next(2600) / 10.0 - (i == 7 ? 300 : 0);
        nav.courseDeg = next(3600) / 10.0;
        nav.altitudeM = next(40000) / 10.0 - 500;
        nav.utcHour = static_cast<std::uint8_t>(next(24));
        nav.utcMinute = static_cast<std::uint8_t>(next(60));
        nav.utcSecond = static_cast<std::uint8_t>(next(60));
        nav.positionKey = keys[next(6)];
        FaceInputs inputs;
        inputs.compassRotating = next(3) != 0;
        inputs.altitudeRingVisible = next(2) == 0;
        inputs.totalKm = next(1000000) / 10.0;
        inputs.tripKm = next(10000) / 100.0;
        inputs.decimalSeparator = next(2) == 0 ? "," : ".";
        inputs.clock = {static_cast<std::uint8_t>((nav.utcHour + 1 + next(2)) % 24), nav.utcMinute,
                        nav.utcSecond};
        inputs.tempoOn = next(2) == 0;
        inputs.tempoLimit = 50 + 10 * static_cast<int>(next(26));
        states.emplace_back(nav, inputs);
    }
    // Cruising: the same values again and again.
    for (int i = 0; i < 20; ++i) {
        states.push_back(states[static_cast<std::size_t>(i % 3)]);
    }
    return states;
}

// "" when both images are equal, else how many pixels differ and where the first one is.
std::string difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) {
        return "size or format";
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (count++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels, first at " + first;
}

// A receiver that lost its fix: the speed number and the direction name turn from yellow to
// grey; nothing else on the face changes, and with the fix back it is yellow again.
TEST(FaceImage, StaleValuesAreGrey) {
    InstrumentFace face;
    const NavState nav = quietNav();
    auto draw = [&](bool stale) {
        FaceInputs inputs;
        inputs.stale = stale;
        face.RedrawInstrument(nav, inputs);
        return face.image().copy();
    };
    draw(false); // the outline is 2 pixels wide from the second redraw on
    const QImage live = draw(false);
    const QImage stale = draw(true);
    const QImage again = draw(false);
    EXPECT_EQ(again, live);
    auto isGrey = [](QRgb p) {
        return qAbs(qRed(p) - qGreen(p)) < 16 && qAbs(qGreen(p) - qBlue(p)) < 16;
    };
    int changed = 0;
    int yellowBefore = 0;
    int greyAfter = 0;
    int stillYellow = 0;
    QRect where;
    for (int y = 0; y < live.height(); ++y) {
        for (int x = 0; x < live.width(); ++x) {
            if (live.pixel(x, y) == stale.pixel(x, y))
                continue;
            ++changed;
            where |= QRect(x, y, 1, 1);
            yellowBefore += isYellow(live.pixel(x, y)) ? 1 : 0;
            greyAfter += isGrey(stale.pixel(x, y)) ? 1 : 0;
            stillYellow += isYellow(stale.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(yellowBefore, 200) << "speed digits and direction name";
    EXPECT_GT(greyAfter, 200);
    EXPECT_EQ(stillYellow, 0);
    // Only the text above and at the centre: speed and direction, not the lines below.
    EXPECT_LE(where.bottom(), 90 + face.speedTextHalfHeight());
}

TEST(FaceImage, CachedRedrawPaintsExactlyWhatThePlainOneDoes) {
    InstrumentFace cached(Rendering::Cached);
    InstrumentFace plain(Rendering::Plain);
    test::CanvasRecorder cachedCalls;
    test::CanvasRecorder plainCalls;
    cached.setObserver(&cachedCalls);
    plain.setObserver(&plainCalls);
    int step = 0;
    for (const auto& [nav, inputs] : varied()) {
        cached.RedrawInstrument(nav, inputs);
        plain.RedrawInstrument(nav, inputs);
        ASSERT_EQ(difference(cached.image(), plain.image()), "")
            << "redraw " << step << ": speed " << nav.speedKmh << " course " << nav.courseDeg
            << " rotating " << inputs.compassRotating;
        ++step;
    }
    // The same calls reach an observer either way.
    ASSERT_EQ(cachedCalls.ops.size(), plainCalls.ops.size());
    for (std::size_t i = 0; i < plainCalls.ops.size(); ++i) {
        EXPECT_EQ(cachedCalls.ops[i].points, plainCalls.ops[i].points) << "call " << i;
        EXPECT_EQ(cachedCalls.ops[i].text, plainCalls.ops[i].text) << "call " << i;
        EXPECT_TRUE(cachedCalls.ops[i].state == plainCalls.ops[i].state) << "call " << i;
    }
}

} // namespace
} // namespace rovan
