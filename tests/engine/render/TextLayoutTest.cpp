/*
 * Lays out text in boxes and checks the resulting glyph quads, line numbers and preferred sizes.
 * The y axis points up, so the top of a box is its yMax and later lines have smaller y. Helpers
 * reduce the quads to their outer bounds or to the characters drawn per line, which lets tests
 * compare wrapping and alignment without fixed glyph sizes. Text passes from runs through the
 * layout, which draws on a font library and places glyphs in an atlas; the last two tests cover
 * what that shared atlas state does to the results.
 */
#include "engine/render/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
// Matches #00ff0080 in the rich text below: hexadecimal 80 is 128 of 255. Written as a fraction so
// that it can be compared exactly.
constexpr Color kGreen{0, 1, 0, 128.0f / 255.0f};

// Starts inside out, so the first quad replaces all four values; without any quad the minimum
// stays above the maximum. It uses lowest() because min() of a float is the smallest positive
// number, not the most negative.
struct Bounds {
    float xMin = std::numeric_limits<float>::max(), yMin = std::numeric_limits<float>::max();
    float xMax = std::numeric_limits<float>::lowest(), yMax = std::numeric_limits<float>::lowest();
};

// A negative line takes in the quads of all lines. The bounds are those of the drawn glyphs, which
// can differ by a few units from the space the text is given.
Bounds InkBounds(const std::vector<GlyphQuad>& quads, int line = -1) {
    Bounds b;
    for (const GlyphQuad& q : quads) {
        if (line < 0 || q.line == line) {
            b.xMin = std::min(b.xMin, q.rect.xMin());
            b.yMin = std::min(b.yMin, q.rect.yMin());
            b.xMax = std::max(b.xMax, q.rect.xMax());
            b.yMax = std::max(b.yMax, q.rect.yMax());
        }
    }
    return b;
}

// The drawn characters of each line (spaces draw nothing).
std::vector<std::u32string> LineTexts(const TextLayoutResult& r) {
    // Sized by the line count, not by the quads, so a line without drawn characters still appears
    // as an empty string. The index below relies on q.line being less than lineCount.
    std::vector<std::u32string> lines(static_cast<size_t>(r.lineCount));
    for (const GlyphQuad& q : r.quads) {
        lines[static_cast<size_t>(q.line)] += q.codePoint;
    }
    return lines;
}

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutResult Lay(const std::string& text, TextLayoutSettings s) {
        return layout.Layout({TextRun{text, Color::White()}}, s);
    }
    // Sets only rectangle, anchor and size; wrapping, spacing and overflow keep their defaults
    // unless a test changes them afterwards.
    static TextLayoutSettings Box(Rect rect, TextAnchor anchor = TextAnchor::UpperLeft, float size = 20) {
        TextLayoutSettings s;
        s.rect = rect;
        s.alignment = anchor;
        s.fontSize = size;
        return s;
    }
    // Asks the font for its line height, so the expected values hold no metrics of a particular
    // typeface.
    float LineHeight(float size) { return fonts.Get("")->Metrics(size).lineHeight(); }

    FontLibrary fonts;
    GlyphAtlas atlas;
    // Built from the two members above and therefore declared after them: members are initialized
    // in order of declaration.
    TextLayout layout{fonts, atlas};
};

TEST_F(TextLayoutTest, UpperLeftTextStartsAtTheTopLeftCorner) {
    const Rect box(100, 200, 300, 100);
    const TextLayoutResult r = Lay("Hello", Box(box));
    ASSERT_EQ(r.quads.size(), 5u);
    EXPECT_EQ(r.lineCount, 1);
    const Bounds ink = InkBounds(r.quads);
    // The first glyph may start slightly off the edge because of its own side bearing, hence the
    // tolerance of 3.
    EXPECT_NEAR(ink.xMin, box.x, 3);
    EXPECT_LE(ink.yMax, box.yMax());
    EXPECT_GT(ink.yMax, box.yMax() - 8) << "cap height reaches near the top";
    EXPECT_NEAR(r.preferredHeight, LineHeight(20), 1e-3);
    // Glyphs advance to the right, in order.
    for (size_t i = 1; i < r.quads.size(); ++i) {
        EXPECT_GT(r.quads[i].rect.x, r.quads[i - 1].rect.x);
    }
}

TEST_F(TextLayoutTest, AnchorsShiftTheTextByTheFreeSpace) {
    const Rect box(100, 200, 300, 100);
    const TextLayoutResult reference = Lay("Hi there", Box(box));
    // Free space is what the box has left beyond the preferred size. Centred anchors move the text
    // by half of it, right and lower ones by all of it.
    const float freeX = box.width - reference.preferredWidth, freeY = box.height - reference.preferredHeight;
    const struct {
        TextAnchor anchor;
        float dx, dy;  // fractions of the free space, from the upper left
    } cases[] = {
        {TextAnchor::UpperCenter, 0.5f, 0},     {TextAnchor::UpperRight, 1, 0},     {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f}, {TextAnchor::LowerLeft, 0, 1},
        {TextAnchor::LowerCenter, 0.5f, 1},     {TextAnchor::LowerRight, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayoutResult r = Lay("Hi there", Box(box, c.anchor));
        ASSERT_EQ(r.quads.size(), reference.quads.size());
        for (size_t i = 0; i < r.quads.size(); ++i) {
            EXPECT_NEAR(r.quads[i].rect.x - reference.quads[i].rect.x, c.dx * freeX, 1.01f);
            // The operands are swapped compared with x: moving down lowers y, so the reference has
            // the larger value. The tolerance of 1.01 allows for rounding to whole pixels.
            EXPECT_NEAR(reference.quads[i].rect.y - r.quads[i].rect.y, c.dy * freeY, 1.01f);
            // Moving the text must not change which atlas image a glyph uses.
            EXPECT_EQ(r.quads[i].uv, reference.quads[i].uv);
        }
    }
    const Bounds right = InkBounds(Lay("Hi there", Box(box, TextAnchor::LowerRight)).quads);
    EXPECT_NEAR(right.xMax, box.xMax(), 3);
    EXPECT_GE(right.yMin, box.y - 1) << "the descender stays inside";
}

TEST_F(TextLayoutTest, CentredLinesAreCentredEachOnItsOwn) {
    const Rect box(0, 0, 400, 200);
    const TextLayoutResult r = Lay("Hi\nA much longer line", Box(box, TextAnchor::UpperCenter));
    ASSERT_EQ(r.lineCount, 2);
    for (int line = 0; line < 2; ++line) {
        const Bounds b = InkBounds(r.quads, line);
        // The middle of a box 400 wide is 200. If the lines were centred as one block, the short
        // "Hi" would start at the left edge of the long line and miss it.
        EXPECT_NEAR((b.xMin + b.xMax) / 2, 200, 3) << "line " << line;
    }
}

TEST_F(TextLayoutTest, WrapsALongSentenceAtWordBoundaries) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog and keeps on running far away";
    const Rect box(50, 0, 120, 1000);
    const TextLayoutResult r = Lay(sentence, Box(box));
    ASSERT_GE(r.lineCount, 4);
    // The preferred width is that of the unwrapped sentence, here over 480, while the preferred
    // height does follow the wrapped lines.
    EXPECT_GT(r.preferredWidth, 4 * box.width) << "the preferred width ignores wrapping";
    EXPECT_NEAR(r.preferredHeight, static_cast<float>(r.lineCount) * LineHeight(20), 1e-3);

    std::vector<std::u32string> words;
    std::istringstream in(sentence);
    for (std::string w; in >> w;) {
        words.push_back(DecodeUtf8(w));
    }
    size_t next = 0;
    const auto lines = LineTexts(r);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Bounds b = InkBounds(r.quads, static_cast<int>(l));
        EXPECT_GE(b.xMin, box.x - 2);
        EXPECT_LE(b.xMax, box.xMax() + 1) << "line " << l << " fits the box";
        std::u32string joined;
        // Spaces are not drawn, so a line holding "The quick" reads "Thequick". Whole words are
        // added until that length is reached: 3 characters, then 8. A word split across lines
        // would overshoot or differ, and the comparison below would fail.
        while (joined.size() < lines[l].size() && next < words.size()) {
            joined += words[next++];
        }
        EXPECT_TRUE(joined == lines[l]) << "line " << l << " holds whole words";
        if (l > 0) {
            // The allowance of 12 is there because the ink of neighbouring lines can come close or
            // overlap, with descenders above and capitals below.
            EXPECT_LT(b.yMax, InkBounds(r.quads, static_cast<int>(l - 1)).yMin + 12) << "lines go downwards";
        }
    }
    // Confirms that the lines used up the whole sentence and that no words were lost at the end.
    EXPECT_EQ(next, words.size());
}

TEST_F(TextLayoutTest, BreaksChineseBetweenCharactersAndOverlongWordsAnywhere) {
    // Neither text contains a space, so breaks have to fall between characters, and the joined
    // lines must equal the input exactly.
    const struct {
        std::string text;
        float width;
    } cases[] = {{"中文可以在任何两个字之间换行，标点不会开头。", 100}, {"Supercalifragilisticexpialidocious", 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Rect box(0, 0, c.width, 1000);
        const TextLayoutResult r = Lay(c.text, Box(box));
        ASSERT_GE(r.lineCount, 3);
        std::u32string all;
        for (const auto& line : LineTexts(r)) {
            // Must be an ASSERT, because front() on an empty string is undefined. The two checks
            // after it keep a comma or full stop from starting a line.
            ASSERT_FALSE(line.empty());
            EXPECT_NE(line.front(), U'，');
            EXPECT_NE(line.front(), U'。');
            all += line;
        }
        EXPECT_TRUE(all == DecodeUtf8(c.text)) << "every character kept, in order";
        for (int l = 0; l < r.lineCount; ++l) {
            EXPECT_LE(InkBounds(r.quads, l).xMax, c.width + 1) << "line " << l;
        }
    }
}

TEST_F(TextLayoutTest, WithoutWrappingLinesRunPastTheBox) {
    TextLayoutSettings s = Box(Rect(0, 0, 60, 100));
    s.wrap = false;
    const TextLayoutResult r = Lay("far too long for the box", s);
    EXPECT_EQ(r.lineCount, 1);
    // The text goes well beyond the box width of 60: switching wrapping off neither breaks nor
    // clips it sideways.
    EXPECT_GT(InkBounds(r.quads).xMax, 150);
}

TEST_F(TextLayoutTest, KeepsTheColourOfEachRun) {
    const std::vector<TextRun> runs =
        ParseRichText("Go <color=#ff0000>red</color>, <color=#00ff0080>green</color>!", Color::White());
    const TextLayoutResult r = layout.Layout(runs, Box(Rect(0, 0, 500, 50)));
    std::u32string drawn;
    std::map<char32_t, Color> colours;
    for (const GlyphQuad& q : r.quads) {
        drawn += q.codePoint;
        // A later occurrence of a character overwrites an earlier one. The checks therefore use
        // characters that occur in one colour only: d for red, g and n for green. The letters r
        // and e are in both words and are left out.
        colours[q.codePoint] = q.color;
    }
    EXPECT_TRUE(drawn == U"Gored,green!");
    for (char32_t c : std::u32string(U"Go,!")) {
        EXPECT_EQ(colours[c], Color::White());
    }
    for (char32_t c : std::u32string(U"d")) {
        EXPECT_EQ(colours[c], kRed);
    }
    for (char32_t c : std::u32string(U"gn")) {
        EXPECT_EQ(colours[c], kGreen);
    }
}

TEST_F(TextLayoutTest, BoldAndSizedRunsUseTheirOwnFace) {
    // The same letter three times: plain, bold, and at size 40. The first two give no size and so
    // fall back to the 20 from the settings.
    const TextLayoutResult r = layout.Layout({TextRun{"a", Color::White()}, TextRun{"a", Color::White(), true},
                                              TextRun{"a", Color::White(), false, false, 40}},
                                             Box(Rect(0, 0, 500, 100)));
    ASSERT_EQ(r.quads.size(), 3u);
    // A bold letter is a separate image in the atlas, so it cannot share the plain letter's
    // coordinates.
    EXPECT_NE(r.quads[0].uv, r.quads[1].uv);
    EXPECT_GT(r.quads[1].rect.width, r.quads[0].rect.width - 1);
    // Double the size should be about double the height; 1.6 leaves room for rounding on such
    // small glyphs.
    EXPECT_GT(r.quads[2].rect.height, 1.6f * r.quads[0].rect.height);
    EXPECT_NEAR(r.preferredHeight, LineHeight(40), 1e-3) << "the tallest run sets the line height";
}

TEST_F(TextLayoutTest, NewlinesStartLinesAndEmptyLinesTakeSpace) {
    const Rect box(0, 0, 500, 500);
    const TextLayoutResult r = Lay("A\r\nB\n\nC\n", Box(box));
    // The lines are "A", "B", an empty one, "C" and a last empty one after the final newline. The
    // pair \r\n counts as a single break and \r draws nothing.
    EXPECT_EQ(r.lineCount, 5);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].line, 0);
    EXPECT_EQ(r.quads[1].line, 1);
    EXPECT_EQ(r.quads[2].line, 3);
    const float step = LineHeight(20);
    EXPECT_NEAR(r.quads[0].rect.y - r.quads[1].rect.y, step, 1.01f);
    EXPECT_NEAR(r.quads[0].rect.y - r.quads[2].rect.y, 3 * step, 1.01f);
    EXPECT_NEAR(r.quads[0].rect.x, r.quads[2].rect.x, 1.01f) << "each line starts at the left edge";
    EXPECT_NEAR(r.preferredHeight, 5 * step, 1e-3);

    TextLayoutSettings spaced = Box(box);
    spaced.lineSpacing = 1.5f;
    const TextLayoutResult s = Lay("A\nB", spaced);
    EXPECT_NEAR(s.quads[0].rect.y - s.quads[1].rect.y, 1.5f * step, 1.01f);
}

TEST_F(TextLayoutTest, LinesBelowTheBoxAreDroppedUnlessOverflowIsAllowed) {
    const float step = LineHeight(20);
    // Room for two and a half lines: the third would end at 3 steps, beyond the box, and is
    // dropped whole.
    TextLayoutSettings s = Box(Rect(0, 0, 500, 2.5f * step));
    const TextLayoutResult cut = Lay("1\n2\n3\n4\n5", s);
    // Dropped lines still count here and in the preferred height, so a caller can learn how tall
    // the box would have to be.
    EXPECT_EQ(cut.lineCount, 5);
    EXPECT_EQ(cut.quads.size(), 2u);
    EXPECT_NEAR(cut.preferredHeight, 5 * step, 1e-3);
    s.verticalOverflow = true;
    EXPECT_EQ(Lay("1\n2\n3\n4\n5", s).quads.size(), 5u);
    s.verticalOverflow = false;
    // Now even one line is taller than the box, yet the first is kept so that the text does not
    // vanish altogether.
    s.rect.height = 5;
    EXPECT_EQ(Lay("1\n2", s).quads.size(), 1u) << "the first line always shows";
}

TEST_F(TextLayoutTest, PreferredSizeGrowsWithTheText) {
    const TextLayoutSettings s = Box(Rect(0, 0, 1000, 1000));
    const TextLayoutResult one = Lay("Hello", s);
    const TextLayoutResult two = Lay("Hello world", s);
    const TextLayoutResult lines = Lay("Hello\nworld\nagain", s);
    const TextLayoutResult big = Lay("Hello", Box(Rect(0, 0, 1000, 1000), TextAnchor::UpperLeft, 40));
    EXPECT_GT(one.preferredWidth, 20);
    EXPECT_GT(two.preferredWidth, one.preferredWidth + 20);
    EXPECT_NEAR(lines.preferredHeight, 3 * one.preferredHeight, 1e-3);
    // Twice the font size gives twice the width only roughly, because glyph advances may be
    // rounded at each size.
    EXPECT_NEAR(big.preferredWidth, 2 * one.preferredWidth, 2);
    EXPECT_EQ(Lay("", s).preferredWidth, 0);
    EXPECT_EQ(Lay("Hello   ", s).preferredWidth, one.preferredWidth) << "trailing spaces take no room";
}

TEST_F(TextLayoutTest, DecodesUtf8ReplacingBrokenSequences) {
    // A sequence cut short becomes one replacement character and the byte that interrupted it is
    // kept; overlong, surrogate and out-of-range forms give one per byte. Two literals are split
    // in the middle because a \x escape takes in all hex digits that follow, and a and b are such
    // digits.
    const struct {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", U"a\u00e9\u4e2d\U0001F600"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xe4\xb8", U"\uFFFD"},                            // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80x", U"\uFFFD\uFFFD\uFFFDx"},          // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xe4\xb8"
         "a",
         U"\uFFFDa"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(DecodeUtf8(c.bytes) == c.expected) << c.bytes;
    }
    const TextLayoutResult r = Lay("a\xff", Box(Rect(0, 0, 200, 50)));
    ASSERT_EQ(r.quads.size(), 2u);
    // The replacement character gets a quad of its own, so a broken byte shows up in the drawn
    // text instead of disappearing.
    EXPECT_EQ(r.quads[1].codePoint, 0xFFFDu);
}

TEST_F(TextLayoutTest, SameInputGivesTheSameQuads) {
    const TextLayoutSettings s = Box(Rect(10, 20, 150, 300), TextAnchor::MiddleCenter, 18);
    const std::string text = "Race 赛车 <b>now</b>, win the cup!";
    const auto runs = ParseRichText(text, kRed);
    const TextLayoutResult a = layout.Layout(runs, s);
    // A new font library and atlas start from nothing, as the fixture's did before its single
    // layout above. Another layout on the fixture before this point would fill its atlas
    // differently and break the comparison of pixels.
    FontLibrary otherFonts;
    GlyphAtlas otherAtlas;
    const TextLayoutResult b = TextLayout(otherFonts, otherAtlas).Layout(runs, s);
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (size_t i = 0; i < a.quads.size(); ++i) {
        EXPECT_EQ(a.quads[i].rect, b.quads[i].rect);
        EXPECT_EQ(a.quads[i].uv, b.quads[i].uv);
        EXPECT_EQ(a.quads[i].line, b.quads[i].line);
    }
    EXPECT_EQ(otherAtlas.pixels(), atlas.pixels());
}

TEST_F(TextLayoutTest, LaysOutAgainWhenTheAtlasStartsOverMidway) {
    // Small enough that the second text cannot be added to the first, which forces the atlas to
    // start over while glyphs are being placed.
    GlyphAtlas small(64, 64);
    TextLayout tight(fonts, small);
    const TextLayoutSettings s = Box(Rect(0, 0, 500, 50), TextAnchor::UpperLeft, 24);
    tight.Layout({TextRun{"ABCDEF", Color::White()}}, s);
    // Makes sure the first text fitted, so that the change of generation checked below is due to
    // the second one.
    ASSERT_EQ(small.generation(), 0u);
    const TextLayoutResult r = tight.Layout({TextRun{"GHIJKLMN", Color::White()}}, s);
    ASSERT_EQ(small.generation(), 1u) << "the second text does not fit beside the first";
    // The result carries the generation its coordinates belong to; a caller can compare it with
    // the atlas to see whether kept quads are out of date.
    EXPECT_EQ(r.atlasGeneration, small.generation());
    ASSERT_EQ(r.quads.size(), 8u);
    for (size_t i = 0; i < r.quads.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            // Eight different letters need eight different places. A glyph placed before the
            // restart would keep old coordinates, which may coincide with those of a letter placed
            // after it, so the layout has to be done again in full.
            EXPECT_FALSE(r.quads[i].uv == r.quads[j].uv) << "stale UVs of glyphs " << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace engine
