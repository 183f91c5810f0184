#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cargame::server {

enum class TextKind {
    Nickname,   // 1 to 16 characters, shown in every player's ranking
    Face,       // 0 to 16 characters (an avatar number as text)
    AccountId,  // 1 to 128 characters: the id a client logs in with
    UserData,   // the client's own record as JSON text, up to 8 KiB
};

// Every text must be valid UTF-8 without NUL; the shown texts (all but UserData) also without control or
// invisible formatting characters. Returns nothing when the text is acceptable, else a reason a player can read.
std::optional<std::string> CheckText(std::string_view text, TextKind kind);

}  // namespace cargame::server
