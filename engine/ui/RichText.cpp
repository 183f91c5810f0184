/*
 * Turns marked-up text into runs of uniform style in three passes. Tokenize cuts the input into
 * plain text and the tags ReadTag recognises. ParseRichText then pairs opening and closing tags
 * through a stack of token indices, marking the unpaired ones literal, and finally walks the
 * tokens with a stack of styles that paired tags push and pop. Tokens are views into the caller's
 * text, which must stay alive during the parse; the returned runs own their characters.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Token {
    std::string_view raw;  // the text, or the whole tag with its brackets
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Color;
    Color color;
    int size = 0;
    bool literal = false;  // a tag shown as text
};

std::optional<Color> NamedColor(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNames{{
        {"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
        {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},    {"magenta", "#ff00ff"},
        {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#ffa500"},
        {"purple", "#800080"}, {"red", "#ff0000"},       {"silver", "#c0c0c0"},  {"teal", "#008080"},
        {"white", "#ffffff"},  {"yellow", "#ffff00"},
    }};
    for (const auto& [n, hex] : kNames) {
        // The match is exact and case-sensitive, so "Red" is not found and its tag stays as text.
        if (n == name) {
            Color c;
            ParseHexColor(hex.data(), hex.size(), c);
            return c;
        }
    }
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    // Quotes go only as a matching pair; the length check keeps a single quote character from
    // counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the inside of <...>; false when it is no tag we know.
bool ReadTag(std::string_view body, Token& t) {
    t.closing = !body.empty() && body.front() == '/';
    if (t.closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    // Without '=' the position is npos and substr takes the whole body. Spaces are not trimmed, so
    // "< b>" is no tag.
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : Unquote(body.substr(eq + 1));
    const bool hasValue = eq != std::string_view::npos;
    if (t.closing && hasValue) return false;

    if (name == "b" || name == "i") {
        if (hasValue) return false;
        t.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    if (name == "color") {
        t.kind = TagKind::Color;
        if (t.closing) return true;
        if (!hasValue) return false;
        if (!value.empty() && value.front() == '#') return ParseHexColor(value.data(), value.size(), t.color);
        if (auto named = NamedColor(value)) {
            t.color = *named;
            return true;
        }
        return false;
    }
    if (name == "size") {
        t.kind = TagKind::Size;
        if (t.closing) return true;
        if (!hasValue || value.empty()) return false;
        int n = 0;
        const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first character it can't use, so the end must be checked too:
        // "12px" parses 12 but stops at 'p' and is refused. Zero is refused as well, since size 0
        // stands for the text's own size.
        if (err != std::errc() || end != value.data() + value.size() || n <= 0) return false;
        t.size = n;
        return true;
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    auto flushText = [&](size_t end) {
        // textStart is the first character not yet in a token; nothing is pushed for an empty
        // stretch, as between two adjacent tags.
        if (end > textStart) tokens.push_back(Token{s.substr(textStart, end - textStart)});
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = s.find('>', i + 1);
        Token tag;
        // On failure only the '<' is stepped over, not the text up to '>'. In "a<b c<b>d" the
        // first try reads "b c<b" and fails, and the second '<' still gives a bold tag.
        if (close != std::string_view::npos && ReadTag(s.substr(i + 1, close - i - 1), tag)) {
            flushText(i);
            tag.raw = s.substr(i, close - i + 1);
            tag.isTag = true;
            tokens.push_back(tag);
            i = close + 1;
            textStart = i;
        } else {
            ++i;  // a lone '<' is text
        }
    }
    flushText(s.size());
    return tokens;
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<Token> tokens = Tokenize(text);

    // Pair each closing tag with the innermost open one; whatever stays unpaired is shown as written.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            open.pop_back();
        } else {
            // A mismatch leaves the open tag on the stack. In "<b><i>x</b></i>" the </b> turns
            // literal, </i> still closes <i>, and <b> is left open and so turns literal too.
            t.literal = true;
        }
    }
    for (size_t i : open) tokens[i].literal = true;

    std::vector<TextRun> runs;
    std::vector<Style> styles{Style{baseColor}};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Style& s = styles.back();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Styles are compared by value, not by tag, so "a<b></b>c" comes out as the single run
            // "ac".
            if (last.color == s.color && last.bold == s.bold && last.italic == s.italic && last.size == s.size) {
                last.text += piece;
                return;
            }
        }
        runs.push_back(TextRun{std::string(piece), s.color, s.bold, s.italic, s.size});
    };
    for (const Token& t : tokens) {
        if (!t.isTag || t.literal) {
            append(t.raw);
        } else if (t.closing) {
            // Each closing tag that is not literal has an earlier opener that pushed a style, so
            // this pop can't remove the base style.
            styles.pop_back();
        } else {
            // Starting from a copy of the enclosing style lets nested tags add up: a colour inside
            // bold stays bold, and the inner of two colours wins.
            Style s = styles.back();
            switch (t.kind) {
                case TagKind::Color:
                    s.color = t.color;
                    break;
                case TagKind::Bold:
                    s.bold = true;
                    break;
                case TagKind::Italic:
                    s.italic = true;
                    break;
                case TagKind::Size:
                    s.size = t.size;
                    break;
            }
            styles.push_back(s);
        }
    }
    return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    // Unpaired tags are ordinary run text by now, so they remain in the result.
    for (const TextRun& r : runs) out += r.text;
    return out;
}

}  // namespace engine
