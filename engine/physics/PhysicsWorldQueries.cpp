// Ray casts and overlap tests. Layer masks apply to each collider's current layer.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::QueryFilter;
using detail::ColliderRecord;
using detail::FromBullet;
using detail::ToBullet;

namespace {

// "Infinite" rays are cut to this length, and rays beyond kClipRay to the bounds of the world, since a hit on a
// very long single-precision segment loses centimetres.
constexpr float kLongestRay = 1e6f;
// Rays up to this length go to Bullet whole. MakeSegment looks up the world's bounds only for
// longer ones.
constexpr float kClipRay = 1000;
// Rays shorter than this only need the few objects around their box; longer ones walk a tree along the ray.
constexpr btScalar kShortRay = 50;

}  // namespace

namespace detail {
// Decides which colliders a query may report. Queries apply it twice: once per collision object,
// to skip it cheaply, and again per collider, because one body can carry colliders on several
// layers.
struct QueryFilter {
    LayerMask mask;
    bool triggers = false;
    bool layersSynced = false;  // no object changed its layer since the last sync: the records hold every layer

    // Triggers are turned away unless the query asked for them. The layer comes from the record
    // while the records are current, otherwise from the game object, so a layer changed since the
    // last sync already counts.
    bool Accepts(const ColliderRecord& rec) const {
        if (rec.trigger && !triggers) return false;
        return mask.Contains(layersSynced ? rec.layer : rec.collider->gameObject()->layer());
    }
    // Quick test per collision object, before any shape is looked at.
    bool AcceptsObject(const btCollisionObject* object) const {
        // One acceptable child is enough to let the whole body through. A pass therefore does not
        // mean that each child is acceptable, and callers must still check the child they hit.
        if (object->getUserIndex() == detail::kBodyObject) {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            return std::any_of(body->children.begin(), body->children.end(),
                               [this](const ColliderRecord* rec) { return Accepts(*rec); });
        }
        // The user index says what the user pointer points to, so it has to be checked before the
        // cast. Objects with neither tag are not reported by queries.
        if (object->getUserIndex() != detail::kColliderObject) return false;
        return Accepts(*static_cast<const ColliderRecord*>(object->getUserPointer()));
    }
    // Turns an object and the child index of a contact into the collider that was touched, or null
    // when there is none or the filter turns it down.
    ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const {
        ColliderRecord* rec = detail::ColliderAt(object, childIndex);
        return rec && Accepts(*rec) ? rec : nullptr;
    }
};
}  // namespace detail

namespace {

// One collider met by a ray. The fraction runs from 0 to 1 along the tested segment, which may be
// a clipped part of the caller's ray, so it has to be converted before it is used as a distance.
struct RayHitRecord {
    ColliderRecord* collider = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

// Exact ray tests of the common shapes; a ray that starts inside a shape does not hit it.
bool RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& delta,
            btScalar& fraction, btVector3& normal) {
    // Bullet keeps a box's extents without its collision margin, so the margin is added back to
    // get the real faces.
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = pose.getBasis();
    // A vector times a matrix multiplies by the transpose, which for a rotation is the inverse.
    // The box is then axis-aligned around the origin.
    const btVector3 o = (from - pose.getOrigin()) * basis;  // into the box frame
    const btVector3 d = delta * basis;
    // The ray is inside the box where it is between both faces on all three axes at once: from the
    // latest entry to the earliest exit.
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two faces, so dividing by d would blow up. It misses if
        // it starts outside them, and otherwise this axis sets no limit.
        if (std::abs(d[i]) < SIMD_EPSILON) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        // With half 1, o -3 and d 4, t0 is (-1 + 3) / 4 = 0.5 and t1 is (1 + 3) / 4 = 1, so the
        // ray enters halfway along and leaves at its end.
        const btScalar t0 = (-half[i] - o[i]) / d[i];
        const btScalar t1 = (half[i] - o[i]) / d[i];
        const btScalar nearT = std::min(t0, t1), farT = std::max(t0, t1);
        if (nearT > enter) {
            enter = nearT;
            axis = i;
            // A ray moving toward positive enters through the negative face, so the outward normal
            // points against the movement.
            side = d[i] > 0 ? -1 : 1;
        }
        exit = std::min(exit, farT);
    }
    // No axis was set if the ray has practically no length. An entry after the exit is a miss, a
    // negative entry means the ray starts inside or past the box, and one above 1 lies beyond the
    // ray's end.
    if (axis < 0 || enter > exit || enter < 0 || enter > 1) return false;
    fraction = enter;
    normal = basis.getColumn(axis) * side;
    return true;
}

// Solves |m + t * delta| = r for t, a quadratic with a, 2b and c as coefficients. With r 1, m (-3,
// 0, 0) and delta (4, 0, 0): c = 8, b = -12, a = 16, disc = 16, so t = (12 - 4) / 16 = 0.5.
bool RaySphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from, const btVector3& delta,
               btScalar& fraction, btVector3& normal) {
    const btScalar r = sphere.getRadius();
    const btVector3 m = from - pose.getOrigin();
    const btScalar c = m.length2() - r * r;
    const btScalar b = m.dot(delta);
    const btScalar a = delta.length2();
    // A negative c means the start is inside the sphere. A zero a means a ray without length,
    // which would divide by zero below.
    if (c < 0 || a <= 0) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    // The smaller root is where the ray enters; the larger one is where it leaves.
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    fraction = t;
    normal = (m + delta * t).normalized();
    return true;
}

// Bullet's own ray test for the other shapes (capsules, triangle meshes), keeping the nearest hit.
struct NearestOnShape final : btCollisionWorld::RayResultCallback {
    // Must be set before the test, since local normals are turned into world space with it.
    btTransform pose;
    btVector3 normal{0, 0, 0};

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // The returned fraction is the new limit for the rest of the test, so a farther hit has to
        // return the old one unchanged. On a tie the first hit stays.
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : pose.getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

// Walks the broadphase along the ray and tests each accepted collider's shape, children of bodies one by one.
struct RayProbe final : btBroadphaseRayCallback {
    // Set by the caller after construction and before the walk, as is the list of hits when all of
    // them are wanted.
    QueryFilter filter;
    btVector3 from, to, delta;
    std::vector<RayHitRecord>* all = nullptr;  // every collider hit; else only the closest one is kept
    RayHitRecord closest;

    // Fills in what Bullet's tree walk reads from the callback. For a delta of (0, 0, -20) the
    // inverse direction is (large, large, -1), the signs are 0, 0, 1 and the maximum lambda is the
    // ray's length, 20.
    RayProbe(const btVector3& rayFrom, const btVector3& rayTo) : from(rayFrom), to(rayTo), delta(rayTo - rayFrom) {
        const btVector3 direction = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(delta);
    }

    // Returns true even after a hit, because objects do not arrive sorted by distance and a later
    // one may be nearer.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.AcceptsObject(object)) return true;
        if (object->getUserIndex() == detail::kBodyObject) {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            for (size_t i = 0; i < body->children.size(); ++i) {
                ColliderRecord* rec = body->children[i];
                if (!filter.Accepts(*rec)) continue;
                // Child i of the compound shape must belong to children[i], so the two lists have
                // to keep the same order. The child's pose is relative to the body.
                Test(*rec, object, object->getWorldTransform() * body->shape->getChildTransform(static_cast<int>(i)));
            }
        } else {
            auto* rec = static_cast<ColliderRecord*>(object->getUserPointer());
            Test(*rec, object, object->getWorldTransform());
        }
        return true;
    }

    void Test(ColliderRecord& rec, const btCollisionObject* object, const btTransform& pose) {
        const btCollisionShape& shape = *rec.shape;
        btScalar fraction = 1;
        btVector3 normal(0, 0, 0);
        bool hit = false;
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(static_cast<const btBoxShape&>(shape), pose, from, delta, fraction, normal);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(static_cast<const btSphereShape&>(shape), pose, from, delta, fraction, normal);
                break;
            default: {
                NearestOnShape nearest;
                nearest.pose = pose;
                // When only the closest hit counts, the search starts from the best fraction so
                // far and Bullet can drop anything farther. When all are wanted, each collider is
                // searched along the full ray.
                nearest.m_closestHitFraction = all ? 1 : closest.fraction;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to),
                                                const_cast<btCollisionObject*>(object), &shape, pose, nearest);
                hit = nearest.hasHit();
                fraction = nearest.m_closestHitFraction;
                normal = nearest.normal;
                break;
            }
        }
        if (!hit) return;
        // The closest fraction starts at 1, so the check for a missing collider is what lets a
        // first hit exactly at the ray's end count.
        if (all) {
            all->push_back({&rec, fraction, normal});
        } else if (fraction < closest.fraction || !closest.collider) {
            closest = {&rec, fraction, normal};
        }
    }
};

// Collects the colliders that touch a probe object. It is called per contact point, so the same
// collider can be added several times and the caller has to remove duplicates.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderRecord*>* found = nullptr;

    // Replaces Bullet's group and mask check, so the query's own filter alone decides which
    // objects are tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet also reports points that are near but still apart. A positive distance is such a
        // gap and does not count as overlap.
        if (point.getDistance() > 0) return 0;
        // Bullet may pass the pair in either order, so the side that is not the probe, and its
        // child index, must be picked here.
        const bool firstIsProbe = wrap0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        if (ColliderRecord* rec = filter.Resolve(other, firstIsProbe ? index1 : index0)) found->push_back(rec);
        return 0;
    }
};

// The part of the ray [0, length] that lies inside the box around everything in the world; false when none.
bool ClipToWorld(const btVector3& lo, const btVector3& hi, const btVector3& origin, const btVector3& direction,
                 float length, float& start, float& end) {
    // With bounds from -10 to 10 on x, an origin at x -50 and direction +x, t0 is 40 and t1 is 60,
    // so a length of 1000 shrinks to the stretch from 40 to 60.
    start = 0;
    end = length;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        start = std::max(start, t0);
        end = std::min(end, t1);
        if (start > end) return false;
    }
    return true;
}

// Expects a unit direction and a distance measured from the caller's origin, not from the start of
// the clipped segment.
RaycastHit MakeHit(const ColliderRecord& rec, const Vector3& origin, const Vector3& direction, float distance,
                   const btVector3& normal) {
    RaycastHit hit;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBullet(normal.length2() > 0 ? normal.normalized() : normal);
    hit.collider = rec.collider;
    hit.rigidbody = rec.owner ? rec.owner->rigidbody : nullptr;
    // A collider that belongs to a body reports the body's transform, and a static one its own.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &rec.collider->transform();
    return hit;
}

}  // namespace

namespace {

// Prepares a ray for Bullet: unit direction and the stretch of it worth testing.
struct RaySegment {
    // These keep the caller's ray, with the direction made unit length; from and to are the ends
    // of the stretch that is really tested, at distances start and end along it.
    Vector3 origin, direction;
    float start = 0, end = 0;
    btVector3 from, to;
};

// Returns false when nothing can be hit: no direction, no length, or a long ray that misses the
// world's bounds.
bool MakeSegment(const btDbvtBroadphase& broadphase, const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaySegment& out) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    out.origin = origin;
    out.direction = direction / length;
    const float limit = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
    out.start = 0;
    out.end = limit;
    if (limit > kClipRay) {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        // Widens the bounds by one unit, so that a surface lying right on them is not at the very
        // end of the clipped ray.
        const btVector3 margin(1, 1, 1);
        if (!ClipToWorld(lo - margin, hi + margin, ToBullet(origin), ToBullet(out.direction), limit, out.start,
                         out.end)) {
            return false;
        }
    }
    out.from = ToBullet(origin + out.direction * out.start);
    out.to = ToBullet(origin + out.direction * out.end);
    return true;
}

// Short rays (wheel probes) only need the few objects around their box; long ones walk the tree along the ray.
void Walk(btDbvtBroadphase& broadphase, RayProbe& probe) {
    // Compares squared lengths, 2500 for the limit of 50, to save a square root. The length is
    // that of the clipped segment, so a long ray with a short stretch inside the world counts as
    // short.
    if (probe.delta.length2() < kShortRay * kShortRay) {
        btVector3 lo = probe.from, hi = probe.from;
        lo.setMin(probe.to);
        hi.setMax(probe.to);
        broadphase.aabbTest(lo, hi, probe);
    } else {
        broadphase.rayTest(probe.from, probe.to, probe);
    }
}

// The same walk over the static ray tree, with the bounds the broadphase has for each object.
struct TreeLeaves final : btDbvt::ICollide {
    RayProbe& probe;
    explicit TreeLeaves(RayProbe& p) : probe(p) {}
    void Process(const btDbvtNode* leaf) override {
        // The leaf holds the collision object, while the probe expects a broadphase proxy, so it
        // is handed the object's own.
        probe.process(static_cast<const btCollisionObject*>(leaf->data)->getBroadphaseHandle());
    }
};

void Walk(const btDbvt& tree, RayProbe& probe) {
    if (!tree.m_root) return;
    TreeLeaves leaves(probe);
    // One stack serves every call: a query never runs inside another.
    if (probe.delta.length2() < kShortRay * kShortRay) {
        btVector3 lo = probe.from, hi = probe.from;
        lo.setMin(probe.to);
        hi.setMax(probe.to);
        static btNodeStack stack;
        tree.collideTVNoStackAlloc(tree.m_root, btDbvtVolume::FromMM(lo, hi), stack, leaves);
    } else {
        static btAlignedObjectArray<const btDbvtNode*> stack;
        // The two zero vectors are the extents of a swept box; zero makes it a plain ray.
        tree.rayTestInternal(tree.m_root, probe.from, probe.to, probe.m_rayDirectionInverse, probe.m_signs,
                             probe.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), stack, leaves);
    }
}

}  // namespace

// The records' layers may be used only while the global count of layer changes equals the one seen
// at the last sync.
QueryFilter PhysicsWorld::MakeFilter(LayerMask mask, QueryTriggerInteraction triggers) const {
    return {mask, triggers == QueryTriggerInteraction::Collide, GameObject::layerChanges() == seenLayerChanges_};
}

// Finds the nearest hit. On false, hit is left untouched. Pending structural changes are synced
// first, but transforms that merely moved are not pushed to Bullet by this call.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    SyncStructure();
    RaySegment ray;
    if (!MakeSegment(*broadphase_, origin, direction, maxDistance, ray)) return false;
    RayProbe probe(ray.from, ray.to);
    probe.filter = MakeFilter(mask, triggers);
    Walk(*broadphase_, probe);
    if (!probe.closest.collider) return false;
    // Turns the fraction back into a distance on the caller's ray: with a stretch from 40 to 60, a
    // fraction of 0.25 is 40 + 0.25 * 20 = 45.
    const float distance = ray.start + probe.closest.fraction * (ray.end - ray.start);
    hit = MakeHit(*probe.closest.collider, ray.origin, ray.direction, distance, probe.closest.normal);
    return true;
}

// Returns the number of hits written, which is at most the size of the buffer. If there are more,
// the farthest are dropped, because sorting comes before the cut.
int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> buffer,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    SyncStructure();
    RaySegment ray;
    if (buffer.empty() || !MakeSegment(*broadphase_, origin, direction, maxDistance, ray)) return 0;
    // One list serves every call: a query never runs inside another.
    static std::vector<RayHitRecord> hits;
    hits.clear();
    RayProbe probe(ray.from, ray.to);
    probe.filter = MakeFilter(mask, triggers);
    probe.all = &hits;
    // Only static colliders on the tree's layers can be hit: the tree holds every one of them.
    if (staticRayTree_ && staticRayStrays_ == 0 && probe.filter.layersSynced &&
        (mask.value & ~staticRayLayers_.value) == 0) {
        // A single mask layer outside the tree's set rules this path out: with tree layers 0110,
        // mask 0100 leaves 0 and walks the tree, while mask 1100 leaves 1000 and takes the
        // broadphase.
        Walk(*staticRayTree_, probe);
    } else {
        Walk(*broadphase_, probe);
    }
    // Nearest first; ties in creation order, so that the answer does not depend on the broadphase's layout.
    std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    const size_t count = std::min(hits.size(), buffer.size());
    for (size_t i = 0; i < count; ++i) {
        const float distance = ray.start + hits[i].fraction * (ray.end - ray.start);
        buffer[i] = MakeHit(*hits[i].collider, ray.origin, ray.direction, distance, hits[i].normal);
    }
    return static_cast<int>(count);
}

// Results come in creation order. The output is cleared first, so it is empty, not stale, when the
// radius is rejected.
void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 QueryTriggerInteraction triggers) {
    out.clear();
    SyncStructure();
    // Rejects negative radii and NaN. Zero is allowed and becomes a tiny sphere, which tests
    // practically a point.
    if (!(radius >= 0)) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is never added to the world; contactTest only needs its
    // shape and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    std::vector<ColliderRecord*> found;
    OverlapCollector collector;
    collector.filter = MakeFilter(mask, triggers);
    collector.probe = &probe;
    collector.found = &found;
    dynamics_->contactTest(&probe, collector);
    // Removing duplicates works on neighbours only, so equal records must be brought together
    // first: ids 7, 3, 7 become 3, 7, 7 and then 3, 7.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.reserve(found.size());
    for (ColliderRecord* rec : found) out.push_back(rec->collider);
}

// Gathers all overlaps, then copies as many as fit and returns that number. When the buffer is too
// small, the colliders created first are the ones kept.
int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> buffer, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> all;
    OverlapSphere(center, radius, all, mask, triggers);
    const size_t count = std::min(all.size(), buffer.size());
    std::copy_n(all.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

}  // namespace engine
