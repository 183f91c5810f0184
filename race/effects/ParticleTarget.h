#pragma once

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Transform;
}

namespace cargame {

// Half a second after it is switched on, draws its system's particles toward a target: each frame every live
// particle covers the fraction `speed` of what is left of its way.
class ParticleTarget : public engine::Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
    static void Reflect(engine::Fields<ParticleTarget>& f);

    static constexpr float kMoveDelay = 0.5f;

    engine::Ref<engine::Transform> targetTransform;
    float speed = 0.1f;                          // fraction of the way per frame
    engine::Vector3 targetPosition{0, 0, 0};     // the target in this object's local axes
    engine::Ref<engine::ParticleSystem> particleSys;
    std::vector<engine::Particle> particles;     // sized to the system's maximum
    bool isMove = false;

    void Moveto();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Coroutine MoveLater();
};

}  // namespace cargame
