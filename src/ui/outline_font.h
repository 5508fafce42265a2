#pragma once

#include <QHash>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace rovan {

// Glyph outlines of one font file, read as designed: unscaled and unhinted, so the same text
// always has the same shape. Qt draws text above 64 pixels from outlines that FreeType hints
// again at every draw, and its hinting interpreter keeps state from glyphs loaded at other
// sizes, so the large speed number drawn by Qt can move by 1/32 pixel from one redraw to the
// next. Drawn from these outlines it cannot.
class OutlineFont {
public:
    // The font file that fontconfig chooses for `family` ("Arial" gives Liberation Sans);
    // null when there is none or it cannot be read.
    static std::unique_ptr<OutlineFont> open(const QString& family);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    // Width of `text` in pixels at `pixelSize`: the sum of its glyphs' advances and kerning.
    double advance(const QString& text, int pixelSize);
    // The outline of `text` at `pixelSize`, with the start of its baseline at (0, 0).
    QPainterPath path(const QString& text, int pixelSize);

    // Glyph by glyph: each glyph of `text` and its origin on the baseline in pixels, as
    // path() places it.
    struct PlacedGlyph {
        unsigned index;
        double origin;
    };
    std::vector<PlacedGlyph> layout(const QString& text, int pixelSize);
    // The outline of glyph `index` with its origin at (origin, 0): the very points path()
    // gives that glyph there.
    QPainterPath glyphPath(unsigned index, double origin, int pixelSize);

private:
    OutlineFont(FT_LibraryRec_* library, FT_FaceRec_* face);

    struct Glyph {
        QPainterPath outline; // font units, y up
        long advance = 0;     // font units
    };
    const Glyph& glyph(unsigned index);
    // Calls `visit(index, glyph, x)` for each glyph of `text`, x its origin in font units;
    // returns the advance of the whole text in font units.
    template <typename Visit> long walk(const QString& text, Visit visit);
    QTransform placement(double origin, int pixelSize) const;

    FT_LibraryRec_* library_;
    FT_FaceRec_* face_;
    QHash<unsigned, Glyph> glyphs_;
};

} // namespace rovan
