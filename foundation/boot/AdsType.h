#pragma once

#include "engine/assets/Reflect.h"

namespace cargame {

// Which rewarded-video provider the game uses.
enum class AdsType : int {
    Alternate = 0,  // a second provider, for which the game has no implementation
    Primary = 1,
    None = 2,
};

}  // namespace cargame

ENGINE_ENUM_NAMES(cargame::AdsType, {cargame::AdsType::Alternate, "Alternate"}, {cargame::AdsType::Primary, "Primary"},
                  {cargame::AdsType::None, "None"});
