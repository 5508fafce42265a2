#pragma once

#include "ui/dial_point.h"
#include "ui/sprite_cache.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace rovan {

enum class BrushStyle { Solid, Clear };

// Plain draws every call anew. Cached copies pieces drawn before where the copy has exactly
// the pixels a new drawing would have: the result is the same, only cheaper.
enum class Rendering { Cached, Plain };

// Everything the canvas keeps from one drawing call to the next, and from one redraw to the
// next. Font sizes are points; the font is always regular.
struct CanvasState {
    QColor penColor{0, 0, 0};
    int penWidth = 1; // 0 draws as 1
    QColor brushColor{255, 255, 255};
    BrushStyle brushStyle = BrushStyle::Solid;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 8;
    QColor fontColor{0, 0, 0};
    PixelPoint penPosition;

    bool operator==(const CanvasState&) const = default;
};

// One drawing call with the state it was drawn in.
struct CanvasOp {
    enum class Kind { Line, Ellipse, Polygon, Text };

    Kind kind = Kind::Line;
    // Line: start and end. Ellipse: (x1, y1) and (x2, y2). Polygon: the corners.
    // Text: the top-left corner.
    std::vector<PixelPoint> points;
    QString text;
    CanvasState state;
};

// Sees every drawing call of a canvas (tests record them).
class CanvasObserver {
public:
    virtual ~CanvasObserver() = default;
    virtual void drawn(const CanvasOp& op) = 0;
};

// Font size in points as pixels at 96 dpi, so the face has the same size on every screen.
int pointsToPixels(int points);

// A drawing surface in the manner of a classic GDI canvas: pen, brush, font and pen position
// persist between calls, and each call uses them as they are.
//
// - Coordinates are pixels; (x, y) names the pixel whose top-left corner is at (x, y).
// - A line runs from the pen position to the end point (pixel centres, round caps, the end
//   pixel belongs to the line's pen width) and leaves the pen position there.
// - An ellipse (x1, y1, x2, y2) lies with its outline inside that rectangle, filled with the
//   brush when the brush is solid. A rectangle no larger than the pen is one pen-coloured dot,
//   and every dot of a size and colour has the same pixels wherever it sits.
// - Text is placed by the top-left corner of its line box (text width x line height); while
//   the brush is solid the box is first filled with the brush colour, else the text is drawn
//   transparently.
// - Font sizes are points at 96 dpi. Text above 64 pixels is drawn from the font's unhinted
//   outlines (see OutlineFont), so the same text always has the same pixels.
// Shapes and text are antialiased: the face is a modern dial that the window blends over the
// desktop, and smooth circles and needles read better on a small touch screen.
class Canvas {
public:
    explicit Canvas(Rendering rendering = Rendering::Plain);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Drawing calls paint into `image` until end(). Without an image they only change the
    // state and reach the observer.
    void begin(QImage& image);
    void end();
    void setObserver(CanvasObserver* observer) { observer_ = observer; }
    // While suspended, calls change the state and reach the observer but paint nothing (the
    // caller has put their pixels there already).
    void setPaintingSuspended(bool suspended) { suspended_ = suspended; }

    const CanvasState& state() const { return state_; }
    void setState(const CanvasState& state);

    void setPenColor(const QColor& color) { state_.penColor = color; }
    void setPenWidth(int width) { state_.penWidth = width; }
    void setBrushColor(const QColor& color) { state_.brushColor = color; }
    void setBrushStyle(BrushStyle style) { state_.brushStyle = style; }
    void setFontName(const QString& name);
    void setFontSize(int points);
    void setFontColor(const QColor& color) { state_.fontColor = color; }

    void moveTo(int x, int y);
    void moveTo(PixelPoint p) { moveTo(p.x, p.y); }
    void lineTo(int x, int y);
    void lineTo(PixelPoint p) { lineTo(p.x, p.y); }
    void ellipse(int x1, int y1, int x2, int y2);
    void polygon(std::span<const PixelPoint> corners);
    void textOut(int x, int y, const QString& text);

    // Measured in the current font.
    int textWidth(const QString& text);
    int textHeight(const QString& text);

private:
    struct LoadedFont;

    const LoadedFont& currentFont();
    void notify(CanvasOp::Kind kind, std::vector<PixelPoint> points, const QString& text = {});
    bool painting() const { return painting_ && !suspended_; }
    int drawnPenWidth() const;
    void drawDot(const QRect& bounds);
    // Whether the cached canvas may blend a shape of these opaque colours from its cache.
    bool reusesShapes(const QColor& pen, const QColor* brush = nullptr) const;
    // Draws the shape `key` whose blends `passes` paint: seen for the first time, directly;
    // seen again, through layers that are kept and blended again as long as it recurs.
    void drawShape(const SpriteCache::ShapeKey& key,
                   std::initializer_list<std::function<void(QPainter&)>> passes);
    SpriteCache::ShapeLayer paintLayer(const std::function<void(QPainter&)>& paint,
                                       const QRect& reach);
    void drawText(int x, int y, const QString& text, const LoadedFont& loaded);
    void paintInk(QPainter& painter, int x, int y, const QString& text,
                  const LoadedFont& loaded) const;
    void drawTextReusing(int x, int y, const QString& text, const LoadedFont& loaded);
    // Large text's letters from kept glyph layers; false (nothing drawn) when that would not
    // give the pixels of the whole outline.
    bool drawGlyphsReusing(int x, int y, const QString& text, const LoadedFont& loaded);
    QRect inkBounds(int x, int y, const QString& text, const LoadedFont& loaded) const;
    // Width of `text` as drawn; the cached canvas remembers it.
    int drawnWidth(const QString& text, const LoadedFont& loaded) const;

    Rendering rendering_;
    CanvasState state_;
    CanvasObserver* observer_ = nullptr;
    QImage* target_ = nullptr;
    QPainter painter_;
    bool painting_ = false;
    bool suspended_ = false;
    std::unique_ptr<SpriteCache> sprites_;
    // Transparent between uses; shape layers are painted on it.
    QImage scratch_;
    // Fonts already resolved, by name and size; looked up again only when those change.
    std::vector<std::unique_ptr<LoadedFont>> fonts_;
    const LoadedFont* current_ = nullptr;
};

} // namespace rovan
