#pragma once

#include <stdexcept>
#include <string>

namespace cargame {

// A save file whose bytes do not form a record of the expected layout: it ends early, holds an impossible
// value, or comes from a newer version of the game. Raised while reading; the store catches it per record.
class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cargame
