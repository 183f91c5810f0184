/*
 * Checks text from players against the rules for its kind and returns a message that explains the
 * first problem, or nothing when the text is acceptable. CheckText decodes the text one character
 * at a time, testing each as it goes, and applies the length limits only after the whole text has
 * decoded. The limits come from a table keyed by TextKind.
 */
#include "server/protocol/TextRules.h"

#include <cstdint>

namespace cargame::server {
namespace {

// Decodes one character at `i` and advances past it; false on any byte sequence that is not well-formed
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
bool NextCharacter(std::string_view text, size_t& i, char32_t& out) {
    // A plain char may be signed, and without the cast a byte such as 0xC3 could turn negative and
    // spoil the comparisons.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t extra = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        // `lowest` is the smallest value that needs this many bytes. The bytes C3 A9 give 3 * 64 +
        // 41 = 0xE9, which passes; C0 80 gives 0, below 0x80, and is refused as overlong.
        extra = 1, value = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, lowest = 0x10000;
    } else {
        return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    out = value;
    i += extra + 1;
    return true;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Characters that draw nothing or turn the text around: a name made of them hides or disguises itself.
bool IsInvisibleFormat(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

bool IsSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

struct Limits {
    const char* name;
    size_t minChars;
    size_t maxChars;
    // Chooses two things at once: whether control and invisible characters are refused, and
    // whether length is counted in characters or bytes.
    bool shown;
};

Limits LimitsOf(TextKind kind) {
    switch (kind) {
        case TextKind::Nickname:
            return {"The nickname", 1, 16, true};
        case TextKind::Face:
            return {"The avatar", 0, 16, true};
        case TextKind::AccountId:
            return {"The account id", 1, 128, true};
        case TextKind::UserData:
            return {"The player data", 0, 8192, false};
    }
    // For a kind outside the enumeration, the zero maximum refuses any text but the empty one.
    return {"The text", 0, 0, true};
}

}  // namespace

std::optional<std::string> CheckText(std::string_view text, TextKind kind) {
    const Limits limits = LimitsOf(kind);
    const std::string name = limits.name;
    size_t characters = 0;
    bool onlySpaces = true;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!NextCharacter(text, i, c)) return name + " is not valid UTF-8 text.";
        // Applies to player data too, which may otherwise hold control characters.
        if (c == 0) return name + " contains a NUL character.";
        if (limits.shown && (IsControl(c) || IsInvisibleFormat(c))) {
            return name + " contains control or invisible characters.";
        }
        onlySpaces = onlySpaces && IsSpace(c);
        ++characters;
    }
    // Player data is measured in bytes: it is stored as it comes and never shown.
    const size_t length = limits.shown ? characters : text.size();
    if (length < limits.minChars || length > limits.maxChars) {
        const std::string unit = limits.shown ? " characters." : " bytes.";
        return name + " must be " + std::to_string(limits.minChars) + " to " + std::to_string(limits.maxChars) + unit;
    }
    // An empty nickname also leaves onlySpaces true, but the minimum length has already refused
    // it. An avatar or account id of spaces passes.
    if (kind == TextKind::Nickname && onlySpaces) return name + " cannot be only spaces.";
    return std::nullopt;
}

}  // namespace cargame::server
