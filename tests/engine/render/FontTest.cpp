/*
 * Exercises font lookup, fallback between faces, rasterising and atlas packing against real font
 * files installed on the machine. A library lookup yields a font, the font resolves a character to
 * a face and glyph index, and that pair is what gets rasterised; the atlas does the same work and
 * caches the placed result. Sizes, positions and pixels are compared by relation, such as doubling
 * or not overlapping, more than by exact value. The DejaVu and MicroHei files must exist at the
 * two paths below.
 */
#include "engine/render/Font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/os/TempFolder.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::filesystem::path kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Counts pixels with any ink at all, so a faint antialiased edge weighs as much as a solid one.
int Coverage(const std::vector<std::uint8_t>& pixels) {
    int lit = 0;
    for (auto p : pixels) {
        lit += p > 0;
    }
    return lit;
}

TEST(FontLibraryTest, FindsDejaVuWeightsAndAttachesChineseFallback) {
    FontLibrary fonts;
    // An empty family name selects the default face, which is the same object that asking for
    // DejaVu Sans by name returns.
    auto regular = fonts.Get("");
    auto bold = fonts.Get("DejaVu Sans", FontWeight::Bold);
    EXPECT_EQ(regular->file(), kDejaVu);
    EXPECT_EQ(bold->file().filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(fonts.Get("DejaVu Sans").get(), regular.get()) << "fonts load once";

    const FontMetrics m = regular->Metrics(20);
    EXPECT_GT(m.ascent, 10);
    // Descent is measured downward from the baseline as a negative number, while ascent is
    // positive.
    EXPECT_LT(m.descent, -2);
    EXPECT_NEAR(m.lineHeight(), 2 * regular->Metrics(10).lineHeight(), 1e-3);

    // HasGlyph looks at this face alone. If it already held the character, the fallback checks
    // below would prove nothing, so the test stops here.
    ASSERT_FALSE(regular->HasGlyph(U'赛'));
    const Font::Resolved latin = regular->Resolve(U'A');
    const Font::Resolved chinese = regular->Resolve(U'赛');
    EXPECT_EQ(latin.font, regular.get());
    // Glyph index 0 is the font format's missing glyph, so a non-zero index means the character
    // was really found.
    EXPECT_NE(latin.glyph, 0);
    ASSERT_NE(chinese.font, regular.get());
    EXPECT_EQ(chinese.font->file(), kMicroHei);
    EXPECT_NE(chinese.glyph, 0);
    // A character no face has is drawn as the replacement character.
    EXPECT_EQ(regular->Resolve(char32_t{0x10FFF0}).glyph, regular->GlyphIndex(0xFFFD));
}

// One broken installation: which files exist, which family is requested, and the text the failure
// must contain.
struct MissingCase {
    const char* name;
    std::vector<std::filesystem::path> present;  // installed files, relative to the font folder
    std::string family;
    std::string expected;  // what the error must say
};

class MissingFontTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingFontTest, LogsAndThrowsNamingWhatToInstall) {
    const MissingCase& c = GetParam();
    testing::TempFolder root;
    // Links only the listed files into an empty folder, keeping their relative paths, so the
    // library sees a machine with just those fonts. For example, truetype/dejavu/DejaVuSans.ttf
    // appears under the temporary root at that same path.
    for (const auto& file : c.present) {
        std::filesystem::create_directories((root / file).parent_path());
        std::filesystem::create_symlink(std::filesystem::path("/usr/share/fonts") / file, root / file);
    }
    FontLibrary fonts;
    fonts.SetSearchRoots({root.path()});
    std::vector<std::string> errors;
    // Log output is global state. Stderr is silenced while the expected error is raised, and the
    // sink collects error messages only, so lower levels do not affect the count.
    Log::SetStderr(false);
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    std::string thrown;
    try {
        fonts.Get(c.family);
    } catch (const ContentError& e) {
        thrown = e.what();
    }
    // The sink holds a reference to the local error list, so it is removed before that list goes
    // out of scope, and before an assertion can leave the test early.
    Log::SetSink(nullptr);
    Log::SetStderr(true);
    EXPECT_THAT(thrown, HasSubstr(c.expected));
    // Exactly one message, with the same text as the exception: the failure must not be logged
    // again at another level of the lookup.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], thrown);
}

// The first and last cases both have no files at all, yet expect different errors: a family the
// library does not know is reported as such, not as a missing package. The middle case has the
// Latin face and fails on the missing Chinese fallback alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingFontTest,
    ::testing::Values(MissingCase{"NoFontsAtAll", {}, "DejaVu Sans", "install the Debian package fonts-dejavu-core"},
                      MissingCase{"NoChineseFallback",
                                  {"truetype/dejavu/DejaVuSans.ttf"},
                                  "",
                                  "install the Debian package fonts-wqy-microhei"},
                      MissingCase{"UnknownFamily", {}, "Comic Sans", "unknown font family 'Comic Sans'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontTest, LoadsFacesOfACollectionByIndex) {
    auto first = Font::Load(kMicroHei, 0);
    auto second = Font::Load(kMicroHei, 1);
    EXPECT_NE(first->id(), second->id());
    EXPECT_TRUE(second->HasGlyph(U'中'));
    // Covers an index past the last face, a file that exists but is no font, and a file that does
    // not exist. All three must surface as the same exception type.
    EXPECT_THROW(Font::Load(kMicroHei, 7), ContentError);

    testing::TempFolder dir;
    std::ofstream(dir / "broken.ttf") << "not a font";
    EXPECT_THROW(Font::Load(dir / "broken.ttf"), ContentError);
    EXPECT_THROW(Font::Load(dir / "absent.ttf"), ContentError);
}

TEST(FontTest, KerningTightensPairsThatNeedIt) {
    auto font = Font::Load(kDejaVu);
    const int a = font->GlyphIndex(U'A'), v = font->GlyphIndex(U'V'), o = font->GlyphIndex(U'o');
    // Kerning is an offset in pixels added between two glyphs, so a negative value pulls A and V
    // together. It scales with the font size: twice the size gives twice the offset.
    EXPECT_LT(font->Kerning(a, v, 32), -0.5f);
    EXPECT_NEAR(font->Kerning(a, v, 64), 2 * font->Kerning(a, v, 32), 1e-3);
    EXPECT_GT(font->Advance(o, 32), 10);
}

TEST(FontTest, LatinAndChineseGlyphsRasterise) {
    FontLibrary fonts;
    auto font = fonts.Get("");
    for (char32_t cp : {U'A', U'g', U'赛', U'车'}) {
        const Font::Resolved r = font->Resolve(cp);
        // A glyph index has meaning only in the face that resolved it, so rasterising goes through
        // r.font, which for the Chinese characters is the fallback and not the font asked.
        const GlyphBitmap bitmap = r.font->Rasterize(r.glyph, 24);
        SCOPED_TRACE(static_cast<int>(cp));
        ASSERT_GT(bitmap.width, 4);
        ASSERT_GT(bitmap.height, 4);
        EXPECT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.width * bitmap.height));
        // At least a tenth of the box must carry ink: a 15 by 18 bitmap has 270 pixels and needs
        // more than 27 lit.
        EXPECT_GT(Coverage(bitmap.pixels), bitmap.width * bitmap.height / 10);
        EXPECT_GT(bitmap.top, 0) << "the glyph rises above the baseline";
    }
    // A space has no bitmap but must still move the pen forward.
    const Font::Resolved space = font->Resolve(U' ');
    EXPECT_EQ(font->Rasterize(space.glyph, 24).width, 0);
    EXPECT_GT(font->Advance(space.glyph, 24), 0);
}

TEST(GlyphAtlasTest, PacksGlyphsWithoutOverlapAndCachesThem) {
    FontLibrary fonts;
    auto font = fonts.Get("");
    auto bold = fonts.Get("", FontWeight::Bold);
    GlyphAtlas atlas(512, 512);
    std::vector<AtlasGlyph> placed;
    AtlasGlyph chinese20;
    std::uint64_t version = atlas.version();
    // Bold Chinese would reuse the regular Chinese face, so only the Latin glyphs differ in bold.
    const std::u32string latin = U"ABCgjqWy@#%&", chinese = U"赛车中文";
    // Each size places 16 glyphs from the regular font and 12 from the bold one, so the three
    // sizes give 84 entries, all distinct in font, size or character.
    for (float size : {12.0f, 20.0f, 33.0f}) {
        for (const Font* f : {font.get(), bold.get()}) {
            for (char32_t cp : f == font.get() ? latin + chinese : latin) {
                const AtlasGlyph g = atlas.Glyph(*f, size, cp);
                ASSERT_FALSE(g.empty());
                EXPECT_GT(atlas.version(), version) << "a new glyph changes the texture";
                version = atlas.version();
                placed.push_back(g);
                if (size == 20.0f && cp == U'赛') {
                    chinese20 = g;
                }
            }
        }
    }
    // Starting over would reuse space already handed out, and the rectangles collected above would
    // no longer describe one texture. The overlap check depends on this.
    ASSERT_EQ(atlas.generation(), 0u) << "everything fits without starting over";
    EXPECT_EQ(atlas.glyphCount(), placed.size());

    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph& g = placed[i];
        ASSERT_GE(g.x, 0);
        ASSERT_GE(g.y, 0);
        ASSERT_LE(g.x + g.width, atlas.width());
        ASSERT_LE(g.y + g.height, atlas.height());
        EXPECT_FLOAT_EQ(g.uv.x, static_cast<float>(g.x) / 512);
        EXPECT_FLOAT_EQ(g.uv.height, static_cast<float>(g.height) / 512);
        for (size_t j = 0; j < i; ++j) {
            const AtlasGlyph& o = placed[j];
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Sharing an edge is allowed: x = 0 with width 10 does not overlap x = 10.
            const bool apart =
                g.x + g.width <= o.x || o.x + o.width <= g.x || g.y + g.height <= o.y || o.y + o.height <= g.y;
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
        std::vector<std::uint8_t> region;
        for (int row = 0; row < g.height; ++row) {
            // The atlas stores one byte per pixel, row after row. With g.x = 5, g.y = 2 and row 1,
            // the offset is 3 * 512 + 5 = 1541.
            const auto* p = &atlas.pixels()[static_cast<size_t>((g.y + row) * atlas.width() + g.x)];
            region.insert(region.end(), p, p + g.width);
        }
        EXPECT_GT(Coverage(region), 0) << "glyph " << i << " was copied into its rectangle";
    }

    const AtlasGlyph again = atlas.Glyph(*font, 20, U'赛');
    EXPECT_EQ(atlas.version(), version) << "a cached glyph is not drawn again";
    EXPECT_EQ(again.x, chinese20.x);
    EXPECT_EQ(again.y, chinese20.y);
    EXPECT_EQ(again.font->file(), kMicroHei);
}

TEST(GlyphAtlasTest, StartsOverWhenFullAndSkipsGlyphsLargerThanItself) {
    FontLibrary fonts;
    auto font = fonts.Get("");
    GlyphAtlas atlas(64, 64);
    const std::u32string text = U"ABCDEFGHIJKLMNOP";
    size_t i = 0;
    // Stops at the first restart. Because i has already moved on, text[i - 1] is the character
    // whose request caused it.
    while (atlas.generation() == 0 && i < text.size()) {
        atlas.Glyph(*font, 30, text[i++]);
    }
    ASSERT_EQ(atlas.generation(), 1u) << "sixteen big glyphs cannot share 64 x 64 pixels";
    EXPECT_EQ(atlas.glyphCount(), 1u) << "only the glyph that did not fit is drawn again";
    const std::uint64_t version = atlas.version();
    // Asking for that character again is a cache hit, and its place at the origin shows that
    // packing began from an empty texture.
    const AtlasGlyph fresh = atlas.Glyph(*font, 30, text[i - 1]);
    EXPECT_EQ(atlas.version(), version);
    EXPECT_EQ(fresh.x, 0);
    EXPECT_EQ(fresh.y, 0);

    // A glyph that cannot fit even an empty atlas comes back without a rectangle but with its
    // advance, so text after it can still be positioned.
    const AtlasGlyph huge = atlas.Glyph(*font, 200, U'W');
    EXPECT_TRUE(huge.empty());
    EXPECT_GT(huge.advance, 100);
}

}  // namespace
}  // namespace engine
