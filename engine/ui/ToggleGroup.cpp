#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Reflect(Fields<ToggleGroup>& f) {
    f("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Iterates over a copy, because Set can run listeners that register or unregister toggles and
    // so change the list.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (!t || t.get() == &toggle || !t->isOn()) continue;
        t->Set(false, notify);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Raised for the loop, since Toggle::Set would otherwise turn the last toggle straight back
    // on.
    allowSwitchOff = true;
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (t && t->isOn()) t->Set(false, notify);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
        toggles_.emplace_back(&toggle);
    if (!started()) return;
    // A page shown again registers its toggles one by one: the one that was on must not lose to the first one to
    // come back. A toggle that comes on wins at once; a group still without one is put right once all are back.
    if (toggle.isOn()) {
        NotifyToggleOn(toggle, true);
    } else {
        checkPending_ = true;
    }
}

void ToggleGroup::LateUpdate() {
    if (!checkPending_) return;
    checkPending_ = false;
    EnsureValidState();
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // Registration order decides: if the second and third toggles are on, the second stays on and
    // the third is turned off, with listeners notified.
    Toggle* first = GetFirstActiveToggle();
    if (!first && !allowSwitchOff && !toggles_.empty()) {
        first = toggles_.front().get();
        first->SetIsOn(true);
    }
    if (first) NotifyToggleOn(*first, true);
}

}  // namespace engine
