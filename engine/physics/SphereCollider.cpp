/*
 * Supplies a sphere to the Collider base: the setters flag the shape as changed only when a value
 * differs, and BuildShape turns the radius and the object's scale into a Bullet sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Reflect(Fields<SphereCollider>& f) {
    f.Inherit<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, std::shared_ptr<void>&) const {
    // Absolute values let a mirrored scale work: radius 0.5 with scale (1, -3, 2) gives 1.5. The
    // 1e-4 floor keeps the sphere from vanishing at zero radius or scale.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * largest, 1e-4f));
}

}  // namespace engine
