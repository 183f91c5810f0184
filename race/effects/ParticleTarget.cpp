/*
 * Draws a particle system's live particles toward one point. Awake caches the system and the
 * point, and OnEnable starts a delayed coroutine that raises isMove. Update skips its work until
 * that flag is up, then shifts the particles in place each frame.
 */
#include "race/effects/ParticleTarget.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "race/effects/ParticleEdit.h"

namespace cargame {

void ParticleTarget::Reflect(engine::Fields<ParticleTarget>& f) {
    f("targetTransform", &ParticleTarget::targetTransform)("speed", &ParticleTarget::speed);
}

ENGINE_REGISTER_COMPONENT(ParticleTarget);

void ParticleTarget::Awake() {
    particleSys = GetComponent<engine::ParticleSystem>();
    if (particleSys) particles.reserve(static_cast<size_t>(std::max(particleSys->main.maxParticles, 0)));
    // Read once, in local axes: the point follows this object afterwards, not a moving
    // targetTransform.
    if (targetTransform) targetPosition = transform().InverseTransformPoint(targetTransform->position());
    isMove = false;
}

void ParticleTarget::OnEnable() {
    isMove = false;
    StartCoroutine(MoveLater());
}

engine::Coroutine ParticleTarget::MoveLater() {
    co_await engine::WaitForSeconds{kMoveDelay};
    Moveto();
}

void ParticleTarget::Moveto() {
    engine::Log::Debug("00000");
    isMove = true;
}

void ParticleTarget::Update() {
    if (!isMove || !particleSys) return;
    engine::ParticleSystem& system = *particleSys;
    const engine::Vector3 target = ToSimulationSpace(system, transform().TransformPoint(targetPosition));
    // Not scaled by frame time: at speed 0.1 a particle 10 units away is at 9, then 8.1.
    for (engine::Particle& p : EditableParticles(system)) p.position = glm::mix(p.position, target, speed);
}

}  // namespace cargame
