#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    // Content fields: "isTrigger", "center", "radius".
    static void Reflect(Fields<SphereCollider>& f);

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, std::shared_ptr<void>& storage) const override;
    Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
