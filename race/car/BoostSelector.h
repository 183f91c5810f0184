#pragma once

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace cargame {

// Shows the effect of the running boost level: one object per level, level 1 first.
class BoostSelector : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<BoostSelector>& f);

    // Content: entry i shows boost level i + 1.
    std::vector<engine::Ref<engine::GameObject>> transformsToActivate;

    // Hides every entry other than `boostId`, then shows `boostId` when it names an entry; -1 hides all.
    void SetBoost(int boostId);

    // No level runs when the car appears.
    void Start() override;
};

}  // namespace cargame
