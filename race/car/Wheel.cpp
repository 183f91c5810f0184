#include "race/car/Wheel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/Car.h"

namespace cargame {

void Wheel::Reflect(engine::Fields<Wheel>& f) {
    f("wheelVisuals", &Wheel::wheelVisuals)("resistance", &Wheel::resistance)("wheelData", &Wheel::wheelData)(
        "car", &Wheel::car);
}

ENGINE_REGISTER_COMPONENT(Wheel);

void Wheel::Start() {
    // The body the wheel belongs to: its car's, else the nearest one above the wheel.
    engine::Rigidbody* body = nullptr;
    if (car) body = car->mainRigidbody ? car->mainRigidbody.get() : car->GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->GetComponentInParent<engine::Rigidbody>();
    parentRigidbody = body;
}

}  // namespace cargame
