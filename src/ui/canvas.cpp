#include "ui/canvas.h"

#include "ui/outline_font.h"
#include "nmea/round_to_int.h"

#include <QHash>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <vector>

namespace rovan {

// Qt draws glyphs up to this many pixels from its glyph cache and larger ones as outlines.
constexpr int kLargestCachedGlyph = 64;
// Widths the cached canvas remembers per font before it starts over.
constexpr qsizetype kKnownWidths = 256;

struct Canvas::LoadedFont {
    LoadedFont(const QString& name, int points, const QFont& f)
        : name(name), points(points), font(f), metrics(f) {
        if (f.pixelSize() > kLargestCachedGlyph) {
            outlines = OutlineFont::open(name);
        }
    }

    // Width of a text as drawn.
    int width(const QString& text) const {
        return outlines ? roundToInt(outlines->advance(text, font.pixelSize()))
                        : metrics.horizontalAdvance(text);
    }

    // The same, remembered: measuring shapes the text, which costs more than drawing a
    // cached copy of it.
    int knownWidth(const QString& text) const {
        if (const auto it = widths.constFind(text); it != widths.constEnd()) {
            return it.value();
        }
        if (widths.size() >= kKnownWidths) {
            widths.clear();
        }
        const int measured = width(text);
        widths.insert(text, measured);
        return measured;
    }

    QString name;
    int points;
    QFont font;
    QFontMetrics metrics;
    // Large text is drawn from these when the font file can be read (see OutlineFont).
    std::unique_ptr<OutlineFont> outlines;
    mutable QHash<QString, int> widths;
};

namespace {

// Centre of pixel (x, y) in the painter's continuous coordinates.
QPointF pixelCentre(PixelPoint p) {
    return {p.x + 0.5, p.y + 0.5};
}

// A filled ellipse of the pen colour, the shape of an ellipse no larger than its pen.
void paintDot(QPainter& painter, const QRectF& bounds, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(bounds);
}

} // namespace

int pointsToPixels(int points) {
    return roundToInt(points * 96.0 / 72.0);
}

Canvas::Canvas(Rendering rendering) : rendering_(rendering) {
    if (rendering_ == Rendering::Cached) {
        sprites_ = std::make_unique<SpriteCache>();
    }
}

Canvas::~Canvas() {
    end();
}

void Canvas::begin(QImage& image) {
    end();
    painting_ = painter_.begin(&image);
    if (painting_) {
        target_ = &image;
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
    }
}

void Canvas::end() {
    if (painting_) {
        painter_.end();
        painting_ = false;
        target_ = nullptr;
    }
}

void Canvas::setState(const CanvasState& state) {
    if (state.fontName != state_.fontName || state.fontSize != state_.fontSize) {
        current_ = nullptr;
    }
    state_ = state;
}

void Canvas::setFontName(const QString& name) {
    if (name != state_.fontName) {
        state_.fontName = name;
        current_ = nullptr;
    }
}

void Canvas::setFontSize(int points) {
    if (points != state_.fontSize) {
        state_.fontSize = points;
        current_ = nullptr;
    }
}

const Canvas::LoadedFont& Canvas::currentFont() {
    if (current_ != nullptr) {
        return *current_;
    }
    for (const auto& loaded : fonts_) {
        if (loaded->points == state_.fontSize && loaded->name == state_.fontName) {
            current_ = loaded.get();
            return *current_;
        }
    }
    QFont font(state_.fontName);
    font.setPixelSize(std::max(1, pointsToPixels(state_.fontSize)));
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    fonts_.push_back(std::make_unique<LoadedFont>(state_.fontName, state_.fontSize, font));
    current_ = fonts_.back().get();
    return *current_;
}

void Canvas::notify(CanvasOp::Kind kind, std::vector<PixelPoint> points, const QString& text) {
    if (observer_ == nullptr) {
        return;
    }
    CanvasOp op;
    op.kind = kind;
    op.points = std::move(points);
    op.text = text;
    op.state = state_;
    observer_->drawn(op);
}

int Canvas::drawnPenWidth() const {
    return std::max(1, state_.penWidth);
}

void Canvas::moveTo(int x, int y) {
    state_.penPosition = {x, y};
}

void Canvas::lineTo(int x, int y) {
    const PixelPoint from = state_.penPosition;
    const PixelPoint to{x, y};
    notify(CanvasOp::Kind::Line, {from, to});
    if (painting() && from != to) {
        const QPen pen(state_.penColor, drawnPenWidth(), Qt::SolidLine, Qt::RoundCap,
                       Qt::RoundJoin);
        const auto paint = [&pen, from, to](QPainter& painter) {
            painter.setPen(pen);
            painter.drawLine(pixelCentre(from), pixelCentre(to));
        };
        if (reusesShapes(state_.penColor)) {
            drawShape({{from, to}, false, state_.penColor.rgba(), drawnPenWidth(), 0}, {paint});
        } else {
            paint(painter_);
        }
    }
    state_.penPosition = to;
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    notify(CanvasOp::Kind::Ellipse, {{x1, y1}, {x2, y2}});
    if (!painting()) {
        return;
    }
    const QRect bounds = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, -1, -1);
    const int pen = drawnPenWidth();
    if (bounds.width() <= pen || bounds.height() <= pen) {
        // The outline alone fills the whole shape.
        drawDot(bounds);
        return;
    }
    painter_.setPen(QPen(state_.penColor, pen));
    if (state_.brushStyle == BrushStyle::Solid) {
        painter_.setBrush(state_.brushColor);
    } else {
        painter_.setBrush(Qt::NoBrush);
    }
    const double half = pen / 2.0;
    painter_.drawEllipse(QRectF(bounds).adjusted(half, half, -half, -half));
}

// Dots are drawn on a small transparent scratch image and blended from there, so that every
// dot has the same pixels wherever it sits: rasterised in place, a disc of two pixels gets a
// slightly different, lopsided coverage at each position. The cached canvas keeps the scratch
// image of each colour and size.
void Canvas::drawDot(const QRect& bounds) {
    const QRgb color = state_.penColor.rgba();
    const QImage* sprite =
        sprites_ ? sprites_->findDot(color, bounds.width(), bounds.height()) : nullptr;
    QImage pixels;
    if (sprite == nullptr) {
        pixels =
            QImage(bounds.width() + 2, bounds.height() + 2, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter dotPainter(&pixels);
        dotPainter.setRenderHint(QPainter::Antialiasing);
        paintDot(dotPainter, QRectF(1, 1, bounds.width(), bounds.height()), state_.penColor);
        dotPainter.end();
        sprite = &pixels;
    }
    painter_.drawImage(bounds.topLeft() - QPoint(1, 1), *sprite);
    if (sprites_ && sprite == &pixels) {
        sprites_->storeDot(color, bounds.width(), bounds.height(), std::move(pixels));
    }
}

void Canvas::polygon(std::span<const PixelPoint> corners) {
    notify(CanvasOp::Kind::Polygon, {corners.begin(), corners.end()});
    if (!painting()) {
        return;
    }
    QPolygonF shape;
    shape.reserve(static_cast<qsizetype>(corners.size()));
    for (const PixelPoint& p : corners) {
        shape << pixelCentre(p);
    }
    const QPen pen(state_.penColor, drawnPenWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const bool filled = state_.brushStyle == BrushStyle::Solid;
    if (!reusesShapes(state_.penColor, filled ? &state_.brushColor : nullptr)) {
        painter_.setPen(pen);
        if (filled) {
            painter_.setBrush(state_.brushColor);
        } else {
            painter_.setBrush(Qt::NoBrush);
        }
        painter_.drawPolygon(shape);
        return;
    }
    // Qt fills a polygon and then strokes its outline, two blends: one layer each.
    const QColor brush = state_.brushColor;
    const auto fill = [&shape, brush](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawPolygon(shape);
    };
    const auto outline = [&shape, &pen](QPainter& painter) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(shape);
    };
    SpriteCache::ShapeKey key{{corners.begin(), corners.end()},
                              true,
                              state_.penColor.rgba(),
                              drawnPenWidth(),
                              filled ? brush.rgba() : 0};
    if (filled) {
        drawShape(key, {fill, outline});
    } else {
        drawShape(key, {outline});
    }
}

// Lines and polygons in opaque colours that recur: the cached canvas paints each blend of
// the shape onto a transparent image of the target's size at the very same place, so the
// rasteriser gives every pixel the same coverage, and blends that layer onto the target.
// Over transparency a pixel takes the colour premultiplied by its coverage, and Qt blends
// such a pixel with the same rounding as it blends the colour at that coverage: the result
// is the one painting directly gives. The layers are blended again while the shape stays
// the same (a clock hand moves by a pixel every few seconds).
bool Canvas::reusesShapes(const QColor& pen, const QColor* brush) const {
    return sprites_ && target_->format() == QImage::Format_ARGB32_Premultiplied &&
           pen.alpha() == 255 && (brush == nullptr || brush->alpha() == 255);
}

void Canvas::drawShape(const SpriteCache::ShapeKey& key,
                       std::initializer_list<std::function<void(QPainter&)>> passes) {
    const SpriteCache::ShapeLayers* known = sprites_->findShape(key);
    if (known == nullptr) {
        // Perhaps drawn only this once (a needle moves with the speed): no layers yet.
        sprites_->storeShape(key, {});
        for (const auto& pass : passes) {
            pass(painter_);
        }
        return;
    }
    if (known->empty()) {
        // Every pixel the shape can reach: the pen's half width beyond the points (round
        // caps and joins) and a pixel of antialiasing, with room to spare.
        int left = key.points.front().x;
        int right = left;
        int top = key.points.front().y;
        int bottom = top;
        for (const PixelPoint& p : key.points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const int margin = key.penWidth / 2 + 3;
        const QRect reach = QRect(QPoint(left, top), QPoint(right, bottom))
                                .adjusted(-margin, -margin, margin, margin)
                                .intersected(target_->rect());
        SpriteCache::ShapeLayers layers;
        for (const auto& pass : passes) {
            layers.push_back(paintLayer(pass, reach));
        }
        sprites_->storeShape(key, std::move(layers));
        known = sprites_->findShape(key);
    }
    for (const SpriteCache::ShapeLayer& layer : *known) {
        painter_.drawImage(layer.at, layer.pixels);
    }
}

SpriteCache::ShapeLayer Canvas::paintLayer(const std::function<void(QPainter&)>& paint,
                                           const QRect& reach) {
    if (scratch_.size() != target_->size()) {
        scratch_ = QImage(target_->size(), QImage::Format_ARGB32_Premultiplied);
        scratch_.fill(Qt::transparent);
    }
    QPainter painter(&scratch_);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    SpriteCache::ShapeLayer layer{reach.topLeft(), scratch_.copy(reach)};
    painter.fillRect(reach, Qt::transparent); // transparent again for the next layer
    return layer;
}

void Canvas::textOut(int x, int y, const QString& text) {
    notify(CanvasOp::Kind::Text, {{x, y}}, text);
    if (!painting()) {
        return;
    }
    const LoadedFont& loaded = currentFont();
    // Large text is drawn from kept glyph layers (drawGlyphsReusing), as cheap as a copy
    // of its box would be; it changes too often (the speed number) to keep its boxes.
    if (sprites_ && !loaded.outlines && state_.brushStyle == BrushStyle::Solid &&
        state_.brushColor.alpha() == 255) {
        drawTextReusing(x, y, text, loaded);
    } else {
        drawText(x, y, text, loaded);
    }
}

void Canvas::drawText(int x, int y, const QString& text, const LoadedFont& loaded) {
    if (state_.brushStyle == BrushStyle::Solid) {
        painter_.fillRect(QRect(x, y, drawnWidth(text, loaded), loaded.metrics.height()),
                          state_.brushColor);
    }
    if (sprites_ && loaded.outlines && drawGlyphsReusing(x, y, text, loaded)) {
        return;
    }
    paintInk(painter_, x, y, text, loaded);
}

// Large text (the speed number) changes at almost every redraw, but it is made of a few
// glyphs at a few places. Each glyph's layer is painted once from its outline at its place,
// where the rasteriser gives it the coverage it has inside the whole text, as long as no two
// glyphs touch the same pixel (their coverage would add up there). Blending a layer of an
// opaque colour gives what filling the outline there gives (see reusesShapes).
bool Canvas::drawGlyphsReusing(int x, int y, const QString& text, const LoadedFont& loaded) {
    if (!reusesShapes(state_.fontColor)) {
        return false;
    }
    OutlineFont& font = *loaded.outlines;
    const int size = loaded.font.pixelSize();
    const QPoint baseline(x, y + loaded.metrics.ascent());
    std::vector<SpriteCache::ShapeLayer> layers;
    std::vector<QRect> inks;
    for (const OutlineFont::PlacedGlyph& glyph : font.layout(text, size)) {
        const SpriteCache::GlyphKey key{state_.fontName,  size,         glyph.index,
                                        x + glyph.origin, baseline.y(), state_.fontColor.rgba()};
        SpriteCache::ShapeLayer layer;
        if (const SpriteCache::ShapeLayer* known = sprites_->findGlyph(key)) {
            layer = *known;
        } else {
            // Exactly the points the whole text's outline has for this glyph.
            const QPainterPath outline =
                font.glyphPath(glyph.index, glyph.origin, size).translated(baseline);
            // Every pixel the outline touches, with a pixel to spare.
            const QRect reach = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
            layer = paintLayer(
                [&](QPainter& painter) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(state_.fontColor);
                    painter.drawPath(outline);
                },
                reach.intersected(target_->rect()));
            sprites_->storeGlyph(key, layer);
        }
        const QRect ink = QRect(layer.at, layer.pixels.size()).adjusted(1, 1, -1, -1);
        for (const QRect& other : inks) {
            if (ink.intersects(other)) {
                return false;
            }
        }
        inks.push_back(ink);
        layers.push_back(std::move(layer));
    }
    for (const SpriteCache::ShapeLayer& layer : layers) {
        painter_.drawImage(layer.at, layer.pixels);
    }
    return true;
}

// The letters alone, in the font colour, with the text's box at (x, y).
void Canvas::paintInk(QPainter& painter, int x, int y, const QString& text,
                      const LoadedFont& loaded) const {
    const QPoint baseline(x, y + loaded.metrics.ascent());
    if (loaded.outlines) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(state_.fontColor);
        painter.drawPath(loaded.outlines->path(text, loaded.font.pixelSize()).translated(baseline));
        return;
    }
    painter.setFont(loaded.font);
    painter.setPen(state_.fontColor);
    painter.drawText(baseline, text);
}

// Every pixel `text` can touch when drawn with its box at (x, y).
QRect Canvas::inkBounds(int x, int y, const QString& text, const LoadedFont& loaded) const {
    const QPoint baseline(x, y + loaded.metrics.ascent());
    if (loaded.outlines) {
        return loaded.outlines->path(text, loaded.font.pixelSize())
            .boundingRect()
            .translated(baseline)
            .toAlignedRect();
    }
    // boundingRect() covers at least every pixel the text touches, relative to the baseline.
    return loaded.metrics.boundingRect(text).translated(baseline);
}

// Text on an opaque box covers the box completely, whatever lay below: the box's pixels
// after drawing can be copied the next time the same text is drawn in the same font and
// colours. Ink that reaches beyond the box (a parenthesis, a wide letter) is blended over
// what lies there; in an opaque colour it is kept as a layer painted at the same place, as
// lines are (see reusesShapes), and used again while the text comes back there.
void Canvas::drawTextReusing(int x, int y, const QString& text, const LoadedFont& loaded) {
    SpriteCache::TextKey key{text, state_.fontName, state_.fontSize, state_.fontColor.rgba(),
                             state_.brushColor.rgba()};
    if (const SpriteCache::TextSprite* sprite = sprites_->findText(key)) {
        const bool outsideFits = sprite->outside.pixels.isNull() || sprite->drawnAt == QPoint(x, y);
        if (sprite->box.isNull() || !outsideFits) {
            drawText(x, y, text, loaded);
        } else {
            painter_.drawImage(QPoint(x, y), sprite->box);
            if (!sprite->outside.pixels.isNull())
                painter_.drawImage(sprite->outside.at, sprite->outside.pixels);
        }
        return;
    }
    drawText(x, y, text, loaded);
    const QRect box(x, y, drawnWidth(text, loaded), loaded.metrics.height());
    if (!target_->rect().contains(box)) {
        return; // only part of it is on the surface: nothing complete to copy
    }
    const QRect ink = inkBounds(x, y, text, loaded);
    SpriteCache::TextSprite sprite;
    if (ink.isEmpty() || box.contains(ink)) {
        sprite.box = target_->copy(box).convertToFormat(QImage::Format_RGB32);
    } else if (reusesShapes(state_.fontColor)) {
        sprite.box = target_->copy(box).convertToFormat(QImage::Format_RGB32);
        // Every pixel the letters can touch, with a pixel of antialiasing to spare; the box
        // itself is left out.
        const QRect reach = ink.adjusted(-2, -2, 2, 2).intersected(target_->rect());
        sprite.outside = paintLayer(
            [&](QPainter& painter) {
                paintInk(painter, x, y, text, loaded);
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.fillRect(box, Qt::transparent);
            },
            reach);
        sprite.drawnAt = QPoint(x, y);
    }
    sprites_->storeText(key, std::move(sprite));
}

int Canvas::textWidth(const QString& text) {
    return drawnWidth(text, currentFont());
}

int Canvas::drawnWidth(const QString& text, const LoadedFont& loaded) const {
    return sprites_ ? loaded.knownWidth(text) : loaded.width(text);
}

int Canvas::textHeight(const QString& /*text*/) {
    // The height of a line of the font, whatever the characters.
    return currentFont().metrics.height();
}

} // namespace rovan
