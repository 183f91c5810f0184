#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Light;
}

namespace cargame {

// Makes its light flicker or pulse: the intensity follows `LightCurve` over a period of `GraphScaleX` seconds,
// over and over, divided by `GraphScaleY`.
class LightBehaviorAuto : public engine::Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
    static void Reflect(engine::Fields<LightBehaviorAuto>& f);

    engine::AnimationCurve LightCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float GraphScaleX = 1;
    float GraphScaleY = 1;
    float startTime = 0;
    engine::Ref<engine::Light> lightSource;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace cargame
