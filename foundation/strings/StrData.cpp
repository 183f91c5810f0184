/*
 * Serves the game's texts from a static copy of the database's string table, which init replaces
 * as a whole. The GetStr overloads with values look the text up by key and pass it through Format,
 * so a missing entry and a malformed placeholder both still give something to show. The set of
 * distinct characters is built on first request and kept until the next init. A language change
 * runs database, init, then listeners, so that a listener calling GetStr already reads the new
 * table.
 */
#include "foundation/strings/StrData.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <unordered_set>

#include "engine/core/Log.h"
#include "foundation/db/GameDB.h"

namespace cargame {

std::vector<std::string> StrData::strData;
std::optional<std::string> StrData::allCharacters;
LanguageType StrData::language_ = LanguageType::English;
ListenerList<> StrData::onLanguageChanged;

namespace {

// Keys whose text was already reported as malformed: a label redrawn every frame logs once, not every frame.
std::bitset<kStrCount> g_reportedKeys;

// Enough digits for any placeholder a text could sensibly hold, and no overflow on nonsense.
constexpr int kMaxIndexDigits = 6;

// Characters every font of the game must cover beyond the table's own: what numbers, names and typed input need.
constexpr std::string_view kExtraCharacters =
    "0123456789"
    "abcdefghijklmnopqrstuvwxyz"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
    "，。、；：？！…—·“”‘’（）《》〈〉【】「」『』〔〕～￥％＋－＝";

// Decodes the UTF-8 character of `text` at `pos` and moves past it; a malformed byte is skipped and gives no
// character.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& pos) {
    // Plain char may be signed, in which case bytes from 0x80 up would compare as negative in the
    // range checks below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads from 0xF5 up would pass U+10FFFF.
    // These, and a continuation byte in lead position, fall through to the last branch.
    if (lead >= 0xC2 && lead < 0xE0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // On failure `pos` stays just past the lead, so the byte that broke the sequence is read
        // afresh by the next call: E4 41 drops E4 and then yields "A".
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: for E4 BD A0, cp goes 0x4 -> 0x13D -> 0x4F60.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += static_cast<size_t>(extra);
    return cp;
}

// The reverse of NextCodePoint: U+00E9 is below 0x800 and becomes C3 A9, its top bits in the lead
// and its low six in the second byte.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

void StrData::init(const GameDB& db) {
    strData = db.strTable;
    language_ = db.language();
    // The character set and the reported keys both describe the old table, so they are dropped
    // with it; a key malformed in the new language is logged again.
    allCharacters.reset();
    g_reportedKeys.reset();
}

void StrData::SelectLanguage(GameDB& db, LanguageType language) {
    // Comparing language_ alone is not enough: it starts as English before any table is loaded, so
    // the empty check lets a first selection of English through.
    if (language == language_ && db.language() == language && !strData.empty()) return;
    db.SelectLanguage(language);
    init(db);
    onLanguageChanged.Raise();
}

std::string StrData::GetStr(STR key) {
    // A negative key turns into a huge index here and takes the missing-text path.
    const auto index = static_cast<size_t>(key);
    if (index < strData.size()) return strData[index];
    const std::string_view name = engine::EnumToName(key);
    // The size check must come first, because bitset::test throws for an index out of range.
    // FormatKey marks the same bitset, so a key gets one warning per init, whichever problem is
    // met first.
    if (index < g_reportedKeys.size() && !g_reportedKeys.test(index)) {
        g_reportedKeys.set(index);
        engine::Log::Warning("string table has no text for " + std::string(name));
    }
    return name.empty() ? std::to_string(static_cast<int>(key)) : std::string(name);
}

std::string StrData::GetStr(STR key, const StrArg& value) {
    const std::array<std::string, 1> values{value.text()};
    return FormatKey(key, values);
}

std::string StrData::GetStr(STR key, const StrArg& value, const StrArg& value2) {
    const std::array<std::string, 2> values{value.text(), value2.text()};
    return FormatKey(key, values);
}

std::string StrData::FormatKey(STR key, std::span<const std::string> values) {
    bool wellFormed = true;
    std::string text = Format(GetStr(key), values, &wellFormed);
    const auto index = static_cast<size_t>(key);
    if (!wellFormed && index < g_reportedKeys.size() && !g_reportedKeys.test(index)) {
        g_reportedKeys.set(index);
        engine::Log::Warning("malformed placeholders in the text of " + std::string(engine::EnumToName(key)));
    }
    return text;
}

// One pass from left to right; inserted values are not scanned again, so a value that itself
// contains "{1}" appears literally.
std::string StrData::Format(std::string_view text, std::span<const std::string> values, bool* wellFormed) {
    std::string out;
    out.reserve(text.size() + 16);
    bool ok = true;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and not as
        // a filled value.
        if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            out.push_back('{');
            i += 2;
        } else if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            out.push_back('}');
            i += 2;
        } else if (c == '{') {
            size_t end = i + 1;
            size_t index = 0;
            // Reads at most kMaxIndexDigits digits; a seventh is left unread, so the closing brace
            // test below fails and the text is kept as written.
            while (end < text.size() && end - i <= kMaxIndexDigits && text[end] >= '0' && text[end] <= '9')
                index = index * 10 + static_cast<size_t>(text[end++] - '0');
            const bool isPlaceholder = end > i + 1 && end < text.size() && text[end] == '}';
            if (isPlaceholder && index < values.size()) {
                out += values[index];
                i = end + 1;
            } else {
                ok = false;
                // Only the brace is copied and the scan resumes right after it: "{5}" with two
                // values passes through character by character and comes out unchanged.
                out.push_back(c);
                ++i;
            }
        } else {
            if (c == '}') ok = false;
            out.push_back(c);
            ++i;
        }
    }
    if (wellFormed) *wellFormed = ok;
    return out;
}

// The reference points into the cache, which init resets, so it must not be kept across init or
// SelectLanguage.
const std::string& StrData::getAllCharacters() {
    if (allCharacters) return *allCharacters;
    std::string set;
    std::unordered_set<char32_t> seen;
    const auto collect = [&](std::string_view text) {
        for (size_t pos = 0; pos < text.size();) {
            const std::optional<char32_t> cp = NextCodePoint(text, pos);
            // insert reports true only for a character not seen before, which keeps the set in
            // order of first appearance.
            if (cp && seen.insert(*cp).second) AppendUtf8(set, *cp);
        }
    };
    for (const std::string& text : strData) collect(text);
    collect(kExtraCharacters);
    engine::Log::Warning(">>>" + set);
    allCharacters = std::move(set);
    return *allCharacters;
}

}  // namespace cargame
