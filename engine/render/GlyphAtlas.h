#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Rect.h"

namespace engine {

// A glyph placed in the atlas. Pixel and UV rectangles have their origin at the texture's first (top) row,
// v growing downwards, as the pixels are stored.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels; empty for blank glyphs such as the space
    Rect uv;                                  // the same in 0..1 texture coordinates
    int left = 0, top = 0;                    // bitmap offset from the pen on the baseline (y up)
    float advance = 0;                        // pen advance in pixels
    const Font* font = nullptr;               // the face of the fallback chain that drew it
    int glyph = 0;                            // glyph index in that face
    bool empty() const { return width == 0 || height == 0; }
};

// One alpha texture holding every glyph drawn so far, rasterised on first use per (face, pixel size, glyph)
// and packed in shelves. When it is full it starts over: callers holding UVs compare generation() and lay
// out again; the renderer re-uploads whenever version() changed.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 1024);

    // The glyph for the code point, drawn by `font` or one of its fallbacks. A glyph larger than the whole
    // atlas comes back empty (advance kept).
    AtlasGlyph Glyph(const Font& font, float pixelSize, char32_t codePoint);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major alpha, width() * height() bytes, first row on top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped on every change of pixels().
    std::uint64_t version() const { return version_; }
    // Bumped when the atlas is cleared, which invalidates every UV handed out before.
    std::uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

    void Clear();

private:
    struct Key {
        std::uint32_t font;
        std::uint32_t size;  // 1/64 pixel
        std::uint32_t glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Shelf {
        int y, height, x;
    };
    bool Place(int w, int h, int& x, int& y);

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::uint64_t version_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
