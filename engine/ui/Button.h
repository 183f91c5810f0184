#pragma once

#include "engine/ui/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ButtonClickedEvent : public CallbackList<> {};

// A control that calls its listeners when clicked (pressed and released over it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(Fields<Button>& f);

    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
