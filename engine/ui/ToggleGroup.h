#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Fields;
class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Behaviour {
public:
    static void Reflect(Fields<ToggleGroup>& f);

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // One toggle on when the group needs one, and never more than one.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }
    void LateUpdate() override;

private:
    std::vector<Ref<Toggle>> toggles_;
    bool checkPending_ = false;
};

}  // namespace engine
