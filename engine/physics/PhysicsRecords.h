#pragma once

// What the physics world keeps per body and per collider next to the Bullet objects. Only the physics sources
// include this header; the public headers stay free of Bullet.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Kept in btCollisionObject's user index; the user pointer is then the matching record.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Bodies below this mass would make the solver blow up.
constexpr float kMinMass = 1e-6f;

struct BodyRecord;

struct ColliderRecord final : TransformWatcher {
    ColliderRecord() = default;
    ColliderRecord(const ColliderRecord&) = delete;
    ColliderRecord& operator=(const ColliderRecord&) = delete;
    ~ColliderRecord() {
        if (watched) watched->RemoveWatcher(*this);
    }
    // Puts the record on its world's list of colliders to look at in the next sync.
    void OnPlacementOutdated() override;
    void OnWatchedTransformGone() override { watched = nullptr; }

    Collider* collider = nullptr;
    PhysicsWorld* world = nullptr;
    uint64_t id = 0;  // creation order; also names the collider's own collision object in contact pairs

    std::unique_ptr<btCollisionShape> shape;  // null while the collider has nothing to collide with
    std::shared_ptr<void> storage;            // data the shape reads (triangles)
    Vector3 shapeScale{1, 1, 1};              // scale the shape was built for
    bool shapeDirty = true;
    bool shapeless = false;  // the collider gave no shape when last asked

    BodyRecord* owner = nullptr;                     // the body this collider belongs to, as last resolved
    bool trigger = false;                            // as last resolved
    bool ignored = false;                            // a triangle mesh under a body: left out
    int childIndex = -1;                             // index in the owner's compound, when it is in it
    btTransform local = btTransform::getIdentity();  // pose in the owner's centre-of-mass frame
    // Placement relative to the owner's object when the owner was built.
    Vector3 relPosition{0, 0, 0};
    Quaternion relRotation{1, 0, 0, 0};
    Vector3 relScale{1, 1, 1};

    // Own collision object of a static collider or a trigger.
    std::unique_ptr<btCollisionObject> object;
    bool refilter = false;  // layer changed: the object must be filtered again

    int layer = 0;       // the object's layer at the last sync
    uint64_t stamp = 0;  // transform stamp at the last sync

    Transform* watched = nullptr;  // the collider's transform, which tells the record of moves
    bool listed = false;           // on the world's list for the next sync
    // Static ray tree (PhysicsWorld::SetStaticRayLayers): the leaf of this collider's own object in it, or
    // whether the object is in the world but out of the tree while rays on those layers could hit it.
    btDbvtNode* rayLeaf = nullptr;
    bool rayStray = false;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    PhysicsWorld* world = nullptr;
    uint64_t id = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> shape;  // the solid colliders; empty when there are none
    std::vector<ColliderRecord*> solids;     // members, as resolved
    std::vector<ColliderRecord*> triggers;   // members, as resolved
    std::vector<ColliderRecord*> children;   // compound order
    bool rebuild = true;
    bool refilter = false;
    bool inWorld = false;
    bool kinematic = false;  // as built
    bool writeBack = false;  // a kinematic body moved by MovePosition this step
    bool rayStray = false;   // in the world with a collider that rays on the static ray layers could hit

    uint64_t stamp = 0;             // the object's transform stamp at the last sync
    Vector3 scale{1, 1, 1};         // the object's scale when built
    Vector3 centerOfMass{0, 0, 0};  // local centre of mass when built

    // State before the step, for the relative velocity of contacts.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCenter{0, 0, 0};
};

// Diagonal inertia of a body from its compound; a body without colliders turns like a 1 m cube.
inline btVector3 BodyInertia(const btCompoundShape& shape, float mass) {
    if (shape.getNumChildShapes() == 0) return btVector3(mass, mass, mass) / btScalar(6);
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

// What one Bullet collision object stands for.
struct ObjectView {
    uint64_t id = 0;
    BodyRecord* body = nullptr;          // the body it is or belongs to
    ColliderRecord* collider = nullptr;  // set for static colliders and triggers
    bool trigger = false;
};

inline ObjectView View(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        return {body->id, body, nullptr, false};
    }
    auto* rec = static_cast<ColliderRecord*>(object->getUserPointer());
    return {rec->id, rec->owner, rec, rec->trigger};
}

// The collider behind a contact or hit on `object`; `index` is the child index for a body's compound.
inline ColliderRecord* ColliderAt(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (index >= 0 && index < static_cast<int>(body->children.size())) return body->children[index];
        return body->children.empty() ? nullptr : body->children.front();
    }
    return static_cast<ColliderRecord*>(object->getUserPointer());
}

// One side of a pair as remembered between steps, for the exit event.
struct PairSide {
    uint64_t id = 0;
    bool isBody = false;  // the side is a body's compound (else a static collider or a trigger)
    Ref<Rigidbody> body;
    Ref<Collider> collider;  // first contacting collider of this side
};

struct ContactState {
    using Key = std::pair<uint64_t, uint64_t>;  // lower id first

    // A touching point of this step, with the pair it belongs to; sorted, the points of a pair are together.
    struct Point {
        Key key;
        uint32_t order = 0;  // place in Bullet's manifold list, to keep the first contact first
        ObjectView a, b;     // the lower-id side first
        bool trigger = false;
        ColliderRecord* colliderA = nullptr;
        ColliderRecord* colliderB = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normalOnA{0, 0, 0};  // from b toward a
        float separation = 0;
        float impulse = 0;
    };
    struct Memory {
        Key key;
        bool trigger = false;
        PairSide a, b;
    };

    enum class Phase { Enter, Stay, Exit };
    struct SideEvent {
        bool send = false;
        std::vector<Ref<GameObject>> targets;
        Collision collision;  // collision events
        Ref<Collider> other;  // trigger events
    };
    struct Event {
        Phase phase = Phase::Enter;
        bool trigger = false;
        SideEvent a, b;
    };

    std::vector<Point> points;
    std::vector<Memory> active;    // pairs that touched in the last step, by key
    std::vector<Memory> touching;  // the same for this step, being built
    std::vector<Event> events;
    // Receivers of one side, being gathered.
    std::vector<GameObject*> targets;
    // Component types seen so far, and whether they are behaviours that may listen (colliders never do).
    std::vector<std::pair<const std::type_info*, bool>> listenerTypes;
};

}  // namespace engine::detail
