/*
 * Describes a box by a centre and a size in the object's local space; BuildShape covers only the
 * size, while the centre goes to the physics world through shapeCenter as an offset.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Content fields: "isTrigger", "center", "size".
    static void Reflect(Fields<BoxCollider>& f);

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, std::shared_ptr<void>& storage) const override;
    Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
