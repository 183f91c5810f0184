/*
 * Turns the motion of a car's body into wheel spin, tyre smoke and skid marks. FixedUpdate
 * compares the speed with the previous step and arms two timers, one for drifting and one for
 * wheelspin. Update computes the spin, draws the marks and smoke while a timer runs, and counts
 * the timers down. It also remembers the steering angle and suspension height, which PlaceVisual
 * applies to the visible wheel. Without a car, neither update does anything.
 */
#include "race/car/Wheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "race/car/Car.h"
#include "race/effects/FXManager.h"
#include "race/effects/SkidmarksManager.h"

namespace cargame {

// Registers content only; the timers, speeds and shown values are left out and begin at their
// defaults.
void Wheel::Reflect(engine::Fields<Wheel>& f) {
    f("wheelVisuals", &Wheel::wheelVisuals)("resistance", &Wheel::resistance)("wheelData", &Wheel::wheelData)(
        "car", &Wheel::car)("tireSmokeRPSMinVelInc", &Wheel::tireSmokeRPSMinVelInc)(
        "tireSmokeRPSTimeOut", &Wheel::tireSmokeRPSTimeOut)("tireSmokeDriftTimeOut", &Wheel::tireSmokeDriftTimeOut)(
        "angle", &Wheel::angle)("delayBetweenTireSmoke", &Wheel::delayBetweenTireSmoke)(
        "tireSmokeDriftDropOut", &Wheel::tireSmokeDriftDropOut);
}

ENGINE_REGISTER_COMPONENT(Wheel);

void Wheel::Start() {
    isGrounded = false;
    // The body the wheel belongs to: its car's, else the nearest one above the wheel.
    engine::Rigidbody* body = nullptr;
    if (car) body = car->mainRigidbody ? car->mainRigidbody.get() : car->GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->GetComponentInParent<engine::Rigidbody>();
    parentRigidbody = body;

    // The check on tireSmokeFX keeps a repeated Start from hanging a second smoke object under the
    // wheel.
    if (FXManager::Instance && FXManager::Instance->tireSmoke && !tireSmokeFX) {
        engine::GameObject* smoke = engine::Instantiate(*FXManager::Instance->tireSmoke, gameObject());
        if (smoke) {
            engine::Transform& t = smoke->transform();
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalRotation({1, 0, 0, 0});
            t.SetLocalScale({1, 1, 1});
            tireSmokeFX = smoke;
            if (smoke->childCount() > 0) {
                engine::GameObject* puff = smoke->GetChild(0);
                // Lowers the puff from the hub to the bottom of the tyre: a radius of 0.35 puts it
                // at y -0.35.
                puff->transform().SetLocalPosition({0, -wheelData.radius, 0});
                botSmoke = puff->GetComponent<engine::ParticleSystem>();
            }
        }
    }
}

// Goes by membership in the car's list, not by wheelData.WheelType, so changing the type alone
// does not make a wheel drive.
bool Wheel::IsDriving() const {
    if (!car) return false;
    for (const auto& w : car->drivingWheels)
        if (w.get() == this) return true;
    return false;
}

float Wheel::HeadingCosine() const {
    // `car` must be set; FixedUpdate and Update both return early without one. Dividing by the
    // flattened length keeps pitch out of the result, and the absolute value makes a car facing
    // backwards count as straight. A heading 60 degrees off the track gives 0.5.
    const engine::Vector3 forward = car->transform().forward();
    const engine::Vector3 flat{forward.x, 0, forward.z};
    const float len = glm::length(flat);
    if (len <= 0) return 0;
    return std::abs(glm::dot(flat / len, engine::math::Forward()));
}

bool Wheel::VisualAttached() const {
    return wheelVisuals && wheelVisuals->gameObject()->parent() == gameObject();
}

void Wheel::FixedUpdate() {
    if (!car) return;
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vector3 velocity = parentRigidbody ? parentRigidbody->velocity() : engine::Vector3(0, 0, 0);
    const float speed = glm::length(velocity);
    if (std::abs(velocity.z) > 0.1f) {
        // Speed is at least |velocity.z|, so the test above also keeps this division away from
        // zero. Going from 20 to 21 gives 1 / 21 * 100, about 4.8 %.
        const float d = (speed - oldVel + std::numeric_limits<float>::denorm_min()) / speed * 100.0f;
        // A larger gain is taken at once; otherwise the value eases towards the size of the
        // change. With a 0.02 s step the blend is 0.2, so 10 moves to 9 when the new change is 5.
        velDiff = d > 0 && std::abs(d) > velDiff ? std::abs(d) : engine::math::Lerp(velDiff, std::abs(d), dt * 10);
    } else {
        velDiff = 0;
    }
    if (car->alive && isGrounded) {
        // Each step that still qualifies refills the timer, so it measures the time since the last
        // trigger. An angle of 0.9 corresponds to about 26 degrees off the track.
        if (HeadingCosine() < angle && std::abs(velocity.z) > 1) tireSmokeEmitDriftTimer = tireSmokeDriftTimeOut;
        if (IsDriving() && velDiff > tireSmokeRPSMinVelInc) tireSmokeEmitRPSTimer = tireSmokeRPSTimeOut;
    } else {
        tireSmokeEmitDriftTimer = 0;
        tireSmokeEmitRPSTimer = 0;
    }
    // Stored at low speed too, so the first step above the threshold compares with the true
    // previous speed.
    oldVel = speed;
}

void Wheel::PlaceVisual() {
    // Before the first Update the remembered values are still zero and would move the wheel off
    // its authored place.
    if (!shown_ || !VisualAttached()) return;
    engine::Transform& visual = *wheelVisuals;
    visual.SetLocalRotation(engine::math::AngleAxis(shownSteerAngle_, engine::math::Up()));
    const engine::Vector3 local = visual.localPosition();
    visual.SetLocalPosition({local.x, -shownSuspensionHeight_, local.z});
}

void Wheel::Update() {
    if (!car || !VisualAttached()) return;
    const float dt = engine::Time::deltaTime();
    const bool driving = IsDriving();
    const float scale = car->carData.GlobalScale;
    const float r = wheelData.radius * scale;

    // What the frame shows is also where a wreck tears the wheel off from, and how fast it spins away.
    shown_ = true;
    shownSteerAngle_ = steerAngle;
    shownSuspensionHeight_ = currentSuspensionHeight;
    // Driving wheels follow the car's speed even in the air.
    if (isGrounded || driving) {
        const engine::Vector3& v = car->velocityCurrentValue;
        const float speed = glm::length(v);
        const float along = speed > 0 ? glm::dot(v / speed, transform().forward()) : 0.0f;
        // Speed over circumference, in degrees: at radius 0.35 and speed 22 that is 22 * 360 /
        // 2.199, about 3600. `along` is signed, so reversing turns the wheel backwards.
        currentRPS = r > 0 ? speed * 360.0f * along / (r * 2.0f * engine::math::kPi) : 0.0f;
    } else {
        // A free-rolling wheel in the air runs down.
        currentRPS = std::max(0.0f, currentRPS * (1 - 5 * dt));
    }
    if (!engine::World::Presenting()) return;

    PlaceVisual();
    engine::Transform& visual = *wheelVisuals;
    if (visual.childCount() > 0) {
        // The rim is a child, so its rolling adds up separately from the steering angle that
        // PlaceVisual sets on the parent.
        engine::Transform& rim = *visual.GetChild(0);
        rim.SetLocalRotation(rim.localRotation() * engine::math::AngleAxis(currentRPS * dt, engine::math::Right()));
    }

    const bool drifting = tireSmokeEmitDriftTimer > 0;
    const bool spinning = driving && tireSmokeEmitRPSTimer > 0;
    if (!drifting && !spinning) {
        // Forgets the last mark's index, so the next slip does not pass it to AddSkidMark.
        skidmark = -1;
        skidIntensityDrift = skidIntensityRPS = finalSkidIntensity = 0;
        return;
    }

    if (isGrounded) {
        skidIntensityDrift = HeadingCosine();
        skidIntensityRPS = spinning ? tireSmokeEmitRPSTimer / tireSmokeRPSTimeOut : 0.0f;
        // The sum can exceed 1: with the default curve a cosine of 0.7 gives 0.8, and a half-spent
        // wheelspin timer adds 0.5.
        finalSkidIntensity = tireSmokeDriftDropOut.Evaluate(skidIntensityDrift) + skidIntensityRPS;
        if (SkidmarksManager::Instance) {
            const engine::Transform& t = transform();
            skidmark = SkidmarksManager::Instance->AddSkidMark(t.position() - engine::math::Up() * r, t.up(),
                                                               finalSkidIntensity, skidmark,
                                                               skidIntensityDrift * wheelData.width * scale + 0.1f);
        }
    } else {
        finalSkidIntensity = 0;
    }

    if (tireSmokeEmitRPSTimer > 0) tireSmokeEmitRPSTimer -= dt;
    if (tireSmokeEmitDriftTimer > 0) tireSmokeEmitDriftTimer -= dt;
    // Plays on the frame after the timer falls below zero. With a delay of 0.01667 and 0.01 s
    // frames it goes to 0.00667, then -0.00333, and the third frame plays.
    if (tireSmokePartsPerSecondTimer < 0) {
        if (botSmoke) botSmoke->Play();
        tireSmokePartsPerSecondTimer = delayBetweenTireSmoke;
    } else {
        tireSmokePartsPerSecondTimer -= dt;
    }
}

}  // namespace cargame
