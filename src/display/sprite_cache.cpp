/*
 * Caches rendered images. Text sprites live in two hash generations: when the recent one is full
 * it becomes the older one, and the previous older one is dropped. Dots live in a bounded list
 * that is cleared whole when full.
 */
#include "display/sprite_cache.h"

namespace rovan {

size_t qHash(const SpriteCache::TextKey& key, size_t seed) {
    // Hashes all five fields that equality compares.
    return qHashMulti(seed, key.text, key.fontName, key.fontSize, key.ink, key.box);
}

const QImage* SpriteCache::findText(const TextKey& key) {
    if (const auto it = recentTexts_.constFind(key); it != recentTexts_.constEnd()) {
        return &it.value();
    }
    const auto older = olderTexts_.constFind(key);
    if (older == olderTexts_.constEnd()) {
        return nullptr;
    }
    // The image is copied out before the erase, which invalidates `older`.
    QImage pixels = older.value();
    olderTexts_.erase(older);
    // A hit in the older generation is promoted, so texts still in use survive the next generation
    // change.
    storeText(key, std::move(pixels));
    // The key is looked up again because storeText may have swapped the recent generation out.
    return &recentTexts_.constFind(key).value();
}

void SpriteCache::storeText(const TextKey& key, QImage pixels) {
    // When the recent generation is full, it becomes the older one.
    if (recentTexts_.size() >= kTextsPerGeneration) {
        olderTexts_ = std::move(recentTexts_);
        recentTexts_.clear();
    }
    recentTexts_.insert(key, std::move(pixels));
}

const QImage* SpriteCache::findDot(QRgb color, int width, int height) const {
    for (const Dot& dot : dots_) {
        if (dot.color == color && dot.width == width && dot.height == height) {
            return &dot.pixels;
        }
    }
    return nullptr;
}

void SpriteCache::storeDot(QRgb color, int width, int height, QImage pixels) {
    if (dots_.size() >= kMaxDots) {
        dots_.clear();
    }
    dots_.push_back({color, width, height, std::move(pixels)});
}

} // namespace rovan
