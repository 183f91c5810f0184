/*
 * Switches a list of objects so that at most the one for the running boost is shown. Start hides
 * them all, and SetBoost then moves from one to another; empty entries are skipped.
 */
#include "race/car/BoostSelector.h"

#include <cstddef>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(BoostSelector);

void BoostSelector::Reflect(engine::Fields<BoostSelector>& f) {
    f("transformsToActivate", &BoostSelector::transformsToActivate);
}

void BoostSelector::Start() {
    for (const auto& entry : transformsToActivate) {
        if (entry) entry->SetActive(false);
    }
}

void BoostSelector::SetBoost(int boostId) {
    for (std::size_t i = 0; i < transformsToActivate.size(); ++i) {
        engine::GameObject* entry = transformsToActivate[i];
        if (entry && entry->activeSelf() && static_cast<int>(i) != boostId) entry->SetActive(false);
    }
    // The index is zero-based, so 0 shows level 1. An index outside the list leaves everything
    // hidden.
    if (boostId >= 0 && boostId < static_cast<int>(transformsToActivate.size())) {
        if (engine::GameObject* shown = transformsToActivate[static_cast<std::size_t>(boostId)]) shown->SetActive(true);
    }
}

}  // namespace cargame
