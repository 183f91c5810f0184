/*
 * Pulls the live particles of the system on the same object towards a target point, faster with
 * age if acceleration is positive, and lets them expire shortly after they arrive. The target is
 * converted once per frame into the space the particles are stored in.
 */
#include "race/effects/ParticlePointAffector.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/effects/ParticleEdit.h"

namespace cargame {

void ParticlePointAffector::Reflect(engine::Fields<ParticlePointAffector>& f) {
    f("pointTransform", &ParticlePointAffector::pointTransform)("speed", &ParticlePointAffector::speed)(
        "acceleration", &ParticlePointAffector::acceleration)("arrivedLife", &ParticlePointAffector::arrivedLife);
}

ENGINE_REGISTER_COMPONENT(ParticlePointAffector);

void ParticlePointAffector::Update() {
    engine::ParticleSystem* system = GetComponent<engine::ParticleSystem>();
    if (!system || !pointTransform) return;
    const engine::Vector3 point = ToSimulationSpace(*system, pointTransform->position());
    const float dt = engine::Time::deltaTime();
    for (engine::Particle& p : EditableParticles(*system)) {
        if (p.position == point) continue;
        // The particle's age is its start life minus its remaining life.
        curSpeed = speed + acceleration * p.age;
        const engine::Vector3 toPoint = point - p.position;
        const float distance = glm::length(toPoint);
        const float step = curSpeed * dt;
        // Stopping at the point prevents overshoot: with 0.3 left and a step of 0.5 the particle
        // lands exactly on it. The equality test above then skips it, so its remaining life of
        // arrivedLife is not renewed unless the point moves.
        if (distance > step) {
            p.position += toPoint / distance * step;
        } else {
            p.position = point;
            p.velocity = {0, 0, 0};
            p.lifetime = p.age + arrivedLife;
        }
    }
}

}  // namespace cargame
