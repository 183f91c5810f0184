#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/db/Enums.h"
#include "foundation/state/ListenerList.h"

namespace cargame {

class GameDB;

// Integers that fill a text as decimal numbers; bool and char are left out so they cannot slip in as numbers.
template <class T>
concept StrInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// One value filled into a text: integers in decimal, text as it stands. Implicit, so callers write
// GetStr(STR::NEXT_RANK, 25).
class StrArg {
public:
    template <StrInteger T>
    StrArg(T value) : text_(std::to_string(value)) {}
    StrArg(std::string_view text) : text_(text) {}
    StrArg(const std::string& text) : text_(text) {}
    StrArg(const char* text) : text_(text ? text : "") {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The localised texts of the game, addressed by STR keys. Texts may carry placeholders: {0} and {1} stand for
// the first and second value, {{ and }} for literal braces.
class StrData {
public:
    // Takes the string table of the database's selected language; the character set is built anew on demand.
    static void init(const GameDB& db);
    // Switches every text to `language` while the game runs: the database selects that table, this lookup takes
    // it, and onLanguageChanged tells the screens to set their texts again. Nothing happens for the language
    // already shown.
    static void SelectLanguage(GameDB& db, LanguageType language);
    static LanguageType language() { return language_; }
    static ListenerList<> onLanguageChanged;

    // The table's text for `key`; the key's name when the table has no entry for it (never initialised or a
    // short table), so a missing text shows on screen instead of crashing.
    static std::string GetStr(STR key);
    static std::string GetStr(STR key, const StrArg& value);
    static std::string GetStr(STR key, const StrArg& value, const StrArg& value2);

    // Every distinct character of the table, then the digits, Latin letters and the common ASCII and full-width
    // punctuation, each once (UTF-8). Logged once when built; used to check that the font covers every text.
    static const std::string& getAllCharacters();

    // Fills `values` into `text`. A placeholder without a value, or a lone brace, is kept as it stands and makes
    // `wellFormed` false: a slip in the content must not take the screen down.
    static std::string Format(std::string_view text, std::span<const std::string> values, bool* wellFormed = nullptr);

    // The number of texts in the table (0 before init).
    static int Count() { return static_cast<int>(strData.size()); }

private:
    static std::string FormatKey(STR key, std::span<const std::string> values);

    static std::vector<std::string> strData;
    static LanguageType language_;
    static std::optional<std::string> allCharacters;
};

}  // namespace cargame
