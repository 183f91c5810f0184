/*
 * Works out how the groups on an object and its ancestors combine into one fade and input state.
 * Effective gathers the enabled groups from the object up to the root, then feeds them through
 * Apply from the root down, each result being the next input. With no enabled group the default
 * State comes back unchanged.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
        "blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Apply(const State& inherited) const {
    // Replaces the inherited state outright; otherwise alphas multiply, so 0.5 under 0.5 gives
    // 0.25.
    if (ignoreParentGroups) return {alpha, interactable, blocksRaycasts};
    return {inherited.alpha * alpha, inherited.interactable && interactable,
            inherited.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Effective(const GameObject* object) {
    // Outermost first, so that ignoreParentGroups can discard what lies above it.
    std::vector<const CanvasGroup*> chain;
    for (const GameObject* g = object; g; g = g->parent()) {
        std::vector<CanvasGroup*> groups;
        g->GetComponents(groups);
        // Pushed backwards because the fold below reverses the whole chain, which puts groups on
        // one object back in component order.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            if ((*it)->enabled()) chain.push_back(*it);
        }
    }
    State state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = (*it)->Apply(state);
    return state;
}

}  // namespace engine
