#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class Fields;

// Casts its material onto the geometry in front of it along its forward axis: the blob shadow under a car.
// Each projector draws with its own copy of the content material, so game code can fade one shadow (say, its
// float "_shadowfactor" while the car is airborne) without touching the others. A material assigned from code
// after the projector woke is used as given.
class Projector : public Behaviour {
public:
    static void Reflect(Fields<Projector>& f);

    std::shared_ptr<Material> material;
    bool orthographic = true;
    float orthographicSize = 1;  // half the height of the projected area
    float fieldOfView = 60;      // degrees, when not orthographic
    float aspectRatio = 1;
    float nearClipPlane = 0.1f;
    float farClipPlane = 10;
    LayerMask ignoreLayers = LayerMask::Nothing();

    // World space to the projector's clip space ([-1, 1] across the projected area, OpenGL depth).
    Matrix4 viewProjectionMatrix() const;

    void Awake() override;
};

}  // namespace engine
