// The canvas's drawing rules: what persists between calls, where shapes and text land.
#include "canvas_recorder.h"
#include "ui/canvas.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

const QColor kWhite(255, 255, 255);

QImage whiteImage() {
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWhite);
    return image;
}

// The smallest rectangle holding every pixel that is no longer white.
QRect paintedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite.rgba()) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

TEST(Canvas, PointsBecomePixelsAt96Dpi) {
    EXPECT_EQ(pointsToPixels(8), 11);
    EXPECT_EQ(pointsToPixels(10), 13);
    EXPECT_EQ(pointsToPixels(14), 19);
    EXPECT_EQ(pointsToPixels(60), 80);
    EXPECT_EQ(pointsToPixels(68), 91);
}

TEST(Canvas, LinesStartAtThePenPositionAndLeaveItAtTheirEnd) {
    Canvas canvas;
    test::CanvasRecorder recorder;
    canvas.setObserver(&recorder);
    canvas.moveTo(10, 20);
    canvas.lineTo(30, 40);
    canvas.lineTo(50, 5);
    canvas.moveTo(1, 2);
    canvas.lineTo(3, 4);
    ASSERT_EQ(recorder.ops.size(), 3u);
    EXPECT_EQ(recorder.ops[0].points, (std::vector<PixelPoint>{{10, 20}, {30, 40}}));
    EXPECT_EQ(recorder.ops[1].points, (std::vector<PixelPoint>{{30, 40}, {50, 5}}));
    EXPECT_EQ(recorder.ops[2].points, (std::vector<PixelPoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(canvas.state().penPosition, (PixelPoint{3, 4}));
}

TEST(Canvas, StateLastsUntilChanged) {
    Canvas canvas;
    test::CanvasRecorder recorder;
    canvas.setObserver(&recorder);
    canvas.setPenColor(QColor(255, 0, 0));
    canvas.setPenWidth(7);
    canvas.ellipse(0, 0, 10, 10);
    canvas.setPenWidth(2);
    canvas.ellipse(0, 0, 10, 10);
    canvas.textOut(0, 0, "x");
    for (const CanvasOp& op : recorder.ops) {
        EXPECT_EQ(op.state.penColor, QColor(255, 0, 0));
    }
    EXPECT_EQ(recorder.ops[0].state.penWidth, 7);
    EXPECT_EQ(recorder.ops[1].state.penWidth, 2);
    EXPECT_EQ(recorder.ops[2].state.penWidth, 2);
}

TEST(Canvas, EllipseAndItsOutlineStayInsideTheRectangle) {
    for (const int pen : {0, 1, 2, 7}) {
        QImage image = whiteImage();
        Canvas canvas;
        canvas.begin(image);
        canvas.setPenColor(QColor(0, 0, 0));
        canvas.setPenWidth(pen);
        canvas.setBrushColor(QColor(0, 0, 128));
        canvas.ellipse(10, 10, 60, 40);
        canvas.end();
        EXPECT_TRUE(QRect(10, 10, 50, 30).contains(paintedArea(image))) << "pen " << pen;
        EXPECT_EQ(image.pixel(35, 25), QColor(0, 0, 128).rgba()) << "pen " << pen; // filled
    }
}

TEST(Canvas, DotsLookTheSameEverywhere) {
    QImage image = whiteImage();
    Canvas canvas;
    canvas.begin(image);
    canvas.setPenWidth(2);
    canvas.setPenColor(QColor(0, 128, 0));
    canvas.ellipse(9, 9, 11, 11);
    canvas.ellipse(72, 33, 74, 35);
    canvas.end();
    EXPECT_EQ(image.copy(8, 8, 4, 4), image.copy(71, 32, 4, 4));
    EXPECT_NE(image.pixel(10, 10), kWhite.rgba());
}

TEST(Canvas, SolidBrushGivesTextAnOpaqueBox) {
    for (const BrushStyle style : {BrushStyle::Solid, BrushStyle::Clear}) {
        QImage image = whiteImage();
        Canvas canvas;
        canvas.begin(image);
        canvas.setFontName("Arial");
        canvas.setFontSize(14);
        canvas.setFontColor(QColor(255, 255, 0));
        canvas.setBrushColor(QColor(0, 0, 128));
        canvas.setBrushStyle(style);
        const QString text = "SSW";
        const QRect box(20, 10, canvas.textWidth(text), canvas.textHeight(text));
        canvas.textOut(box.x(), box.y(), text);
        canvas.end();
        const bool solid = style == BrushStyle::Solid;
        EXPECT_EQ(image.pixel(box.topLeft()) == QColor(0, 0, 128).rgba(), solid);
        EXPECT_EQ(image.pixel(box.bottomRight()) == QColor(0, 0, 128).rgba(), solid);
        // Just outside the box: untouched either way.
        EXPECT_EQ(image.pixel(box.left(), box.bottom() + 1), kWhite.rgba());
        EXPECT_EQ(image.pixel(box.left() - 1, box.top()), kWhite.rgba());
    }
}

TEST(Canvas, LargeTextKeepsInsideItsMeasuredBox) {
    QImage image(260, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWhite);
    Canvas canvas;
    canvas.begin(image);
    canvas.setFontName("Arial");
    canvas.setFontSize(68);
    canvas.setBrushStyle(BrushStyle::Clear);
    const QString text = "1234";
    const QRect box(5, 5, canvas.textWidth(text), canvas.textHeight(text));
    canvas.textOut(box.x(), box.y(), text);
    canvas.end();
    const QRect ink = paintedArea(image);
    EXPECT_TRUE(box.contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_GT(ink.width(), box.width() * 3 / 4); // the digits fill most of their box
}

// The same drawing by a plain and by a cached canvas, each on its own copy of `background`:
// the cached one must give exactly the same pixels.
void expectCachedDrawsLikePlain(const QImage& background,
                                const std::function<void(Canvas&)>& draw) {
    QImage plainImage = background;
    QImage cachedImage = background;
    Canvas plain(Rendering::Plain);
    Canvas cached(Rendering::Cached);
    for (auto [canvas, image] :
         {std::pair{&plain, &plainImage}, std::pair{&cached, &cachedImage}}) {
        canvas->begin(*image);
        draw(*canvas);
        canvas->end();
    }
    EXPECT_EQ(cachedImage, plainImage);
}

TEST(Canvas, CachedTextHasThePixelsOfPlainText) {
    expectCachedDrawsLikePlain(whiteImage(), [&](Canvas& canvas) {
        canvas.setFontName("Arial");
        canvas.setFontSize(10);
        canvas.setFontColor(QColor(255, 0, 0));
        canvas.setBrushColor(QColor(0, 0, 128));
        // The same text at three places: the cached canvas copies the first one.
        canvas.textOut(3, 3, "N");
        canvas.textOut(40, 50, "N");
        canvas.textOut(90, 20, "N");
    });
}

// A background with every kind of pixel a line can land on: opaque colours, half
// transparent ones and clear corners, different in every row and column.
QImage mottledImage() {
    QImage image(180, 180, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = (x + y) % 3 == 0 ? 255 : (x * 7 + y * 3) % 256;
            image.setPixel(
                x, y, qPremultiply(qRgba((x * 13) % 256, (y * 29) % 256, (x * y) % 256, alpha)));
        }
    }
    return image;
}

// Large text is drawn from glyph outlines; the cached canvas keeps each glyph's layer at its
// place. Numbers that share digits at the same places, on an opaque box and transparently
// over every kind of pixel, letters whose pixels meet ("AV", "//"), and text reaching off
// the surface.
TEST(Canvas, CachedLargeTextHasThePixelsOfPlainText) {
    for (const BrushStyle brush : {BrushStyle::Solid, BrushStyle::Clear}) {
        expectCachedDrawsLikePlain(mottledImage(), [&](Canvas& canvas) {
            canvas.setFontName("Arial");
            canvas.setFontSize(68);
            canvas.setFontColor(QColor(255, 255, 0));
            canvas.setBrushColor(QColor(0, 0, 128));
            canvas.setBrushStyle(brush);
            for (const char* text : {"188", "818", "181", "8", "81", "1 1", "AV", "//"}) {
                canvas.textOut(20, 40, text);
            }
            canvas.textOut(7, 3, "188");
            canvas.textOut(120, 100, "188");
        });
    }
}

TEST(Canvas, CachedLinesAndPolygonsHaveThePixelsOfPlainOnes) {
    // Each shape three times in a row, so over a different background each time: seen once
    // (drawn directly), seen again (its layers painted), then blended from the cache.
    struct Line {
        PixelPoint from;
        PixelPoint to;
        int width;
        QColor color;
    };
    std::vector<Line> lines;
    for (int angle = 0; angle < 360; angle += 7) {
        for (const int length : {3, 40, 81}) {
            const int width = 1 + angle % 8;
            lines.push_back({{90, 90},
                             DialPoint(90, 90, length, angle + 0.5),
                             width,
                             angle % 3 == 0 ? QColor(192, 192, 192) : QColor(255, 0, 0)});
        }
    }
    lines.push_back({{0, 0}, {179, 179}, 2, QColor(0, 128, 0)});   // corner to corner
    lines.push_back({{-5, 20}, {30, -4}, 5, QColor(255, 255, 0)}); // partly off the image
    const std::array<PixelPoint, 3> marker = {{{87, 0}, {93, 0}, {90, 6}}};
    const std::array<PixelPoint, 4> kite = {{{20, 150}, {60, 120}, {70, 170}, {30, 175}}};

    expectCachedDrawsLikePlain(mottledImage(), [&](Canvas& canvas) {
        for (const Line& line : lines) {
            canvas.setPenColor(line.color);
            canvas.setPenWidth(line.width);
            for (int time = 0; time < 3; ++time) {
                canvas.moveTo(line.from);
                canvas.lineTo(line.to);
            }
        }
        for (const bool filled : {true, false}) {
            canvas.setPenColor(QColor(255, 0, 0));
            canvas.setPenWidth(filled ? 1 : 3);
            canvas.setBrushColor(QColor(0, 0, 128));
            canvas.setBrushStyle(filled ? BrushStyle::Solid : BrushStyle::Clear);
            for (int time = 0; time < 3; ++time) {
                canvas.polygon(marker);
                canvas.polygon(kite);
            }
        }
    });
}

TEST(Canvas, CachedTextWithInkBeyondItsBoxHasThePixelsOfPlainText) {
    // Parentheses and wide letters reach beyond the box they are drawn on; what lies there
    // shows between their strokes. Each text three times at one place (drawn, kept, copied),
    // then once elsewhere, over a background different in every pixel.
    struct Line {
        int size;
        QColor ink;
        PixelPoint at;
        const char* text;
    };
    const Line lines[] = {
        {10, QColor(255, 255, 0), {40, 100}, "1234.5 (12.3)"},
        {10, QColor(255, 255, 0), {60, 130}, "0.0 (0.0)"},
        {10, QColor(255, 255, 0), {10, 40}, "W"},
        {14, QColor(255, 0, 0), {100, 60}, "(WMW)"},
        {10, QColor(255, 255, 0, 128), {20, 160}, "(half)"}, // not opaque: never kept
    };
    expectCachedDrawsLikePlain(mottledImage(), [&](Canvas& canvas) {
        canvas.setFontName("Arial");
        canvas.setBrushColor(QColor(0, 0, 128));
        for (const Line& line : lines) {
            canvas.setFontSize(line.size);
            canvas.setFontColor(line.ink);
            for (int time = 0; time < 3; ++time) {
                canvas.textOut(line.at.x, line.at.y, QString::fromUtf8(line.text));
            }
            canvas.textOut(line.at.x + 7, line.at.y - 30, QString::fromUtf8(line.text));
        }
    });
}

} // namespace
} // namespace rovan
