#pragma once

#include <string_view>

namespace cargame::server {

// The `code` of an answer. The game treats every value but Ok as a refusal and shows the answer's `desc`.
enum class ResultCode : int {
    Ok = 0,
    NoSuchPlayer = 1,    // no account with this id (the client then registers one)
    BadRequest = 2,      // the body is not an envelope: not JSON, or a member missing or of the wrong type
    BadValue = 3,        // a member is outside what the game allows (nickname, cups, ranking type)
    NotLoggedIn = 4,     // `sign` is not a live session of the envelope's `uid`
    TooManyUploads = 5,  // the player uploaded a moment ago
    UnknownPath = 6,
    WrongMethod = 7,
    TooLarge = 8,     // the body is over the size limit
    ServerError = 9,  // the database did not answer; try again later
};

// The plain text for codes whose reason needs no detail.
std::string_view DefaultDesc(ResultCode code);

}  // namespace cargame::server
