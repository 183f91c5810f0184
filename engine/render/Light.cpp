/*
 * Keeps a list of enabled lights, from which the sun is picked, and one process-wide set of render
 * settings. Lights add themselves on enabling and leave on disabling or destruction, so list order
 * decides which directional light wins.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

namespace {
// A function-local static is built on first use, whatever the order of static initialisation.
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

void Light::Reflect(Fields<Light>& f) {
    f("lightType", &Light::type)("color", &Light::color)("intensity", &Light::intensity)("range", &Light::range)(
        "spotAngle", &Light::spotAngle)("shadows", &Light::shadows);
}

Light* Light::sun() {
    for (Light* l : Enabled()) {
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

Light* Light::sunFor(LayerMask cullingMask) {
    for (Light* l : Enabled()) {
        if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
            cullingMask.Contains(l->gameObject()->layer()))
            return l;
    }
    return sun();
}

const std::vector<Light*>& Light::allLights() {
    return Enabled();
}

// Erasing an absent pointer does nothing, so this is harmless after OnDisable and otherwise
// prevents a dangling entry.
Light::~Light() {
    std::erase(Enabled(), this);
}

void Light::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Light::OnDisable() {
    std::erase(Enabled(), this);
}

void RenderSettings::Reflect(Fields<RenderSettings>& f) {
    f("ambientLight", &RenderSettings::ambientLight)("fog", &RenderSettings::fog)(
        "fogColor", &RenderSettings::fogColor)("fogStartDistance", &RenderSettings::fogStartDistance)(
        "fogEndDistance", &RenderSettings::fogEndDistance)("skybox", &RenderSettings::skybox);
}

RenderSettings& RenderSettings::current() {
    static RenderSettings settings;
    return settings;
}

// Assigns in place, so references obtained from current() stay valid and see the defaults.
void RenderSettings::Reset() {
    current() = RenderSettings{};
}

}  // namespace engine
