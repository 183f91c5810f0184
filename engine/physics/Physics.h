#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether queries report trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

// Scene queries and settings of the current world's physics. Layer masks apply to each collider's own layer,
// so the colliders of one body can be hit or skipped separately. Queries see colliders added or changed since
// the last step at once; transforms moved by code reach the queries at the next step or SyncTransforms().
class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Layers whose static colliders get a tree of their own for the ray casts that look only at them (the
    // road); see PhysicsWorld::SetStaticRayLayers. The hits stay the same.
    static void SetStaticRayLayers(LayerMask layers);

    // Closest hit along the ray; `direction` need not be unit length. Hits on the caster's own colliders count.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = INFINITY,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Hits sorted by distance, one per collider, the nearest ones that fit into `buffer`; returns how many.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> buffer,
                          float maxDistance = INFINITY, LayerMask mask = LayerMask::Everything(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders overlapping the sphere, in creation order, as many as fit; returns how many were written.
    static int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> buffer,
                             LayerMask mask = LayerMask::Everything(),
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Makes queries see transforms that code moved since the last step.
    static void SyncTransforms();
};

}  // namespace engine
