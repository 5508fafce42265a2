/*
 * Keeps previously drawn pieces in hash maps keyed by everything that affects their pixels, with
 * bounded memory. Texts and shapes live in two generations each: a lookup that finds a piece only
 * in the older map moves it into the recent one, and a store into a full recent map turns it into
 * the older one. Glyphs and dots each have a single store that is emptied when it is full.
 * Pointers returned by the find methods point into these containers, so a later store can
 * invalidate them.
 */
#include "ui/sprite_cache.h"

namespace rovan {

size_t qHash(const SpriteCache::TextKey& key, size_t seed) {
    return qHashMulti(seed, key.text, key.fontName, key.fontSize, key.ink, key.box);
}

size_t qHash(const SpriteCache::ShapeKey& key, size_t seed) {
    // The points are hashed one by one after the fixed fields, so the order of the corners counts,
    // just as it does in the key's equality.
    size_t hash = qHashMulti(seed, key.polygon, key.pen, key.penWidth, key.brush);
    for (const PixelPoint& p : key.points) {
        hash = qHashMulti(hash, p.x, p.y);
    }
    return hash;
}

size_t qHash(const SpriteCache::GlyphKey& key, size_t seed) {
    return qHashMulti(seed, key.fontName, key.pixelSize, key.index, key.originX, key.baselineY,
                      key.ink);
}

const SpriteCache::ShapeLayer* SpriteCache::findGlyph(const GlyphKey& key) const {
    const auto it = glyphs_.constFind(key);
    return it == glyphs_.constEnd() ? nullptr : &it.value();
}

void SpriteCache::storeGlyph(const GlyphKey& key, ShapeLayer layer) {
    // At 64 entries the whole map is dropped before inserting, so the 65th glyph leaves a map of
    // one.
    if (glyphs_.size() >= kMaxGlyphs) {
        glyphs_.clear();
    }
    glyphs_.insert(key, std::move(layer));
}

const SpriteCache::TextSprite* SpriteCache::findText(const TextKey& key) {
    if (const auto it = recentTexts_.constFind(key); it != recentTexts_.constEnd()) {
        return &it.value();
    }
    const auto older = olderTexts_.constFind(key);
    if (older == olderTexts_.constEnd()) {
        return nullptr;
    }
    // Copy, erase, then store: the store can rotate the generations, and the looked-up value is
    // therefore found again in the recent map instead of being reused.
    TextSprite sprite = older.value();
    olderTexts_.erase(older);
    storeText(key, std::move(sprite));
    return &recentTexts_.constFind(key).value();
}

void SpriteCache::storeText(const TextKey& key, TextSprite sprite) {
    // At 48 entries the recent map replaces the older one, dropping the previous older generation,
    // so at most 96 texts are held.
    if (recentTexts_.size() >= kTextsPerGeneration) {
        olderTexts_ = std::move(recentTexts_);
        recentTexts_.clear();
    }
    recentTexts_.insert(key, std::move(sprite));
}

const QImage* SpriteCache::findDot(QRgb color, int width, int height) const {
    // A linear scan suffices: storeDot keeps at most 16 dots.
    for (const Dot& dot : dots_) {
        if (dot.color == color && dot.width == width && dot.height == height) {
            return &dot.pixels;
        }
    }
    return nullptr;
}

const SpriteCache::ShapeLayers* SpriteCache::findShape(const ShapeKey& key) {
    if (const auto it = recentShapes_.constFind(key); it != recentShapes_.constEnd()) {
        return &it.value();
    }
    const auto older = olderShapes_.constFind(key);
    if (older == olderShapes_.constEnd()) {
        return nullptr;
    }
    ShapeLayers layers = older.value();
    olderShapes_.erase(older);
    storeShape(key, std::move(layers));
    return &recentShapes_.constFind(key).value();
}

void SpriteCache::storeShape(const ShapeKey& key, ShapeLayers layers) {
    if (recentShapes_.size() >= kShapesPerGeneration) {
        olderShapes_ = std::move(recentShapes_);
        recentShapes_.clear();
    }
    recentShapes_.insert(key, std::move(layers));
}

void SpriteCache::storeDot(QRgb color, int width, int height, QImage pixels) {
    if (dots_.size() >= kMaxDots) {
        dots_.clear();
    }
    dots_.push_back({color, width, height, std::move(pixels)});
}

} // namespace rovan
