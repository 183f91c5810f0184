/*
 * Caches rasterised glyphs in one alpha bitmap, filled shelf by shelf from the top. A lookup
 * resolves the character to a face, then searches the cache; on a miss it rasterises, reserves a
 * spot, copies the rows in and stores the result. When no spot is left, the whole atlas is wiped
 * and packing restarts, so rectangles handed out earlier stop being valid and the generation
 * counter moves.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Blank border around each glyph so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;
}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.font;
    h = h * 0x9E3779B97F4A7C15ull ^ k.size;
    h = h * 0x9E3779B97F4A7C15ull ^ k.glyph;
    return static_cast<size_t>(h ^ (h >> 29));
}

// Sizes below 1 become 1, so the UV divisions never divide by zero.
GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelves_.clear();
    glyphs_.clear();
    ++version_;
    ++generation_;
}

// Reserves a padded cell and returns its top-left pixel in x and y; on false they are untouched
// and no shelf has changed.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    const int pw = w + kPadding, ph = h + kPadding;
    // Best fit: the lowest shelf that is tall enough wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height >= ph && s.x + pw <= width_ && (!best || s.height < best->height)) {
            best = &s;
        }
    }
    // Do not bury a small glyph in a much taller shelf while there is room for a new one.
    const int nextY = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    const bool roomBelow = nextY + ph <= height_ && pw <= width_;
    // A glyph 9 pixels high needs 10 with padding: a shelf of 20 is still accepted, one of 21 is
    // passed over if a new shelf fits.
    if (best && best->height > ph * 2 && roomBelow) {
        best = nullptr;
    }
    if (!best) {
        if (!roomBelow) {
            return false;
        }
        shelves_.push_back({nextY, ph, 0});
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += pw;
    return true;
}

AtlasGlyph GlyphAtlas::Glyph(const Font& font, float pixelSize, char32_t codePoint) {
    const Font::Resolved resolved = font.Resolve(codePoint);
    // Sizes are rounded to 1/64 pixel: 12.01 and 12.02 both become 769 and share one entry.
    const Key key{resolved.font->id(), static_cast<std::uint32_t>(std::lround(std::max(pixelSize, 0.0f) * 64.0f)),
                  static_cast<std::uint32_t>(resolved.glyph)};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    // Rasterising at the rounded size keeps the cached bitmap independent of which nearby size was
    // asked for first.
    const float size = static_cast<float>(key.size) / 64.0f;
    GlyphBitmap bitmap = resolved.font->Rasterize(resolved.glyph, size);
    AtlasGlyph g;
    g.font = resolved.font;
    g.glyph = resolved.glyph;
    g.advance = resolved.font->Advance(resolved.glyph, size);
    g.left = bitmap.left;
    g.top = bitmap.top;
    const bool blank = bitmap.width == 0 || bitmap.height == 0;
    // Padding counts here as it does in Place, which is what guarantees that the retry after Clear
    // succeeds.
    if (!blank && (bitmap.width + kPadding > width_ || bitmap.height + kPadding > height_)) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
        Log::Warning(std::string("glyph ") + name + " at size " + std::to_string(size) +
                     " is larger than the glyph atlas");
    } else if (!blank) {
        int x = 0, y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y)) {
            Clear();
            Place(bitmap.width, bitmap.height, x, y);  // always fits an empty atlas
        }
        for (int row = 0; row < bitmap.height; ++row) {
            const size_t dst = static_cast<size_t>(y + row) * static_cast<size_t>(width_) + static_cast<size_t>(x);
            const size_t src = static_cast<size_t>(row) * static_cast<size_t>(bitmap.width);
            std::memcpy(&pixels_[dst], &bitmap.pixels[src], static_cast<size_t>(bitmap.width));
        }
        g.x = x;
        g.y = y;
        g.width = bitmap.width;
        g.height = bitmap.height;
        const float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
        g.uv = Rect(static_cast<float>(x) / fw, static_cast<float>(y) / fh, static_cast<float>(bitmap.width) / fw,
                    static_cast<float>(bitmap.height) / fh);
        ++version_;
    }
    // Blank and oversized glyphs are stored too, so the warning is not repeated on each lookup.
    // Storing has to follow the possible Clear, which would drop the entry.
    glyphs_[key] = g;
    return g;
}

}  // namespace engine
