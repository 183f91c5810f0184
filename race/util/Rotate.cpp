#include "race/util/Rotate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(Rotate);

void Rotate::Reflect(engine::Fields<Rotate>& f) { f("x", &Rotate::x)("y", &Rotate::y)("z", &Rotate::z); }

void Rotate::Awake() {
    // A spin that turns no collider is only seen: pickups' glowing shapes, loading spinners.
    SetPresentationOnly(!gameObject()->GetComponentInChildren<engine::Collider>(true));
}

void Rotate::Start() { rate_ = engine::Vector3(x, y, z); }

void Rotate::Update() { transform().Rotate(rate_ * engine::Time::deltaTime(), engine::Space::Self); }

}  // namespace cargame
