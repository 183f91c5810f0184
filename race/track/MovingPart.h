#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cargame {

// Swings a moving road obstacle back and forth around where it was placed: its local position by up to
// `offset` and its local rotation by up to `angles` (degrees), along a sine of `period` seconds starting at
// `phase` (0..1 of a period). Driven by the fixed-step clock so every race with the same seed sees the same
// obstacle; a kinematic body on the object is moved with MovePosition/MoveRotation so it pushes cars.
class MovingPart : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<MovingPart>& f);

    engine::Vector3 offset{0, 0, 0};  // content, local metres
    engine::Vector3 angles{0, 0, 0};  // content, local degrees
    float period = 4;                 // content, seconds
    float phase = 0;                  // content, fraction of a period

    // The sine factor in [-1, 1] after `elapsed` seconds.
    float Factor(float elapsed) const;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 startPosition_{0, 0, 0};
    engine::Quaternion startRotation_{1, 0, 0, 0};
    float elapsed_ = 0;
};

}  // namespace cargame
