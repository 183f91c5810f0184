#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "race/car/CarTypes.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace cargame {

class Car;

// One wheel of a car: the point where the suspension ray starts, the grip, and (for guiding wheels) the
// steering angle. The visible wheel hangs under it until a wreck tears it off.
class Wheel : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<Wheel>& f);

    // Content.
    engine::Ref<engine::Transform> wheelVisuals;
    float resistance = 0;
    WheelData wheelData;
    engine::Ref<Car> car;

    // Physics state.
    engine::Ref<engine::Rigidbody> parentRigidbody;
    float currentSuspensionHeight = 0;  // how far the visible wheel hangs below the wheel object
    engine::Vector3 instantResistance{0, 0, 0};
    bool isGrounded = false;
    float steerAngle = 0;  // degrees about the wheel's up axis

    // Visual state of the spinning wheel, revolutions per second (the effects keep it up to date).
    float currentRPS = 0;

    void Start() override;
};

}  // namespace cargame
