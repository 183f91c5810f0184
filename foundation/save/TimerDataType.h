#pragma once

#include <cstdint>

namespace cargame {

// The two time marks kept in the time record; only Power is advanced by the game. This is the type the
// one-second clock calls TimerManager::DataType.
enum class TimerDataType : std::int32_t {
    Power = 0,
    PKPoint = 1,
};

}  // namespace cargame
