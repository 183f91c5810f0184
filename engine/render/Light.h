#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

#define ENGINE_LIGHT_TYPES(X) X(Directional) X(Point) X(Spot)
enum class LightType { ENGINE_LIGHT_TYPES(ENGINE_ENUMERATOR) };

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::LightType, ENGINE_LIGHT_TYPES);

namespace engine {

class Material;

// A light source. The renderer lights the scene with one directional light (the sun) plus the ambient colour.
class Light : public Behaviour {
public:
    static void Reflect(Fields<Light>& f);

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // point and spot lights
    float spotAngle = 30;  // degrees, spot lights
    bool shadows = false;

    // The first enabled directional light; null when there is none.
    static Light* sun();
    // The sun of a camera with this culling mask: the first enabled directional light on a layer the camera
    // draws, else sun(). A stage with a camera and a light of its own layer is lit by its own light even when
    // another set with its own light is active.
    static Light* sunFor(LayerMask cullingMask);
    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& allLights();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide look: ambient light, fog and the sky. One set for the whole game; scenes set it when they load.
struct RenderSettings {
    Color ambientLight{0.5f, 0.5f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;  // linear fog, in world units from the camera
    float fogEndDistance = 300;
    std::shared_ptr<Material> skybox;

    static void Reflect(Fields<RenderSettings>& f);

    static RenderSettings& current();
    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine
