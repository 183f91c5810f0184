#pragma once

#include "engine/core/Math.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Object.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace cargame {

// A press-and-hold button: onPress on the press and, once the hold has lasted longer than `interval`, on
// every frame until release (only once per press with invokeOnce); onRelease when the pointer goes up or
// leaves the element. With imagePressEffect the image's alpha rises from normalAlpha to maxAlpha over
// imagePressEffectDuration while held.
class RepeatButton : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerExitHandler {
public:
    static void Reflect(engine::Fields<RepeatButton>& f);

    engine::Ref<engine::Image> image;
    bool imagePressEffect = false;
    float imagePressEffectDuration = 3;
    float normalAlpha = 0.1f;
    float maxAlpha = 1;
    engine::Color color;
    bool invokeOnce = false;
    bool hadInvoke = false;
    float interval = 0.1f;
    bool isPointerDown = false;
    float recordTime = 0;

    engine::CallbackList<> onPress;
    engine::CallbackList<> onRelease;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Release();
    // The clock of the hold: unscaled, so the button behaves the same while the game is slowed or frozen.
    static float Now();
};

}  // namespace cargame
