// Manoeuvre states of a car: aerial tricks, drifts, landings, and the trick counters that pay boost.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/camera/CameraManager.h"
#include "race/car/Car.h"
#include "race/manager/RaceEvents.h"
#include "race/manager/RoomData.h"

namespace cargame {

namespace {

constexpr engine::Vector3 kTrackForward{0, 0, 1};
constexpr float kRadToDeg = 57.29578f;
// A drift pays boost once its count passes this.
constexpr float kDriftPays = 10;

// Null when there is no room data manager; callers then skip the boost payouts but keep counting
// tricks.
const RoomData* Room() {
    return RoomDataManager::Instance ? &RoomDataManager::Main() : nullptr;
}

}  // namespace

void Car::StartAerialTrick() {
    // Tricks start only in the air, and a second call during a trick must not change the one
    // already chosen.
    if (hasWheelsOnGround || carState == CarState::Tricking) return;
    carState = CarState::Tricking;
    nextTrick = currentLane == 0 ? TrickType::SwitchRight : TrickType::SwitchLeft;
}

void Car::StopAerialTrick() {
    // Leaves any other state alone, so stopping a trick cannot cut a drift short.
    if (carState == CarState::Tricking) carState = CarState::Normal;
}

// The factor has to be below 1, because UpdateDrift takes exactly 1 as the end of the drift. The
// multiplier stretches the stretch of track before recovery speeds up: from z 100 with
// DriftDistance 20, 0.5 gives 110 and 5 gives 200.
void Car::StartDrifting(float driftMultiplicator, float driftFactor) {
    tricksValues[Tricks::Drift] = 0;
    carState = CarState::Drifting;
    DriftFactor = driftFactor;
    DriftEndPosition = transform().position().z + carConvertedData.DriftDistance * driftMultiplicator;
}

void Car::AddTricksValue(Tricks type, float value) {
    tricksValues[type] += value;
}

// Looks the value up without inserting it, so a trick never counted reads as 0 and the method can
// stay const.
float Car::GetTricksValue(Tricks type) const {
    const auto it = tricksValues.find(type);
    return it == tricksValues.end() ? 0.0f : it->second;
}

// Compares last step's contact, passed in, with this step's hasWheelsOnGround to tell flight,
// landing, driving and take-off apart. Returns false only for a sideways landing, and true in
// every other case.
bool Car::UpdateGroundState(bool hadWheelsOnGround) {
    const float dt = engine::Time::fixedDeltaTime();
    const RoomData* room = Room();
    const engine::Vector3 forward = transform().forward();
    // 1 when the car points along the track either way, 0 when it is crosswise.
    const float alongTrack = std::abs(glm::dot(forward, kTrackForward));
    const engine::Vector3 velocity = mainRigidbody ? mainRigidbody->velocity() : engine::Vector3{0, 0, 0};

    if (isBackward && hasWheelsOnGround && carState != CarState::Drifting) {
        AddTricksValue(Tricks::Reverse, velocity.z * dt * 0.5f);
        if (room) AddBoost(room->IncrementBoostWhenREVERSE, Tricks::Reverse);
    }
    // Crosswise on the ground while facing backward: slide round instead of fighting the grip.
    if (isBackward && hasWheelsOnGround && DriftFactor == 1 && carState != CarState::Drifting &&
        alongTrack < carData.DriftThreshold) {
        StartDrifting(0.5f, 0.2f);
    }
    if (hadWheelsOnGround && !hasWheelsOnGround && isRunning) MarkPosition();

    if (!hadWheelsOnGround) {
        if (!hasWheelsOnGround) {
            // A car in the air is not stuck, so time in flight must not build toward a forced lane
            // or direction.
            ForcedLaneCount = 0;
            ForcedDirectionCount = 0;
            AddTricksValue(Tricks::Air, dt);
            return true;
        }
        CameraManager* cam = CameraManager::Instance;
        if (cam && isRunning && IsLocalPlayer() && IsMaxBoostRunning() && carData.BoostType == BoostType::Jump) {
            cam->ScreenShakeXYRotation(static_cast<int>(static_cast<float>(cam->defaultXYVibrations) / 1.5f),
                                       cam->defaultXYAmplitude * 0.25f, cam->defaultXYDuration, cam->defaultXYDampen,
                                       cam->screenShake.get(), cam->defaultXYAxisMultiplicator);
        }
        if (alongTrack < carData.DriftThreshold) {
            // A sideways landing slides: no suspension, boost or drive in this step.
            StartDrifting(5, 0);
            return false;
        }
        carState = CarState::Normal;
        // Has to run before the counters are reset below, since it needs the rotation gathered in
        // flight. A clean landing takes at least 90 degrees of turn and a nose within about 26
        // degrees of the track line, facing either way.
        if (GetTricksValue(Tricks::Rotate) >= 90 && alongTrack > 0.9f) {
            // UpdateTricks drains this value by the step time, so one landing stays visible for
            // one second.
            AddTricksValue(Tricks::Landing, 1);
            if (RaceEvents* events = Events()) events->onTrickLanded.Raise(*controller, GetTricksValue(Tricks::Rotate));
        }
    }

    if (hasWheelsOnGround) {
        tricksValues[Tricks::Air] = 0;
        tricksValues[Tricks::Rotate] = 0;
    } else {
        ForcedLaneCount = 0;
        ForcedDirectionCount = 0;
        AddTricksValue(Tricks::Air, dt);
    }
    return true;
}

void Car::UpdateAerialTrick() {
    // Cleared first so that the early return below does not leave forces from an earlier trick in
    // the fields.
    forceUp = forceUpPoint = forceDown = forceDownPoint = engine::Vector3{0, 0, 0};
    if (hasWheelsOnGround || carState != CarState::Tricking || !mainRigidbody) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Adds up spin about the world's vertical axis in degrees, whichever way it turns: 3.14 rad/s
    // over a 0.02 s step adds about 3.6.
    AddTricksValue(Tricks::Rotate, std::abs(mainRigidbody->angularVelocity().y) * kRadToDeg * dt);

    const engine::Transform& t = transform();
    const engine::Vector3 p = t.position();
    const engine::Vector3 r = t.right();
    const engine::Vector3 u = t.up();
    const engine::Vector3 f = t.forward();
    const float rs = carConvertedData.RotationSpeed;
    const engine::Vector3 worldUp{0, 1, 0};
    // Each case picks two points on opposite sides of the car and opposite pushes for them, so
    // together they turn the car without shifting it. The flips and BarrelLeft use world axes,
    // BarrelRight follows the car's own axes, and the Switch cases push along its nose to yaw it.
    switch (nextTrick) {
        case TrickType::FrontFlip:
            forceUpPoint = p + engine::Vector3{0, 0, -1};
            forceDownPoint = p + engine::Vector3{0, 0, 1};
            forceUp = worldUp * rs;
            forceDown = -worldUp * rs;
            break;
        case TrickType::BackFlip:
            forceUpPoint = p + engine::Vector3{0, 0, 1};
            forceDownPoint = p + engine::Vector3{0, 0, -1};
            forceUp = worldUp * rs;
            forceDown = -worldUp * rs;
            break;
        case TrickType::BarrelLeft:
            forceUpPoint = p + engine::Vector3{1, 0, 0};
            forceDownPoint = p + engine::Vector3{-1, 0, 0};
            forceUp = worldUp * rs;
            forceDown = -worldUp * rs;
            break;
        case TrickType::BarrelRight:
            forceUpPoint = p - r;
            forceDownPoint = p + r;
            forceUp = u * rs;
            forceDown = -u * rs;
            break;
        case TrickType::SwitchLeft:
            forceUpPoint = p - r;
            forceDownPoint = p + r;
            forceUp = f * rs;
            forceDown = -f * rs;
            break;
        case TrickType::SwitchRight:
            forceUpPoint = p + r;
            forceDownPoint = p - r;
            forceUp = f * rs;
            forceDown = -f * rs;
            break;
    }
    // The limits keep a flip from spinning faster than the rotation speed at the pushed points.
    if (mainRigidbody->GetPointVelocity(forceDownPoint).y > -rs) {
        mainRigidbody->AddForceAtPosition(forceDown, forceDownPoint, engine::ForceMode::Acceleration);
    }
    if (mainRigidbody->GetPointVelocity(forceUpPoint).y < rs) {
        mainRigidbody->AddForceAtPosition(forceUp, forceUpPoint, engine::ForceMode::Acceleration);
    }
}

void Car::UpdateDrift() {
    // Leaving the ground restores full grip, and because the factor is then 1, a running drift
    // ends further down in this same call.
    if (!hasWheelsOnGround) DriftFactor = 1;
    if (carState != CarState::Drifting) {
        tricksValues[Tricks::Drift] = 0;
        DriftFactor = 1;
        return;
    }
    // An exact comparison works because the recovery step below snaps values just short of 1. The
    // state therefore changes on the call after the factor gets there.
    if (DriftFactor == 1) {
        carState = CarState::Normal;
        // Only a drift that paid boost is worth a call-out.
        if (RaceEvents* events = Events(); events && GetTricksValue(Tricks::Drift) > kDriftPays)
            events->onDriftEnded.Raise(*controller);
        return;
    }
    if (!mainRigidbody) return;
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vector3 velocity = mainRigidbody->velocity();
    const engine::Vector3 h{velocity.x, 0, velocity.z};
    // Counts only while the car still moves sideways or turns. One that has settled into a
    // straight line loses its count and with it the payout.
    if (std::abs(h.x) > 0.1f || glm::length(mainRigidbody->angularVelocity()) > 0.1f) {
        // Half the distance covered along the track: at 30 units per second and 0.02 s steps that
        // is 0.3 a step, so 34 steps pass the paying threshold of 10.
        AddTricksValue(Tricks::Drift, h.z * dt * 0.5f);
    } else {
        tricksValues[Tricks::Drift] = 0;
    }

    const engine::Transform& t = transform();
    float recovery = carConvertedData.DriftRecovery;
    // Past the planned end the grip returns twice as fast: at 0.02 a step a factor of 0.2 needs 40
    // steps, or 20 beyond the end, if the blend below does not shorten it.
    if (t.position().z > DriftEndPosition) recovery *= 2;
    DriftFactor = std::clamp(DriftFactor + recovery, 0.0f, 1.0f);
    // Steps of a fraction such as 0.02 add up to just under 1 in floats; a drift still ends once it is there.
    if (DriftFactor > 1 - 1e-5f) DriftFactor = 1;
    // Once the nose is within about 22 degrees of the track direction, the rest of the recovery is
    // hurried. With a 0.02 s step a fifth of the gap closes each time, so 0.5 becomes 0.6.
    if (DriftFactor > 0.2f && glm::dot(t.forward(), kTrackForward) > 0.93f) {
        DriftFactor = engine::math::Lerp(DriftFactor, 1, std::clamp(dt * 10, 0.0f, 1.0f));
    }

    // Pull the sliding car to its top speed along the track.
    const float maxSpeed = carConvertedData.MaxSpeed;
    const float speed = glm::length(velocity);
    // Applied as a direct velocity change, with no step time involved: top speed 50, speed 40 and
    // factor 0.2 add 2 at once. Above top speed the sign turns and the push slows the car.
    const engine::Vector3 push = kTrackForward * ((maxSpeed - speed) * DriftFactor);
    mainRigidbody->AddForce(push, engine::ForceMode::VelocityChange);

    // The level is tested before the text is built, so normal play does not pay for the
    // formatting.
    if (engine::Log::MinLevel() <= engine::LogLevel::Debug && IsLocalPlayer()) {
        std::ostringstream line;
        line << "Force: (" << push.x << ", " << push.y << ", " << push.z << ") | MaxSpeed: " << maxSpeed
             << " | Velocity: " << speed << " | Factor: " << DriftFactor;
        engine::Log::Debug(line.str());
    }

    // Sideways speed across the track fades five times as strongly when the car faces forward; a
    // car facing backward keeps sliding longer. Scaling by DriftFactor leaves the start of a drift
    // nearly undamped.
    const float damping = isBackward ? 1.0f : 5.0f;
    mainRigidbody->AddForce(engine::Vector3{-velocity.x, 0, 0} * (DriftFactor * damping),
                            engine::ForceMode::Acceleration);
}

void Car::UpdateTricks() {
    const float dt = engine::Time::fixedDeltaTime();
    if (const RoomData* room = Room()) {
        // Pays on each call while the count is above the limit, not once per trick, so a longer
        // spin or drift earns more.
        if (GetTricksValue(Tricks::Rotate) > 180) AddBoost(room->IncrementBoostWhenAIRTRICKS, Tricks::Rotate);
        if (GetTricksValue(Tricks::Drift) > kDriftPays) AddBoost(room->IncrementBoostWhenDRIFT, Tricks::Drift);
    }
    // Takedown and Landing work as timers in seconds, unlike the other counters: they run down to
    // 0 and stop there.
    tricksValues[Tricks::Takedown] = std::max(GetTricksValue(Tricks::Takedown) - dt, 0.0f);
    tricksValues[Tricks::Landing] = std::max(GetTricksValue(Tricks::Landing) - dt, 0.0f);
}

}  // namespace cargame
