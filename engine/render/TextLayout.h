#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextLayoutSettings {
    std::string family;     // "" is the default family
    float fontSize = 14;    // for runs without their own size
    float lineSpacing = 1;  // multiple of each line's natural height
    TextAnchor alignment = TextAnchor::UpperLeft;
    Rect rect;                      // canvas pixels, y up
    bool wrap = true;               // break lines that are wider than the rectangle
    bool verticalOverflow = false;  // keep lines below the rectangle instead of dropping them
};

// One glyph to draw: where (canvas pixels, y up), which part of the atlas, in which colour.
struct GlyphQuad {
    Rect rect;
    Rect uv;  // atlas UVs, v down from the texture's top row (see AtlasGlyph)
    Color color;
    char32_t codePoint = 0;
    int line = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    // Width of the widest line without wrapping, and height of all lines as wrapped in the rectangle.
    float preferredWidth = 0;
    float preferredHeight = 0;
    int lineCount = 0;  // lines laid out, before dropping those below the rectangle
    // The atlas generation the UVs belong to; lay out again when the atlas moves past it.
    std::uint64_t atlasGeneration = 0;
};

// Decodes UTF-8; each ill-formed sequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Places styled text in a rectangle: runs in order, words wrapped at spaces (Chinese, Japanese and Korean text
// between any two characters), explicit newlines kept, lines aligned by the anchor. Same input, same output.
class TextLayout {
public:
    TextLayout(FontLibrary& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

    TextLayoutResult Layout(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

private:
    struct Item;
    TextLayoutResult LayoutOnce(const std::vector<Item>& items, const TextLayoutSettings& settings);
    std::vector<Item> Shape(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

    FontLibrary& fonts_;
    GlyphAtlas& atlas_;
};

}  // namespace engine
