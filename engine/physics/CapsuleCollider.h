#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    // Content fields: "isTrigger", "center", "radius", "height", "direction" (0 = x, 1 = y, 2 = z).
    static void Reflect(Fields<CapsuleCollider>& f);

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, std::shared_ptr<void>& storage) const override;
    Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
