#pragma once

#include "engine/ui/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control; a click flips it. In a group, turning one on turns the others off, and the last one
// on cannot be turned off unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    class ToggleEvent : public CallbackList<bool> {};

    // Content sets "isOn" without calling listeners.
    static void Reflect(Fields<Toggle>& f);

    // The check mark, shown while on.
    Ref<Graphic> graphic;
    ToggleEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { ShowGraphic(); }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
