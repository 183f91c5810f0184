#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace cargame {

// Pulls the particles of its object's system into a point, faster the older they get; a particle that arrives
// stops there and lives `arrivedLife` seconds more (pickups collected into the car, coins into a counter).
class ParticlePointAffector : public engine::Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
    static void Reflect(engine::Fields<ParticlePointAffector>& f);

    engine::Ref<engine::Transform> pointTransform;
    float speed = 0.1f;         // m/s at emission
    float acceleration = 0.1f;  // m/s gained per second of a particle's age
    float arrivedLife = 0;
    float curSpeed = 0;

    void Update() override;
};

}  // namespace cargame
