/*
 * Turns pointer, selection and interactability changes into one visual state and shows it on the
 * target graphic as a tint or a replacement sprite. The event handlers change counters and flags,
 * then call RefreshState, which works the state out afresh from them. A fading tint is only set up
 * there; Update advances it frame by frame. Update also polls the canvas groups, and OnDisable
 * puts the graphic back to its plain look.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Selectable);

namespace {
// Never creates the system: these calls also come from content loading.
EventSystem* Events() {
    World* world = World::Current();
    return world ? world->FindSystem<EventSystem>() : nullptr;
}
}  // namespace

void ColorBlock::Reflect(Fields<ColorBlock>& f) {
    f("normalColor", &ColorBlock::normalColor)("highlightedColor", &ColorBlock::highlightedColor)(
        "pressedColor", &ColorBlock::pressedColor)("selectedColor", &ColorBlock::selectedColor)(
        "disabledColor", &ColorBlock::disabledColor)("colorMultiplier", &ColorBlock::colorMultiplier)(
        "fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::Reflect(Fields<SpriteState>& f) {
    f("highlightedSprite", &SpriteState::highlightedSprite)("pressedSprite", &SpriteState::pressedSprite)(
        "selectedSprite", &SpriteState::selectedSprite)("disabledSprite", &SpriteState::disabledSprite);
}

void Selectable::Reflect(Fields<Selectable>& f) {
    f.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)(
        "transition", &Selectable::transition)("colors", &Selectable::colors)("spriteState", &Selectable::spriteState)(
        "targetGraphic", &Selectable::targetGraphic);
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A control that cannot be used gives up the selection. The look is refreshed below only while
    // the control is active, because OnEnable refreshes it at once in any case.
    if (!value) {
        if (EventSystem* es = Events(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    if (isActiveAndEnabled()) RefreshState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Effective(gameObject()).interactable;
}

// The order of the tests is the priority. A selected control under the pointer is Selected, not
// Highlighted, and a held press counts only while a pointer is inside: sliding off a held,
// selected control gives Selected, and sliding back gives Pressed.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown() && isPointerInside()) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = Events()) es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    CanvasSystem::EnsureCreated();
    // A graphic that is already assigned is kept; the lookup only fills an empty reference.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Recorded before the first Update, which would otherwise take a stale value for a change and
    // start a needless fade.
    groupAllowedInteraction_ = IsInteractable();
    RefreshState(true);
}

void Selectable::OnDisable() {
    // Cleared so that a hover or press from before the disabling does not reappear at the next
    // OnEnable.
    pointersInside_ = 0;
    pointersDown_ = 0;
    if (EventSystem* es = Events(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    hasSelection_ = false;
    // Reset after the selection is cleared, because an OnDeselect call would refresh the look and
    // could start a new fade.
    if (Graphic* g = targetGraphic.get()) g->tint = Color::White();
    if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) image->overrideSprite = nullptr;
    fading_ = false;
}

void Selectable::Update() {
    // A canvas group above may switch interaction without telling the controls.
    if (const bool allowed = IsInteractable(); allowed != groupAllowedInteraction_) {
        groupAllowedInteraction_ = allowed;
        RefreshState(false);
    }
    Graphic* g = targetGraphic.get();
    if (!fading_ || !g) return;
    fadeElapsed_ += Time::unscaledDeltaTime();
    // With a fadeDuration of 0.1, an elapsed 0.025 gives t = 0.25. A duration set to zero during a
    // fade gives t = 1, which ends the fade on this frame and avoids dividing by zero.
    const float t = colors.fadeDuration > 0 ? math::Clamp01(fadeElapsed_ / colors.fadeDuration) : 1.0f;
    g->tint = Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) fading_ = false;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState state = currentSelectionState();
    shownState_ = state;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        Color c;
        switch (state) {
            case SelectionState::Normal:
                c = colors.normalColor;
                break;
            case SelectionState::Highlighted:
                c = colors.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = colors.pressedColor;
                break;
            case SelectionState::Selected:
                c = colors.selectedColor;
                break;
            case SelectionState::Disabled:
                c = colors.disabledColor;
                break;
        }
        const float m = colors.colorMultiplier;
        // Channels are capped at 1 after multiplying, alpha included: with a multiplier of 1.2,
        // 0.78 becomes 0.936, while 0.96 would be 1.152 and becomes 1.
        const Color target(std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
                           std::min(1.0f, c.a * m));
        if (instant || colors.fadeDuration <= 0) {
            g->tint = target;
            fading_ = false;
        } else {
            // The fade starts from the tint now on the graphic, not from the previous state's
            // colour, so a change in mid-fade causes no jump.
            fadeFrom_ = g->tint;
            fadeTo_ = target;
            fadeElapsed_ = 0;
            fading_ = true;
        }
    } else if (transition == Transition::SpriteSwap) {
        // Swapping needs an Image; other graphics are left unchanged. It takes effect at once,
        // whatever instant says.
        if (auto* image = dynamic_cast<Image*>(g)) {
            switch (state) {
                case SelectionState::Normal:
                    image->overrideSprite = nullptr;
                    break;
                case SelectionState::Highlighted:
                    image->overrideSprite = spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    image->overrideSprite = spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    image->overrideSprite = spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    image->overrideSprite = spriteState.disabledSprite;
                    break;
            }
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // Counted before Select, so that a refresh from OnSelect already sees the press.
    ++pointersDown_;
    Select();
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // The floor at zero matters because a press ignored while not interactable was never counted,
    // yet its release still arrives here.
    pointersDown_ = std::max(0, pointersDown_ - 1);
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // A count rather than a flag: with two pointers over the control, one leaving takes it from 2
    // to 1 and the control still counts as hovered. Interactability is not tested, so the hover is
    // already known if the control becomes usable under the pointer.
    ++pointersInside_;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointersInside_ = std::max(0, pointersInside_ - 1);
    RefreshState(false);
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    RefreshState(false);
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    RefreshState(false);
}

}  // namespace engine
