#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Animator.h"

namespace cargame {

// The chest stage's controllers drive their clips only through triggers; a controller whose content names no
// animator (a stage being built up, a test) simply shows nothing move.
inline void FireTrigger(const engine::Ref<engine::Animator>& animator, std::string_view trigger) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
}

}  // namespace cargame
