/*
 * Passes pointer clicks on to the onClick listeners, dropping them while the button is inactive,
 * disabled or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Reflect(Fields<Button>& f) {
    f.Inherit<Selectable>();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
