#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

// Content places objects by their local values; world values follow from the hierarchy.
void Transform::Reflect(Fields<Transform>& f) {
    f.Property("position", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("scale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace engine
