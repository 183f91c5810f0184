#pragma once

#include "engine/core/EnumNames.h"

namespace cargame {

// Which rewarded-video provider the game uses.
#define CARGAME_ADS_TYPES(X)                                                          \
    X(Alternate, 0) /* a second provider, for which the game has no implementation */ \
    X(Primary, 1)                                                                     \
    X(None, 2)
enum class AdsType : int { CARGAME_ADS_TYPES(ENGINE_ENUMERATOR) };

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::AdsType, CARGAME_ADS_TYPES);
