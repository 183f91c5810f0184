#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

class btCollisionObject;
struct btDbvt;
struct btDbvtNode;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class ConstantForce;
class Rigidbody;

namespace detail {
struct BodyRecord;
struct ColliderRecord;
struct ContactState;
struct QueryFilter;
}  // namespace detail

// The Bullet world behind the physics components of one World, created when the first of them wakes.
// Each fixed step: bring Bullet up to date with the scene, apply drag and the pushes of the step, take exactly
// one Bullet step, write the bodies back to their transforms, then send collision and trigger events.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);  // made by World::GetSystem
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> buffer, float maxDistance,
                   LayerMask mask, QueryTriggerInteraction triggers);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> buffer, LayerMask mask,
                      QueryTriggerInteraction triggers);
    void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                       QueryTriggerInteraction triggers);
    // Keeps the static colliders on `layers` in a tree of their own, which RaycastAll walks instead of the whole
    // broadphase when its mask holds only those layers and nothing but static colliders is on them: for the
    // layers most rays look for (the road), among many other colliders. The hits are the same either way.
    // Nothing (the default) turns the tree off.
    void SetStaticRayLayers(LayerMask layers);

    // Pushes into Bullet what code changed since the last sync: new, removed and reshaped colliders and bodies,
    // moved transforms, layers and the layer matrix.
    void SyncTransforms();

    // --- used by the physics components -----------------------------------------------------------------
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(ConstantForce& force);
    void Remove(ConstantForce& force);
    // A value that shapes the collider, or the body's mass properties or kind, changed.
    void MarkChanged(Collider& collider);
    void MarkChanged(Rigidbody& body);
    // Builds whatever is pending, so that every enabled body and collider has its Bullet counterpart.
    void SyncStructure() {
        if (structureDirty_) SyncTransforms();
    }

private:
    friend struct detail::ColliderRecord;

    // Sync.
    // Puts a collider on the list the next sync looks at: it moved, or its shape, layer or owner may differ.
    void List(detail::ColliderRecord& rec);
    void CheckLayerMatrix();
    void ScanColliders();
    void ResolveOwners();
    void Detach(detail::ColliderRecord& rec);
    void SyncBody(detail::BodyRecord& body);
    void RebuildBody(detail::BodyRecord& body);
    void PlaceBody(detail::BodyRecord& body);
    void PlaceTriggers(detail::BodyRecord& body);
    void SyncStatic(detail::ColliderRecord& rec);
    bool EnsureShape(detail::ColliderRecord& rec, const Vector3& scale);
    void AddObject(btCollisionObject& object, uint32_t group, uint32_t mask, bool isBody);
    void RemoveObject(btCollisionObject& object, bool isBody);
    detail::BodyRecord* FindOwner(const Collider& collider) const;

    // Queries.
    detail::QueryFilter MakeFilter(LayerMask mask, QueryTriggerInteraction triggers) const;
    // Puts an object that joins or leaves the Bullet world into or out of the static ray tree.
    void TrackForRays(btCollisionObject& object, bool isBody);
    void UntrackForRays(btCollisionObject& object, bool isBody);
    void MoveForRays(detail::ColliderRecord& rec);

    // Step.
    void ApplyConstantForces();
    void PrepareBodies(float dt);
    void WriteBack();

    // Events.
    void GatherContacts();
    void BuildEvents();
    void DispatchEvents();

    Vector3 gravity_{0, -9.81f, 0};

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    uint64_t nextId_ = 1;
    // Records in creation order, which is also the order every loop visits them in.
    std::map<uint64_t, std::unique_ptr<detail::BodyRecord>> bodies_;
    std::map<uint64_t, std::unique_ptr<detail::ColliderRecord>> colliders_;
    std::vector<ConstantForce*> constantForces_;
    // Colliders that moved or changed since the last sync; every other one is as Bullet has it.
    std::vector<detail::ColliderRecord*> listed_;
    // Colliders whose shape comes from data that may change behind their back; asked each sync.
    std::vector<detail::ColliderRecord*> outsideSources_;
    uint64_t seenLayerChanges_ = ~uint64_t{0};
    std::array<uint32_t, Layers::kCount> layerMatrix_{};

    LayerMask staticRayLayers_;
    std::unique_ptr<btDbvt> staticRayTree_;
    int staticRayStrays_ = 0;  // objects in the world, out of the tree, with colliders on those layers
    bool staticRayTreeDirty_ = false;  // leaves came, went or moved since the tree was last balanced

    bool structureDirty_ = true;  // something was added, removed or reshaped since the last sync
    bool ownersDirty_ = true;     // colliders may belong to other bodies now
    bool refilterAll_ = false;    // the layer matrix changed
    bool syncing_ = false;

    std::unique_ptr<detail::ContactState> contacts_;
};

}  // namespace engine
