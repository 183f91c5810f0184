#pragma once

#include <string>
#include <string_view>

namespace cargame::server {

// 64 lowercase hex characters.
std::string Sha256Hex(std::string_view text);

// A session token: 32 bytes from OpenSSL's cryptographic generator, as 64 hex characters.
std::string NewSessionToken();

// Compares in time that depends only on the lengths, so a wrong token reveals nothing about the right one.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace cargame::server
