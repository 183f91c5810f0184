#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as seen by the body that receives the event.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider toward this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while the shapes overlap
};

// What a collision event tells a behaviour about the other side of a touching pair.
struct Collision {
    Collider* collider = nullptr;      // the other collider (of the first contact)
    Rigidbody* rigidbody = nullptr;    // the other's body; null for a static collider
    GameObject* gameObject = nullptr;  // the other's body object, else its collider's object
    Transform* transform = nullptr;    // transform of gameObject
    std::vector<ContactPoint> contacts;
    Vector3 impulse{0, 0, 0};           // total normal impulse the step applied to this body
    Vector3 relativeVelocity{0, 0, 0};  // other's velocity minus this one's at the first contact, before the step
};

}  // namespace engine
