/*
 * Forwards each static call to the PhysicsWorld of the current World, so callers need no reference
 * to either. Settings go through GetSystem, while queries and SyncTransforms go through Existing
 * and accept that there may be no physics. Without a current World every call still returns, with
 * a neutral result.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Queries never create the physics world: without one there is nothing to hit.
PhysicsWorld* Existing() {
    // Looked up afresh on each call, so a change of the current world takes effect at once.
    World* world = World::Current();
    return world ? world->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

// Without a world this answers with the fixed value below, whatever was set earlier.
Vector3 Physics::gravity() {
    World* world = World::Current();
    return world ? world->GetSystem<PhysicsWorld>().gravity() : Vector3(0, -9.81f, 0);
}

// Without a current world the value is dropped, not kept for a later one.
void Physics::SetGravity(const Vector3& gravity) {
    if (World* world = World::Current()) world->GetSystem<PhysicsWorld>().SetGravity(gravity);
}

void Physics::SetStaticRayLayers(LayerMask layers) {
    if (World* world = World::Current()) world->GetSystem<PhysicsWorld>().SetStaticRayLayers(layers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = Existing();
    // Without physics the result is false and hit keeps what the caller had in it.
    return physics && physics->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> buffer,
                        float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = Existing();
    return physics ? physics->RaycastAll(origin, direction, buffer, maxDistance, mask, triggers) : 0;
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> buffer, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    PhysicsWorld* physics = Existing();
    // A result of 0 without physics also means that buffer was not written to.
    return physics ? physics->OverlapSphere(center, radius, buffer, mask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Fills a growing vector, so unlike the span overload the result is not cut to a buffer's
    // size.
    if (PhysicsWorld* physics = Existing()) physics->OverlapSphere(center, radius, out, mask, triggers);
    return out;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = Existing()) physics->SyncTransforms();
}

}  // namespace engine
