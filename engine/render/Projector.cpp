/*
 * Gives each projector its own copy of the material when it wakes and builds the matrix that takes
 * world positions into its clip space.
 */
#include "engine/render/Projector.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Projector);

void Projector::Reflect(Fields<Projector>& f) {
    f("material", &Projector::material)("orthographic", &Projector::orthographic)(
        "orthographicSize", &Projector::orthographicSize)("fieldOfView", &Projector::fieldOfView)(
        "aspectRatio", &Projector::aspectRatio)("nearClipPlane", &Projector::nearClipPlane)(
        "farClipPlane", &Projector::farClipPlane)("ignoreLayers", &Projector::ignoreLayers);
}

void Projector::Awake() {
    // A material that is already an instance is kept, so it is not copied twice.
    if (material && !material->isInstance()) material = material->Instance();
}

Matrix4 Projector::viewProjectionMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so the object's scale does not resize the projection.
    const Matrix4 placement = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Same convention as the cameras: view space looks down -z.
    const Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(placement);
    Matrix4 projection;
    if (orthographic) {
        // Half extents: size 2 with aspect 1.5 covers 6 by 4 units.
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        projection = glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        projection = glm::perspective(fieldOfView * math::kDeg2Rad, aspectRatio, nearClipPlane, farClipPlane);
    }
    return projection * view;
}

}  // namespace engine
