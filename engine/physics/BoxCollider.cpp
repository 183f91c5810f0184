/*
 * Supplies the physics with a box. The setters store a new centre or size and mark the shape
 * changed only when the value differs; BuildShape later turns the size into Bullet's box.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(Fields<BoxCollider>& f) {
    f.Inherit<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    if (size == size_) return;
    size_ = size;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, std::shared_ptr<void>&) const {
    // Bullet wants half extents: size (2, 1, 4) at scale (1, -3, 1) gives (1, 1.5, 2). The floor
    // of 1e-4 leaves a flat box a little thickness.
    const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
    return std::make_unique<btBoxShape>(detail::ToBullet(half));
}

}  // namespace engine
