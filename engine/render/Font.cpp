/*
 * Loads TrueType faces through stb_truetype and serves their metrics, glyph lookups and coverage
 * bitmaps. A font library maps a family and weight to a file under its search roots, loads it on
 * first use and caches it. Get also links the fallback families' fonts to the face it returns, and
 * Resolve walks those links when a character is missing. Glyph indices belong to one font, so the
 * index from Resolve has to be used with the font returned beside it.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>

// The one translation unit that compiles stb_truetype.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string WeightName(FontWeight w) {
    switch (w) {
        case FontWeight::Regular:
            return "regular";
        case FontWeight::Bold:
            return "bold";
        case FontWeight::Italic:
            return "italic";
        case FontWeight::BoldItalic:
            return "bold italic";
    }
    return "regular";
}

// Because it does not return, LoadFace can use its iterators after a failed lookup check and end
// without a return value.
[[noreturn]] void FailLoudly(const std::string& message) {
    Log::Error(message);
    throw ContentError(message);
}

}  // namespace

struct Font::Face {
    stbtt_fontinfo info{};
};

// Defined here, where Face is a complete type, as deleting it through a smart pointer requires.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, int faceIndex) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(file.string() + ": cannot open font file");
    }
    std::shared_ptr<Font> font(new Font());
    in.seekg(0, std::ios::end);
    font->data_.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(font->data_.data()), static_cast<std::streamsize>(font->data_.size()));
    font->file_ = file;
    font->faceIndex_ = faceIndex;
    // stb_truetype keeps a pointer into data_ instead of copying it, so the bytes must stay in
    // place and unchanged while the font exists.
    font->face_ = std::make_unique<Face>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), faceIndex);
    if (font->data_.empty() || offset < 0 || !stbtt_InitFont(&font->face_->info, font->data_.data(), offset)) {
        throw ContentError(file.string() + ": not a TrueType font (or no face " + std::to_string(faceIndex) + ")");
    }
    static std::atomic<std::uint32_t> nextId{1};
    // Taken after parsing succeeded, so failed loads use up no id. Ids start at 1, and the atomic
    // counter keeps them distinct across threads.
    font->id_ = nextId++;
    return font;
}

float Font::Scale(float pixelSize) const {
    // Pixels per font unit, with pixelSize as the em size: a font of 2048 units per em at 16
    // pixels gives 1/128, so an advance of 1024 units becomes 8 pixels.
    return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize);
}

FontMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = Scale(pixelSize);
    // Signs are kept as the font has them; descent is usually negative, below the baseline.
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(lineGap) * s};
}

int Font::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
}

bool Font::HasGlyph(char32_t codePoint) const {
    // Index 0 is TrueType's missing-glyph slot, which is what the lookup returns for an unmapped
    // character.
    return GlyphIndex(codePoint) != 0;
}

void Font::AddFallback(std::shared_ptr<const Font> fallback) {
    const bool known = std::find(fallbacks_.begin(), fallbacks_.end(), fallback) != fallbacks_.end();
    // Ignores null, the font itself and repeats, so Get may offer the same fallback again without
    // lengthening the chain.
    if (fallback && fallback.get() != this && !known) {
        fallbacks_.push_back(std::move(fallback));
    }
}

Font::Resolved Font::Resolve(char32_t codePoint) const {
    // The wanted character is sought in this font and all its fallbacks before the replacement
    // character U+FFFD gets its turn, so a real glyph in a late fallback wins over a replacement
    // in this font. Fallbacks are asked for their own glyphs, not for their fallbacks, so two
    // fonts that refer to each other cause no endless search.
    for (char32_t cp : {codePoint, char32_t{0xFFFD}}) {
        if (int g = GlyphIndex(cp)) {
            return {this, g};
        }
        for (const auto& f : fallbacks_) {
            if (int g = f->GlyphIndex(cp)) {
                return {f.get(), g};
            }
        }
    }
    // Neither character was found: glyph 0 of this font, its missing-glyph shape, stands in.
    return {this, 0};
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

float Font::Kerning(int glyph1, int glyph2, float pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, glyph1, glyph2)) * Scale(pixelSize);
}

GlyphBitmap Font::Rasterize(int glyph, float pixelSize) const {
    GlyphBitmap bitmap;
    const float s = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    // Glyphs without an outline, such as a space, have an empty box and give an empty bitmap;
    // their width still comes from Advance.
    if (x1 <= x0 || y1 <= y0) {
        return bitmap;
    }
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.left = x0;
    // The box's y axis points down from the baseline, so y0 = -12 means the top row lies 12 pixels
    // above it.
    bitmap.top = -y0;
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
    // One coverage byte per pixel; passing the width as the stride leaves no padding between rows.
    stbtt_MakeGlyphBitmap(&face_->info, bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width, s, s, glyph);
    return bitmap;
}

FontLibrary::FontLibrary() : roots_{"/usr/share/fonts", "/usr/local/share/fonts"} {
    AddFamily(std::string(kDefaultFamily), "fonts-dejavu-core",
              {{FontWeight::Regular, {"truetype/dejavu/DejaVuSans.ttf"}},
               {FontWeight::Bold, {"truetype/dejavu/DejaVuSans-Bold.ttf"}},
               {FontWeight::Italic, {"truetype/dejavu/DejaVuSans-Oblique.ttf"}},
               {FontWeight::BoldItalic, {"truetype/dejavu/DejaVuSans-BoldOblique.ttf"}}});
    // Has a regular face alone, so LoadFace serves it for the other weights too.
    AddFamily(std::string(kChineseFamily), "fonts-wqy-microhei",
              {{FontWeight::Regular, {"truetype/wqy/wqy-microhei.ttc", 0}}});
    fallbackFamilies_ = {std::string(kChineseFamily)};
}

void FontLibrary::SetSearchRoots(std::vector<std::filesystem::path> roots) {
    // Affects faces not loaded yet; those in loaded_ are returned without looking at the roots.
    roots_ = std::move(roots);
}

void FontLibrary::AddFamily(std::string family, std::string debianPackage, std::map<FontWeight, FaceFile> faces) {
    families_[std::move(family)] = Family{std::move(debianPackage), std::move(faces)};
}

void FontLibrary::SetFallbackFamilies(std::vector<std::string> families) {
    // Faces already in chained_ keep the fallbacks they were given.
    fallbackFamilies_ = std::move(families);
}

std::shared_ptr<Font> FontLibrary::LoadFace(const std::string& family, FontWeight weight) {
    auto known = families_.find(family);
    if (known == families_.end()) {
        std::string names;
        for (const auto& [name, f] : families_) {
            names += (names.empty() ? "" : ", ") + name;
        }
        FailLoudly("unknown font family '" + family + "' (known: " + names + ")");
    }
    auto face = known->second.faces.find(weight);
    if (face == known->second.faces.end()) {
        face = known->second.faces.find(FontWeight::Regular);
        // The weight changes along with the face, so the cache key below names the face really
        // used and a bold request shares the regular font already loaded.
        weight = FontWeight::Regular;
    }
    if (face == known->second.faces.end()) {
        FailLoudly("font family '" + family + "' has no regular face");
    }
    const auto key = std::make_pair(family, weight);
    if (auto it = loaded_.find(key); it != loaded_.end()) {
        return it->second;
    }
    const FaceFile& file = face->second;
    std::vector<std::filesystem::path> candidates;
    if (file.path.is_absolute()) {
        candidates.push_back(file.path);
    } else {
        for (const auto& root : roots_) {
            candidates.push_back(root / file.path);
        }
    }
    for (const auto& candidate : candidates) {
        std::error_code ec;
        // With the error code, a root that cannot be examined counts as having no file, and the
        // search moves on. A file that exists but fails to parse throws from Load instead of
        // trying the next root.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            auto font = Font::Load(candidate, file.faceIndex);
            loaded_[key] = font;
            return font;
        }
    }
    std::string tried;
    for (const auto& c : candidates) {
        tried += (tried.empty() ? "" : ", ") + c.string();
    }
    FailLoudly("font '" + family + "' (" + WeightName(weight) + ") is not installed: install the Debian package " +
               known->second.package + " (looked for " + tried + ")");
}

std::shared_ptr<const Font> FontLibrary::Get(std::string_view family, FontWeight weight) {
    const std::string name(family.empty() ? kDefaultFamily : family);
    auto font = LoadFace(name, weight);
    // Uses the requested weight, not the substituted one. Bold and regular requests may thus chain
    // the same font twice, which AddFallback tolerates.
    const auto key = std::make_pair(name, weight);
    if (!chained_.contains(key)) {
        for (const auto& fallback : fallbackFamilies_) {
            if (fallback != name) {
                font->AddFallback(LoadFace(fallback, weight));
            }
        }
        // Marked after all fallbacks have loaded: if one throws, the next Get tries the chain
        // again.
        chained_.insert(key);
    }
    return font;
}

}  // namespace engine
