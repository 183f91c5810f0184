#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Vertical metrics at one pixel size, in pixels with y up: ascent above the baseline is positive, descent below
// it is negative.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    // Baseline-to-baseline distance of single-spaced lines.
    float lineHeight() const { return ascent - descent + lineGap; }
};

// A rasterised glyph: alpha coverage rows top to bottom. left/top place the bitmap's top-left pixel relative
// to the pen on the baseline (y up, so top is positive for glyphs that rise above the baseline).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> pixels;
};

// One face of a TrueType file (or of a .ttc collection), with the faces to try when it lacks a character.
// The pixel size is the em size, so Latin and CJK faces of the same size look alike.
class Font {
public:
    // Throws ContentError when the file cannot be read or holds no such face.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Unique per loaded face in this process; glyph caches key on it.
    std::uint32_t id() const { return id_; }
    const std::filesystem::path& file() const { return file_; }
    int faceIndex() const { return faceIndex_; }

    FontMetrics Metrics(float pixelSize) const;
    float Scale(float pixelSize) const;

    // True when this face itself (not a fallback) has a glyph for the code point.
    bool HasGlyph(char32_t codePoint) const;
    // Glyph index in this face; 0 (the "missing" glyph) when it has none.
    int GlyphIndex(char32_t codePoint) const;

    // Tried in order when this face lacks a character.
    void AddFallback(std::shared_ptr<const Font> fallback);
    const std::vector<std::shared_ptr<const Font>>& fallbacks() const { return fallbacks_; }

    struct Resolved {
        const Font* font;
        int glyph;
    };
    // The face of this chain that draws the code point. Unknown characters become U+FFFD when some face has it,
    // else this face's missing glyph.
    Resolved Resolve(char32_t codePoint) const;

    float Advance(int glyph, float pixelSize) const;
    // Extra advance between two glyphs of this face (usually negative).
    float Kerning(int glyph1, int glyph2, float pixelSize) const;
    GlyphBitmap Rasterize(int glyph, float pixelSize) const;

private:
    Font() = default;
    struct Face;

    std::uint32_t id_ = 0;
    std::filesystem::path file_;
    int faceIndex_ = 0;
    std::vector<unsigned char> data_;
    std::unique_ptr<Face> face_;
    std::vector<std::shared_ptr<const Font>> fallbacks_;
};

enum class FontWeight { Regular, Bold, Italic, BoldItalic };

// Finds the system's fonts by family name. Known families map to file paths under the font folders, with the
// Debian package that ships them, so a missing font names what to install. Fonts load once and are shared.
class FontLibrary {
public:
    static constexpr std::string_view kDefaultFamily = "DejaVu Sans";
    static constexpr std::string_view kChineseFamily = "WenQuanYi Micro Hei";

    // Searches /usr/share/fonts and /usr/local/share/fonts; knows DejaVu Sans with the Chinese fallback.
    FontLibrary();
    // For tests and unusual installs: the folders the known relative paths are tried under, in order.
    void SetSearchRoots(std::vector<std::filesystem::path> roots);

    struct FaceFile {
        std::filesystem::path path;  // relative to a search root, or absolute
        int faceIndex = 0;
    };
    // Registers (or replaces) a family. Weights left out use the regular face.
    void AddFamily(std::string family, std::string debianPackage, std::map<FontWeight, FaceFile> faces);
    // Families whose faces every font falls back to, in order.
    void SetFallbackFamilies(std::vector<std::string> families);

    // The face with its fallback chain attached; "" is the default family. Throws ContentError (and logs an
    // error) for an unknown family or a font that is not installed, naming the package.
    std::shared_ptr<const Font> Get(std::string_view family, FontWeight weight = FontWeight::Regular);

private:
    struct Family {
        std::string package;
        std::map<FontWeight, FaceFile> faces;
    };
    std::shared_ptr<Font> LoadFace(const std::string& family, FontWeight weight);

    std::vector<std::filesystem::path> roots_;
    std::map<std::string, Family, std::less<>> families_;
    std::vector<std::string> fallbackFamilies_;
    std::map<std::pair<std::string, FontWeight>, std::shared_ptr<Font>> loaded_;
    std::set<std::pair<std::string, FontWeight>> chained_;
};

}  // namespace engine
