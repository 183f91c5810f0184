/*
 * Keeps an on/off value, its check mark and its group membership in step. Clicks and the public
 * setters meet in Set, which lets an active group overrule the change before listeners hear of it.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(Fields<Toggle>& f) {
    f.Inherit<Selectable>().Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)("graphic", &Toggle::graphic)(
        "group", &Toggle::group_);
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    // Only an active toggle is registered. An inactive one just stores the group, and OnEnable
    // registers it later.
    if (ToggleGroup* old = group_.get(); old && isActiveAndEnabled()) old->UnregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) group->RegisterToggle(*this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(*this);
    // Needed even if registering changed nothing, because Set returns before showing the mark when
    // the value stays the same.
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn_;
    // Stored before the group is asked, so AnyTogglesOn sees the new value. Turning off the last
    // one finds none on, so isOn_ returns to true, equals before, and no listener is called.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The group keeps one toggle on unless it allows none.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (isOn_ == before) return;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.get()) check->tint.a = isOn_ ? 1.0f : 0.0f;
}

}  // namespace engine
