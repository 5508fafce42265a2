/*
 * Reads the glyph outlines of one font through fontconfig and FreeType and turns them into Qt
 * painter paths. open() finds the file and creates a FreeType library and face, which the object
 * owns until it is destroyed. glyph() loads each glyph once, unscaled and unhinted, and caches its
 * outline and advance in font units. walk() steps through a text's code points and sums kerning
 * and advances in font units. advance(), path() and layout() all go through walk() and scale only
 * at the end, so the origins that layout() reports are the ones path() uses.
 */
#include "ui/outline_font.h"

#include <QStringView>
#include <QTransform>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <optional>

namespace rovan {

namespace {

// A font file and the index of the face inside it, as fontconfig reports them.
struct FontFile {
    QByteArray path;
    int index = 0;
};

// The file fontconfig matches for `family`, as Qt's own font database does.
std::optional<FontFile> findFontFile(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Applies the configured aliases and defaults before matching; this is how a family such as
    // "Arial" reaches a substitute file.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The query pattern is not needed once the match exists; the match itself is freed below after
    // it is read.
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        int index = 0;
        // The face index stays 0 when the match carries none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        file = FontFile{QByteArray(reinterpret_cast<const char*>(path)), index};
    }
    FcPatternDestroy(match);
    return file;
}

QPointF toPoint(const FT_Vector* v) {
    return {static_cast<qreal>(v->x), static_cast<qreal>(v->y)};
}

// FreeType walks an outline through these; conic (quadratic) and cubic segments as given.
const FT_Outline_Funcs kToPath = {
    [](const FT_Vector* to, void* path) {
        // Each callback returns 0 so that FreeType goes on through the outline.
        static_cast<QPainterPath*>(path)->moveTo(toPoint(to));
        return 0;
    },
    [](const FT_Vector* to, void* path) {
        static_cast<QPainterPath*>(path)->lineTo(toPoint(to));
        return 0;
    },
    [](const FT_Vector* control, const FT_Vector* to, void* path) {
        static_cast<QPainterPath*>(path)->quadTo(toPoint(control), toPoint(to));
        return 0;
    },
    [](const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* path) {
        static_cast<QPainterPath*>(path)->cubicTo(toPoint(control1), toPoint(control2),
                                                  toPoint(to));
        return 0;
    },
    0,
    0,
};

} // namespace

std::unique_ptr<OutlineFont> OutlineFont::open(const QString& family) {
    const std::optional<FontFile> file = findFontFile(family);
    if (!file) {
        return nullptr;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return nullptr;
    }
    FT_Face face = nullptr;
    // A face without outlines has nothing to draw, so it counts as unusable.
    if (FT_New_Face(library, file->path.constData(), file->index, &face) != 0 ||
        !FT_IS_SCALABLE(face)) {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::unique_ptr<OutlineFont>(new OutlineFont(library, face));
}

OutlineFont::OutlineFont(FT_LibraryRec_* library, FT_FaceRec_* face)
    : library_(library), face_(face) {}

// The face is freed before the library that created it.
OutlineFont::~OutlineFont() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

const OutlineFont::Glyph& OutlineFont::glyph(unsigned index) {
    if (const auto it = glyphs_.constFind(index); it != glyphs_.constEnd()) {
        return it.value();
    }
    Glyph loaded;
    // A glyph that fails to load is cached empty, with zero advance, so it is not tried again and
    // takes no room.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ==
        0) {
        loaded.advance = face_->glyph->advance.x;
        if (face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Overlapping contours of a glyph fill as one shape under the winding rule.
            loaded.outline.setFillRule(Qt::WindingFill);
            FT_Outline_Decompose(&face_->glyph->outline, &kToPath, &loaded.outline);
            loaded.outline.closeSubpath();
        }
    }
    return glyphs_.insert(index, std::move(loaded)).value();
}

template <typename Visit> long OutlineFont::walk(const QString& text, Visit visit) {
    long x = 0;
    unsigned previous = 0;
    for (const char32_t code : QStringView(text).toUcs4()) {
        // A code point the font lacks gives glyph 0; kerning is skipped after such a glyph, as it
        // is at the start.
        const unsigned index = FT_Get_Char_Index(face_, code);
        if (previous != 0 && FT_HAS_KERNING(face_)) {
            FT_Vector kerning{0, 0};
            // Unscaled kerning is in font units, like the advances it is added to.
            FT_Get_Kerning(face_, previous, index, FT_KERNING_UNSCALED, &kerning);
            x += kerning.x;
        }
        const Glyph& g = glyph(index);
        visit(index, g, x);
        x += g.advance;
        previous = index;
    }
    return x;
}

double OutlineFont::advance(const QString& text, int pixelSize) {
    const long units = walk(text, [](unsigned, const Glyph&, long) {});
    // Scaled once from the font-unit total: 1024 units in a 2048-unit em at 120 pixels gives 60
    // pixels.
    return static_cast<double>(units) * pixelSize / face_->units_per_EM;
}

// Font units have y up; the surface has y down.
QTransform OutlineFont::placement(double origin, int pixelSize) const {
    const double scale = static_cast<double>(pixelSize) / face_->units_per_EM;
    // Maps (x, y) to (scale·x + origin, -scale·y); at 64 pixels and 2048 units per em the scale is
    // 0.03125.
    return QTransform(scale, 0, 0, -scale, origin, 0);
}

QPainterPath OutlineFont::path(const QString& text, int pixelSize) {
    const double scale = static_cast<double>(pixelSize) / face_->units_per_EM;
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    walk(text, [&](unsigned, const Glyph& g, long x) {
        result.addPath(placement(static_cast<double>(x) * scale, pixelSize).map(g.outline));
    });
    return result;
}

std::vector<OutlineFont::PlacedGlyph> OutlineFont::layout(const QString& text, int pixelSize) {
    const double scale = static_cast<double>(pixelSize) / face_->units_per_EM;
    std::vector<PlacedGlyph> glyphs;
    walk(text, [&](unsigned index, const Glyph&, long x) {
        glyphs.push_back({index, static_cast<double>(x) * scale});
    });
    return glyphs;
}

QPainterPath OutlineFont::glyphPath(unsigned index, double origin, int pixelSize) {
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    result.addPath(placement(origin, pixelSize).map(glyph(index).outline));
    return result;
}

} // namespace rovan
