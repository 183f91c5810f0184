#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geometry/Mesh.h"

class btCollisionShape;

namespace engine {

template <class T>
class Fields;
class Rigidbody;

namespace detail {
struct ColliderRecord;
}

// A shape that takes part in collisions and queries on its object's layer. It belongs to the nearest Rigidbody
// on its object or above; without one it is static (code may still move it). A trigger reports overlaps and
// pushes nothing. The object's scale applies to the shape.
class Collider : public Behaviour {
public:
    // Content fields: "isTrigger".
    static void Reflect(Fields<Collider>& f);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the physics sees it; empty (at the object) while not simulated.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Call when a value that shapes the collider changed.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    // The shape at the given scale of the object, with `storage` keeping what the shape reads; null when there
    // is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                         std::shared_ptr<void>& storage) const = 0;
    // Centre of the shape in the object's local space.
    virtual Vector3 shapeCenter() const { return {0, 0, 0}; }
    // Triangle meshes only collide as static geometry.
    virtual bool canMove() const { return true; }
    // True when the shape's source data changed behind the collider's back; only asked of colliders that have
    // such data.
    virtual bool hasOutsideSource() const { return false; }
    virtual bool shapeOutdated() const { return false; }

    bool isTrigger_ = false;
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
