/*
 * Lets screen code configure its scope in one call: each setter goes through On, so they all work
 * on the same scope of a root and do nothing when the root is null.
 */
#include "engine/ui/FocusScope.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FocusScope);

void FocusScope::Reflect(Fields<FocusScope>& f) {
    f("navigation", &FocusScope::navigation)("backButton", &FocusScope::backButton)("firstSelected",
                                                                                    &FocusScope::firstSelected);
}

// An existing scope is reused, so a later setter changes its own field and keeps what earlier ones
// set.
FocusScope* FocusScope::On(GameObject* root) {
    if (!root) return nullptr;
    if (auto* scope = root->GetComponent<FocusScope>()) return scope;
    return root->AddComponent<FocusScope>();
}

void FocusScope::SetBackButton(GameObject* root, Selectable* button) {
    if (FocusScope* scope = On(root)) scope->backButton = button;
}

void FocusScope::TurnNavigationOff(GameObject* root) {
    if (FocusScope* scope = On(root)) scope->navigation = false;
}

void FocusScope::LeaveBackKeysToScreen(GameObject* root) {
    if (FocusScope* scope = On(root)) scope->backKeys = false;
}

}  // namespace engine
