/*
 * Builds a Bullet capsule from a radius, a total height and an axis. Each setter marks the shape
 * changed only on a real difference, so setting the same value again causes no rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
    f.Inherit<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped before the comparison, so SetDirection(7) on a capsule already along z (2) changes
    // nothing.
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, std::shared_ptr<void>&) const {
    const Vector3 s = glm::abs(scale);
    const int axis = std::clamp(direction_, 0, 2);
    // The two axes across the capsule, wrapping round: axis 2 gives 0 and 1. The section stays
    // round, so the larger of the two scales counts for both.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Radius 0.5 and height 2 along y at scale (2, 1, 1) give radius 1 and a straight part of 2 -
    // 2 = 0, which is a sphere.
    const float radius = std::max(std::abs(radius_) * across, 1e-4f);
    // Bullet measures the straight part between the two cap centres.
    const float straight = std::max(std::abs(height_) * s[axis] - 2 * radius, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

}  // namespace engine
