#pragma once

#include "ui/dial_point.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

namespace rovan {

// Pieces a canvas has drawn before and copies instead of drawing them again: text on an
// opaque box, the glyphs of large text, the small dots of the dial, and lines and polygons (the
// clock hands, the heading marker). A copy gives exactly the pixels a new drawing would (the canvas
// only stores pieces for which that holds), it is just much cheaper than shaping and rasterising
// again.
class SpriteCache {
public:
    struct TextKey {
        QString text;
        QString fontName;
        int fontSize = 0;
        QRgb ink = 0;
        QRgb box = 0;

        bool operator==(const TextKey&) const = default;
    };

    // A dot of `color` filling a width x height ellipse, on a transparent margin of one pixel.
    // nullptr when not drawn yet.
    const QImage* findDot(QRgb color, int width, int height) const;
    void storeDot(QRgb color, int width, int height, QImage pixels);

    // A line (two points) or a polygon (its corners) in opaque colours: the pen and its
    // width, and for a polygon the brush (0 when clear).
    struct ShapeKey {
        std::vector<PixelPoint> points;
        bool polygon = false;
        QRgb pen = 0;
        int penWidth = 0;
        QRgb brush = 0;

        bool operator==(const ShapeKey&) const = default;
    };
    // One blend of a shape's drawing (a polygon has two: the fill, then the outline): the
    // premultiplied pixels it adds, to be drawn at `at`.
    struct ShapeLayer {
        QPoint at;
        QImage pixels;
    };
    using ShapeLayers = std::vector<ShapeLayer>;

    // A text drawn before: the pixels of its box, and of the ink that reaches beyond the box
    // (a parenthesis, a wide letter) the premultiplied pixels it adds there, painted at one
    // place (none when all ink is inside). A null box when the text cannot be copied.
    struct TextSprite {
        QImage box;
        ShapeLayer outside;
        QPoint drawnAt; // the text's box when the outside layer was painted
    };
    // nullptr when the text has not been seen recently.
    const TextSprite* findText(const TextKey& key);
    void storeText(const TextKey& key, TextSprite sprite);

    // One glyph of large text drawn from its outline (see Canvas::drawGlyphsReusing): the
    // font, its size in pixels, the glyph, where its origin lies on the surface, and the ink
    // colour.
    struct GlyphKey {
        QString fontName;
        int pixelSize = 0;
        unsigned index = 0;
        double originX = 0.0;
        int baselineY = 0;
        QRgb ink = 0;

        bool operator==(const GlyphKey&) const = default;
    };
    // The premultiplied pixels the glyph adds there; nullptr when not drawn yet.
    const ShapeLayer* findGlyph(const GlyphKey& key) const;
    void storeGlyph(const GlyphKey& key, ShapeLayer layer);

    // nullptr when the shape has not been drawn recently.
    const ShapeLayers* findShape(const ShapeKey& key);
    void storeShape(const ShapeKey& key, ShapeLayers layers);

private:
    // Texts live in two generations: a lookup moves a text into the recent one, and when
    // the recent one is full it becomes the older one. Texts that keep coming back stay,
    // texts shown once (a passing altitude) drop out; memory stays bounded.
    static constexpr qsizetype kTextsPerGeneration = 48;
    // Dots come in a few colours and sizes; a canvas drawing many kinds starts over.
    static constexpr std::size_t kMaxDots = 16;
    // Ten digits at the six places of a one- to three-digit speed number; a canvas drawing
    // more starts over.
    static constexpr qsizetype kMaxGlyphs = 64;
    // Shapes live in generations as texts do: the hands keep moving on, the marker stays.
    static constexpr qsizetype kShapesPerGeneration = 16;

    struct Dot {
        QRgb color;
        int width;
        int height;
        QImage pixels;
    };

    QHash<TextKey, TextSprite> recentTexts_;
    QHash<TextKey, TextSprite> olderTexts_;
    std::vector<Dot> dots_;
    QHash<GlyphKey, ShapeLayer> glyphs_;
    QHash<ShapeKey, ShapeLayers> recentShapes_;
    QHash<ShapeKey, ShapeLayers> olderShapes_;
};

size_t qHash(const SpriteCache::TextKey& key, size_t seed = 0);
size_t qHash(const SpriteCache::ShapeKey& key, size_t seed = 0);
size_t qHash(const SpriteCache::GlyphKey& key, size_t seed = 0);

} // namespace rovan
