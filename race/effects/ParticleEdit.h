#pragma once

#include <vector>

#include "engine/render/ParticleSystem.h"

namespace cargame {

// The live particles of a system, for effect behaviours that steer them after they were emitted.
inline std::vector<engine::Particle>& EditableParticles(engine::ParticleSystem& system) {
    return system.mutableParticles();
}

// A particle's position in its system's simulation space, from a world position.
inline engine::Vector3 ToSimulationSpace(const engine::ParticleSystem& system, const engine::Vector3& world) {
    if (system.main.simulationSpace == engine::ParticleSimulationSpace::World) return world;
    return system.transform().InverseTransformPoint(world);
}

}  // namespace cargame
