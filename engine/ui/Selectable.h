#pragma once

#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class Sprite;

// Tints of a control's graphic in each state; the drawn tint is the state's colour times colorMultiplier,
// reached over fadeDuration seconds of real time.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static void Reflect(Fields<ColorBlock>& f);
};

// Sprites shown instead of the image's own in each state (null keeps the image's own sprite).
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    static void Reflect(Fields<SpriteState>& f);
};

// Base of the controls: an interactable switch (combined with the canvas groups above), and a look per
// state (normal, highlighted under the pointer, pressed, selected, disabled) applied to targetGraphic.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
#define ENGINE_SELECTABLE_TRANSITIONS(X) X(None) X(ColorTint) X(SpriteSwap)
    enum class Transition { ENGINE_SELECTABLE_TRANSITIONS(ENGINE_ENUMERATOR) };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    static void Reflect(Fields<Selectable>& f);

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // Defaults to the graphic on the control's own object.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The control's own switch and every canvas group above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointersInside_ > 0; }
    bool isPointerDown() const { return pointersDown_ > 0; }
    bool hasSelection() const { return hasSelection_; }
    // Makes this control the event system's selection.
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    // Applies the look of the current state (at once, or fading).
    void RefreshState(bool instant);

private:
    bool interactable_ = true;
    int pointersInside_ = 0;
    int pointersDown_ = 0;
    bool hasSelection_ = false;
    bool groupAllowedInteraction_ = true;
    SelectionState shownState_ = SelectionState::Normal;
    Color fadeFrom_, fadeTo_;
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Selectable::Transition, ENGINE_SELECTABLE_TRANSITIONS);
