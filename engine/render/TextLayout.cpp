/*
 * Turns styled runs of UTF-8 text into glyph quads placed inside a rectangle. Layout first has
 * Shape flatten the runs into one item per character, with its glyph and advance, and then has
 * LayoutOnce break the items into lines, measure them and place the quads. Lines are index ranges
 * into that one item list, so a line may mix runs, fonts and sizes. The y axis points up: lines
 * start at the top and move towards smaller y. Quads hold atlas UVs, which is why the result
 * records the atlas generation they belong to.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Newline is missing because items flag it separately. A no-break space is not listed either, so
// it offers no place to break and is not trimmed.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation stays with the character before it; opening punctuation with the one after it.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kList[] = {U',',   U'.',   U'!',   U'?',   U';',   U':',   U')',   0xFF0C, 0xFF0E,
                                         0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09, 0x3001, 0x3002, 0x300D, 0x300F,
                                         0x300B, 0x3009, 0x3011, 0x201D, 0x2019, 0x30FC, 0x2026};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

bool NoBreakAfter(char32_t c) {
    static constexpr char32_t kList[] = {U'(', 0xFF08, 0x300C, 0x300E, 0x300A, 0x3008, 0x3010, 0x201C, 0x2018};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

FontWeight WeightOf(const TextRun& run) {
    if (run.bold) {
        return run.italic ? FontWeight::BoldItalic : FontWeight::Bold;
    }
    return run.italic ? FontWeight::Italic : FontWeight::Regular;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is always enough.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 could only begin overlong forms, so they fall through to the replacement
        // branch, as do stray continuation bytes and anything above F4.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
            lo = b == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            hi = b == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
            lo = b == 0xF0 ? 0x90 : 0x80;
            hi = b == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        int got = 1;
        // The special bounds apply to the second byte only and widen again after it. The bytes E2
        // 82 AC build up 0x2, 0x82 and then 0x20AC.
        while (got < length && j < n) {
            const auto c = static_cast<unsigned char>(text[j]);
            if (c < lo || c > hi) {
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            lo = 0x80;
            hi = 0xBF;
            ++j;
            ++got;
        }
        // A broken sequence gives one replacement, and decoding goes on at the byte that did not
        // fit: E2 82 41 becomes U+FFFD followed by A.
        out.push_back(got == length ? cp : kReplacement);
        i = j;
    }
    return out;
}

struct TextLayout::Item {
    char32_t codePoint = 0;
    const Font* font = nullptr;  // the run's face; fallbacks live in glyph.font
    float size = 0;
    Color color;
    AtlasGlyph glyph;
    float advance = 0;
    bool newline = false;
};

std::vector<TextLayout::Item> TextLayout::Shape(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        const float size = run.size > 0 ? static_cast<float>(run.size) : settings.fontSize;
        const Font& font = *fonts_.Get(settings.family, WeightOf(run));
        for (char32_t cp : DecodeUtf8(run.text)) {
            // Dropped so that CR LF counts as a single line break.
            if (cp == U'\r') {
                continue;
            }
            Item item;
            item.codePoint = cp;
            item.font = &font;
            item.size = size;
            item.color = run.color;
            if (cp == U'\n') {
                item.newline = true;
            } else if (cp == U'\t') {
                // A tab is a fixed four spaces wide and does not align to columns.
                item.glyph = atlas_.Glyph(font, size, U' ');
                item.advance = item.glyph.advance * 4;
            } else {
                item.glyph = atlas_.Glyph(font, size, cp);
                item.advance = item.glyph.advance;
            }
            items.push_back(item);
        }
    }
    return items;
}

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
    // Read before shaping, since shaping itself can make the atlas start over.
    const std::uint64_t generation = atlas_.generation();
    std::vector<Item> items = Shape(runs, settings);
    if (atlas_.generation() != generation) {
        // The atlas started over half-way: glyphs shaped before that point hold stale UVs.
        items = Shape(runs, settings);
    }
    TextLayoutResult result = LayoutOnce(items, settings);
    result.atlasGeneration = atlas_.generation();
    return result;
}

TextLayoutResult TextLayout::LayoutOnce(const std::vector<Item>& items, const TextLayoutSettings& settings) {
    const size_t n = items.size();
    auto kerning = [&](size_t i) {
        const Item& a = items[i - 1];
        const Item& b = items[i];
        // Kerning needs two glyphs of the same face and size. The face compared is the one that
        // supplied the glyph, which may be a fallback. The index must be at least 1, so callers
        // skip the first item of a line.
        if (a.newline || b.newline || a.glyph.font != b.glyph.font || a.size != b.size || !a.glyph.font) {
            return 0.0f;
        }
        return a.glyph.font->Kerning(a.glyph.glyph, b.glyph.glyph, b.size);
    };
    auto breakBefore = [&](size_t i) {
        const char32_t prev = items[i - 1].codePoint, cur = items[i].codePoint;
        // These bans come first and win over the rule below, so a closing bracket stays off the
        // start of a line even after a space.
        if (IsSpace(cur) || NoBreakBefore(cur) || NoBreakAfter(prev)) {
            return false;
        }
        return IsSpace(prev) || IsCjk(prev) || IsCjk(cur);
    };
    struct Line {
        size_t begin, end;  // items, newline excluded
    };
    // Greedy line breaking; an infinite width leaves only the breaks at newlines.
    auto breakLines = [&](float maxWidth) {
        std::vector<Line> lines;
        if (n == 0) {
            return lines;
        }
        size_t start = 0, lastBreak = 0, i = 0;
        float width = 0;
        while (i < n) {
            const Item& it = items[i];
            if (it.newline) {
                lines.push_back({start, i});
                start = lastBreak = ++i;
                width = 0;
                continue;
            }
            const float advance = it.advance + (i > start ? kerning(i) : 0.0f);
            const bool canBreakHere = i > start && breakBefore(i);
            // Spaces may hang over the edge, as they are trimmed later. The small tolerance keeps
            // text from wrapping in a box of exactly its preferred width.
            if (!IsSpace(it.codePoint) && i > start && width + advance > maxWidth + 0.01f) {
                // Take "ab cd" with advances of 10 and a width of 40: d does not fit and has no
                // break before it, so the line ends at the last break, before c, and c is measured
                // again on the next line.
                size_t at = canBreakHere ? i : lastBreak;
                if (at <= start) {
                    at = i;  // one word wider than the line: break inside it
                }
                lines.push_back({start, at});
                start = at;
                // Spaces at a wrap are swallowed, while those following a newline stay as
                // indentation.
                while (start < n && IsSpace(items[start].codePoint)) {
                    ++start;
                }
                i = lastBreak = start;
                width = 0;
                continue;
            }
            if (canBreakHere) {
                lastBreak = i;
            }
            width += advance;
            ++i;
        }
        // Text ending in a newline gets an empty last line, so "a" plus a newline counts as two.
        if (start < n || items[n - 1].newline) {
            lines.push_back({start, n});
        }
        return lines;
    };
    // Measuring and drawing both stop here, so trailing spaces do not push centred or
    // right-aligned text aside.
    auto trimmedEnd = [&](const Line& line) {
        size_t end = line.end;
        while (end > line.begin && IsSpace(items[end - 1].codePoint)) {
            --end;
        }
        return end;
    };
    auto measure = [&](const Line& line) {
        float width = 0;
        for (size_t i = line.begin, end = trimmedEnd(line); i < end; ++i) {
            width += items[i].advance + (i > line.begin ? kerning(i) : 0.0f);
        }
        return width;
    };

    TextLayoutResult result;
    for (const Line& line : breakLines(std::numeric_limits<float>::infinity())) {
        result.preferredWidth = std::max(result.preferredWidth, measure(line));
    }
    const std::vector<Line> lines =
        breakLines(settings.wrap ? std::max(settings.rect.width, 0.0f) : std::numeric_limits<float>::infinity());
    result.lineCount = static_cast<int>(lines.size());

    struct LineBox {
        float ascent, height;
    };
    std::vector<LineBox> boxes;
    const Font& baseFont = *fonts_.Get(settings.family);
    for (const Line& line : lines) {
        // Only an empty line keeps these base metrics. Otherwise the first item replaces them, so
        // a line set wholly in a small size is not held to the default height.
        FontMetrics m = baseFont.Metrics(settings.fontSize);
        bool any = false;
        for (size_t i = line.begin; i < line.end; ++i) {
            const FontMetrics im = items[i].font->Metrics(items[i].size);
            if (!any) {
                m = im;
                any = true;
            } else {
                m.ascent = std::max(m.ascent, im.ascent);
                m.descent = std::min(m.descent, im.descent);
                m.lineGap = std::max(m.lineGap, im.lineGap);
            }
        }
        boxes.push_back({m.ascent, m.lineHeight() * settings.lineSpacing});
        result.preferredHeight += boxes.back().height;
    }

    // Lines below the rectangle are dropped, but the first one always shows so a label a little shorter than
    // its font still reads.
    size_t kept = lines.size();
    float keptHeight = result.preferredHeight;
    // The preferred height and the line count still include the lines dropped here.
    if (!settings.verticalOverflow) {
        kept = 0;
        keptHeight = 0;
        while (kept < lines.size() && (kept == 0 || keptHeight + boxes[kept].height <= settings.rect.height + 0.5f)) {
            keptHeight += boxes[kept++].height;
        }
    }

    const Vector2 anchor = AnchorFraction(settings.alignment);
    const Rect& r = settings.rect;
    // An anchor y of 1 puts the text at the top edge, 0 at the bottom. For 40 units of text
    // centred in a box from 0 to 100, top is 50 + 20 = 70.
    float top = r.y + r.height * anchor.y + keptHeight * (1.0f - anchor.y);
    for (size_t l = 0; l < kept; ++l) {
        const Line& line = lines[l];
        const float baseline = std::round(top - boxes[l].ascent);
        float pen = std::round(r.x + (r.width - measure(line)) * anchor.x);
        for (size_t i = line.begin, end = trimmedEnd(line); i < end; ++i) {
            const Item& it = items[i];
            pen += i > line.begin ? kerning(i) : 0.0f;
            // Glyphs without an image, such as spaces, add no quad but still move the pen.
            if (!it.glyph.empty()) {
                GlyphQuad q;
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const float x = std::round(pen) + static_cast<float>(it.glyph.left);
                // The quad's lower edge: with top 8 and height 10 the glyph reaches 2 units below
                // the baseline.
                const float y = baseline + static_cast<float>(it.glyph.top - it.glyph.height);
                q.rect = Rect(x, y, static_cast<float>(it.glyph.width), static_cast<float>(it.glyph.height));
                q.uv = it.glyph.uv;
                q.color = it.color;
                q.codePoint = it.codePoint;
                q.line = static_cast<int>(l);
                result.quads.push_back(q);
            }
            pen += it.advance;
        }
        top -= boxes[l].height;
    }
    return result;
}

}  // namespace engine
