/*
 * Moves an object to and fro by adding a sine-scaled offset and rotation to the pose it had at
 * Start. Each physics step advances a private clock, asks Factor for the current swing and applies
 * the pose through the kinematic body if there is one, else through the transform.
 */
#include "race/track/MovingPart.h"

#include <cmath>
#include <numbers>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(MovingPart);

void MovingPart::Reflect(engine::Fields<MovingPart>& f) {
    f("offset", &MovingPart::offset)("angles", &MovingPart::angles)("period", &MovingPart::period)(
        "phase", &MovingPart::phase);
}

float MovingPart::Factor(float elapsed) const {
    // Written as a negation so that a NaN period is caught along with zero and negative ones; the
    // part then rests at its start pose.
    if (!(period > 0)) return 0;
    // With period 4 and phase 0, 1 s is a quarter turn and gives 1, 2 s gives 0 and 3 s gives -1.
    const double turns = static_cast<double>(elapsed) / period + phase;
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * turns));
}

void MovingPart::Start() {
    startPosition_ = transform().localPosition();
    startRotation_ = transform().localRotation();
    elapsed_ = 0;
}

void MovingPart::FixedUpdate() {
    elapsed_ += engine::Time::fixedDeltaTime();
    const float k = Factor(elapsed_);
    engine::Transform& t = transform();
    // The pose is computed from the start pose and the total time rather than added to the last
    // pose, so rounding does not make the part drift away.
    const engine::Vector3 local = startPosition_ + offset * k;
    // Multiplying on the right turns the part about its own axes as they stood at the start.
    const engine::Quaternion localRotation = startRotation_ * engine::math::Euler(angles * k);
    engine::Transform* parent = t.parent();
    // The body calls below take world poses, so the local pose goes through the parent's current
    // transform and follows a parent that moves.
    const engine::Vector3 world = parent ? parent->TransformPoint(local) : local;
    const engine::Quaternion worldRotation = parent ? parent->rotation() * localRotation : localRotation;
    if (auto* body = GetComponent<engine::Rigidbody>(); body && body->isKinematic()) {
        body->MovePosition(world);
        body->MoveRotation(worldRotation);
    } else {
        t.SetLocalPosition(local);
        t.SetLocalRotation(localRotation);
    }
}

}  // namespace cargame
