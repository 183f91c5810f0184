#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Fields;
class GameObject;

// Fades, disables or lets pointers through a whole branch of the interface. Values combine with the groups
// above (alpha multiplies, the switches must all be on) unless ignoreParentGroups starts afresh here.
class CanvasGroup : public Behaviour {
public:
    static void Reflect(Fields<CanvasGroup>& f);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state that applies to an object, from the enabled groups on it and above it.
    static State Effective(const GameObject* object);
    // Combines this group into the state inherited from above.
    State Apply(const State& inherited) const;
};

}  // namespace engine
