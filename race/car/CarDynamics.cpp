/*
 * Applies the forces that move the car: springs, drive, tyre grip and balance in the air.
 * UpdateSpring casts a ray under each wheel and records isGrounded, which UpdateAccelerate and
 * UpdateWheelResistance read, so the springs must run first for those two to act on this step's
 * contact. Every force here is applied as an acceleration, so the car's mass does not change the
 * handling. The speed and acceleration getters combine the base car data with the boosts in
 * effect, and UpdateAccelerate takes its limits from them.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

using engine::ForceMode;
using engine::Vector3;

void Car::UpdateSpring() {
    if (wheels.empty() || !mainRigidbody) return;
    const float scale = carData.GlobalScale;
    const Vector3 carUp = transform().up();

    // The springs carry the car against gravity less any steady vertical push the car already gets.
    double g = -engine::Physics::gravity().y;
    // The component is looked up again only while the cached reference is not current, which saves
    // a search on each step.
    if (!constantForce_.Current()) constantForce_.Set(GetComponent<engine::ConstantForce>());
    if (const auto* constant = constantForce_.get()) {
        g -= constant->force.y + transform().TransformDirection(constant->relativeForce).y;
    }

    for (const auto& wheelRef : wheels) {
        Wheel* wheel = wheelRef.get();
        if (!wheel) continue;
        const engine::Transform& wt = wheel->transform();
        const float radius = wheel->wheelData.radius;
        // The ray starts at the wheel's centre and reaches down past the full spring travel plus
        // the wheel radius, so a hit at exactly this length means a fully extended spring.
        const float length = (suspentionHeight + radius) * scale;
        const Vector3 origin = wt.position();
        const Vector3 down = -wt.up();
        springRay = engine::Ray{origin, down};

        const int count = engine::Physics::RaycastAll(origin, down, springHits, length, springLayer,
                                                      engine::QueryTriggerInteraction::Ignore);
        if (count == 0) {
            // Nothing in reach: the wheel hangs at full travel and gives no drive or grip until a
            // later ray hits.
            wheel->currentSuspensionHeight = suspentionHeight * scale;
            wheel->isGrounded = false;
            continue;
        }
        const engine::RaycastHit* hit = nullptr;
        for (int i = 0; i < count; ++i) {
            const engine::Collider* col = springHits[i].collider;
            const engine::Rigidbody* body = col ? col->attachedRigidbody() : springHits[i].rigidbody;
            // A collider without a rigidbody, such as plain ground, gives null here and so counts
            // as something to stand on.
            if (body != mainRigidbody.get()) {
                hit = &springHits[i];
                break;
            }
        }
        if (!hit) continue;  // only the car itself under the wheel: keep last step's state

        const double v = glm::dot(mainRigidbody->GetPointVelocity(origin), wt.up());
        // The push grows linearly with compression and the damper opposes motion along the wheel's
        // up axis. With length 1, distance 0.75 and no vertical speed, a wheel gives a quarter of
        // g, so four such wheels hold a level car still.
        const double push = g * (length - hit->distance) / length - v * springDamper;
        mainRigidbody->AddForceAtPosition(carUp * static_cast<float>(push), hit->point, ForceMode::Acceleration);

        // Taking the radius off the hit distance leaves the spring's own length. With travel 0.5,
        // radius 0.3 and scale 1, a hit at 0.6 gives 0.3.
        wheel->currentSuspensionHeight =
            std::clamp(std::clamp(hit->distance, 0.0f, length) - radius * scale, 0.0f, suspentionHeight * scale);
        wheel->isGrounded = true;
    }
}

void Car::UpdateAccelerate() {
    if (drivingWheels.empty() || !mainRigidbody) return;
    const Vector3 forward = transform().forward();
    // The absolute value makes the same speed cap hold when the car drives in reverse.
    const float s = std::abs(glm::dot(mainRigidbody->velocity(), forward));
    const float cap = GetInstantMaxSpeed();
    const float a = GetInstantAcceleration();
    // The divisor counts all driving wheels, airborne ones included, so a car with one of two
    // wheels on the ground gets half its drive.
    const float n = static_cast<float>(drivingWheels.size());

    // At the cap the drive turns into a gentle brake, so the car hovers just under it.
    forwardStrength = s < cap ? forward * (a / n) : -forward * (a / (n * 10));
    // The flip comes after the cap test, so in reverse the over-cap push also turns round and
    // still brakes.
    if (!DriveForward()) forwardStrength = -forwardStrength;

    for (const auto& wheel : drivingWheels) {
        if (wheel && wheel->isGrounded) {
            mainRigidbody->AddForceAtPosition(forwardStrength * DriftFactor, wheel->transform().position(),
                                              ForceMode::Acceleration);
        }
    }
}

void Car::UpdateWheelResistance() {
    if (!mainRigidbody) return;
    for (const auto& wheelRef : wheels) {
        Wheel* wheel = wheelRef.get();
        if (!wheel || !wheel->isGrounded) continue;
        const engine::Transform& wt = wheel->transform();
        const Vector3 position = wt.position();
        const Vector3 pv = mainRigidbody->GetPointVelocity(position);
        const Vector3 side = engine::math::AngleAxis(wheel->steerAngle, wt.up()) * wt.right();
        // The part of the wheel's velocity that points sideways once steering is applied; rolling
        // along the steered direction meets no resistance.
        const Vector3 lat = side * glm::dot(pv, side);

        // A DriftFactor of 0 removes the grip entirely and 1 gives it in full, which is what lets
        // a drifting car slide.
        wheel->instantResistance = -lat * wheel->resistance * DriftFactor;
        mainRigidbody->AddForceAtPosition(wheel->instantResistance, position, ForceMode::Acceleration);
        // The sideways speed the grip takes away comes back as forward speed.
        mainRigidbody->AddForceAtPosition(wt.forward() * glm::length(lat) * DriftFactor, position,
                                          ForceMode::Acceleration);
    }
}

void Car::UpdateBalanceForce() {
    if (!mainRigidbody) return;
    const bool tricking = carState == CarState::Tricking;
    // Strong angular drag applies only in plain flight. On the ground or during a trick it has to
    // be 0, or it would eat the rotation that steering and tricks create.
    mainRigidbody->SetAngularDrag(hasWheelsOnGround ? 0.0f : (tricking ? 0.0f : 10.0f));
    mainRigidbody->SetDrag(0);
    if (hasWheelsOnGround || tricking) return;

    const Vector3 up = transform().up();
    if (glm::dot(up, engine::math::Up()) < flyingTolerance) {
        // Two opposite pushes: a pure couple that turns the car upright without moving it.
        const Vector3 p(up.x, 0, up.z);
        // The points lie around the world origin, not the car. That works because the torque of
        // two equal and opposite forces depends only on the distance between their points, here
        // twice the horizontal lean of the up axis.
        mainRigidbody->AddForceAtPosition(engine::math::Up() * flyingStability, p, ForceMode::Acceleration);
        mainRigidbody->AddForceAtPosition(engine::math::Up() * -flyingStability, -p, ForceMode::Acceleration);
    }
}

// Boosts add up instead of multiplying each other. With MaxSpeed 100, boost strength 0.5 and a
// full ground boost of 0.2, the cap is 150 + 20 = 170 before the lag and car-in-front terms.
float Car::GetInstantMaxSpeed() const {
    const float maxSpeed = carConvertedData.MaxSpeed;
    return LagSpeedCompensation + maxSpeed * (boostStrenghtValue + 1) +
           maxSpeed * groundBoostCurrentValue * groundBoostSpeed + carInFrontSpeed * aspirationCurrentValue;
}

float Car::GetInstantAcceleration() const {
    const double groundFactor = static_cast<double>(groundBoostAcc) * groundBoostCurrentValue + 1;
    return static_cast<float>(carConvertedData.Acceleration * (aspirationCurrentValue + 1) * (boostAccValue + 1) *
                              groundFactor);
}

float Car::GetMaxSpeed() const { return carConvertedData.MaxSpeed + carInFrontSpeed * aspirationCurrentValue; }

// Falls back to the plain top speed when there is no current boost.
float Car::GetBoostedMaxSpeed() const {
    const auto boost = GetCurrentBoost();
    return boost ? carConvertedData.MaxSpeed * (1 + boost->BoostStrength) : carConvertedData.MaxSpeed;
}

// A forced direction overrides the way the car faces. Drive and steering both ask this method, so
// they agree on the direction of travel.
bool Car::DriveForward() const {
    if (ForcedDirection == ForceDirection::Forward) return true;
    if (ForcedDirection == ForceDirection::Backward) return false;
    return !isBackward;
}

float Car::GetProgressPercentage() const {
    // No race manager or no finish yet: no progress to report (rather than a division by zero).
    if (!GameplayManager::Instance) return 0;
    const float endZ = GameplayManager::Instance->GetEndGameZ();
    if (endZ == 0) return 0;
    // The result is a fraction, not a number out of a hundred: z 500 with the finish at 2000 gives
    // 0.25. It is not clamped, so it passes 1 beyond the finish.
    return transform().position().z / endZ;
}

}  // namespace cargame
