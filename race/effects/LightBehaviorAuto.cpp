/*
 * Replays a brightness curve on a light without end: enabling marks the start of a period, and
 * each update turns the level time since then into a position on the curve.
 */
#include "race/effects/LightBehaviorAuto.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace cargame {

void LightBehaviorAuto::Reflect(engine::Fields<LightBehaviorAuto>& f) {
    f("LightCurve", &LightBehaviorAuto::LightCurve)("GraphScaleX", &LightBehaviorAuto::GraphScaleX)(
        "GraphScaleY", &LightBehaviorAuto::GraphScaleY);
}

ENGINE_REGISTER_COMPONENT(LightBehaviorAuto);

void LightBehaviorAuto::Awake() { lightSource = GetComponent<engine::Light>(); }

void LightBehaviorAuto::OnEnable() { startTime = engine::Time::timeSinceLevelLoad(); }

void LightBehaviorAuto::Update() {
    const float now = engine::Time::timeSinceLevelLoad();
    const float t = now - startTime;
    if (t > GraphScaleX) startTime = now;
    // A zero scale would divide by zero, so the light then keeps the intensity it has.
    if (!lightSource || GraphScaleX <= 0 || GraphScaleY == 0) return;
    lightSource->intensity = LightCurve.Evaluate(t / GraphScaleX) / GraphScaleY;
}

}  // namespace cargame
