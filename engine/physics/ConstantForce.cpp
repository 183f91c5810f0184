/*
 * Registers a steady force with the physics world while it is enabled. The world reads the four
 * public vectors at each step, so changing them needs no notice.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ConstantForce);

void ConstantForce::Reflect(Fields<ConstantForce>& f) {
    f("force", &ConstantForce::force)("relativeForce", &ConstantForce::relativeForce)("torque", &ConstantForce::torque)(
        "relativeTorque", &ConstantForce::relativeTorque);
}

ConstantForce::~ConstantForce() {
    // The world keeps a plain pointer to this object in its list, so it must be taken out before
    // the memory goes.
    if (world_) world_->Remove(*this);
}

void ConstantForce::OnEnable() {
    if (World* world = World::Current()) world->GetSystem<PhysicsWorld>().Add(*this);
}

void ConstantForce::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
