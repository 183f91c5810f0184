#pragma once

#include <cstdint>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "race/car/CarTypes.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace cargame {

class Car;

// One wheel of a car: the point where the suspension ray starts, the grip, and (for guiding wheels) the
// steering angle. The visible wheel hangs under it until a wreck tears it off; it spins with the car's speed,
// follows the suspension and the steering, and smokes and leaves skid marks when the tyre slips. The visual part
// only reads the physics.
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

    // Visual content.
    float tireSmokeRPSMinVelInc = 6;      // % speed gain per step above which a driving wheel spins
    float tireSmokeRPSTimeOut = 0.1f;     // s of wheelspin smoke after a trigger
    float tireSmokeDriftTimeOut = 0.25f;  // s of drift smoke after a trigger
    float angle = 0.9f;                   // heading cosine with the track below which the car drifts
    float delayBetweenTireSmoke = 0.01667f;
    // Heading cosine with the track -> drift part of the skid intensity: strong when crosswise, none when straight.
    engine::AnimationCurve tireSmokeDriftDropOut =
        engine::AnimationCurve::FromPoints({{0, 1}, {0.7f, 0.8f}, {0.95f, 0.25f}, {1, 0}});

    // Visual state.
    engine::Ref<engine::GameObject> tireSmokeFX;
    float currentRPS = 0;  // spin of the visual wheel, degrees per second
    float tireSmokeEmitRPSTimer = 0;
    float tireSmokeEmitDriftTimer = 0;
    float tireSmokePartsPerSecondTimer = 0;
    float oldVel = 0;
    float velDiff = 0;  // smoothed speed gain per step, % of the speed
    float skidIntensityDrift = 0;
    float skidIntensityRPS = 0;
    float finalSkidIntensity = 0;
    engine::Ref<engine::ParticleSystem> botSmoke;
    std::int32_t skidmark = 0;

    // A driving wheel (listed in its car's drivingWheels).
    bool IsDriving() const;

    // Puts the visible wheel where the last frame showed it (steered, hanging at the suspension's length), also
    // when nothing draws and the frames only remember it: a wreck tears it off from there.
    void PlaceVisual();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool shown_ = false;
    float shownSteerAngle_ = 0;
    float shownSuspensionHeight_ = 0;

    // The car's heading, flattened onto the road plane, against track forward (0 when the car points up or down).
    float HeadingCosine() const;
    // The visible wheel still hangs under this wheel (a wreck has not torn it off).
    bool VisualAttached() const;
};

}  // namespace cargame
