/*
 * Opens up one Car to tests through a thin wrapper: its members are references bound to that car's
 * own fields, and its methods forward to the car's own steps and add nothing. A test can write
 * fields to stage a state, call one step and read the same fields back, with no physics step in
 * between. The wrapper keeps no state apart from the car, so several wrappers on one car see the
 * same values. It owns nothing, so the car must outlive it.
 */
#pragma once

// CarTestAccess: the private state and steps of a Car, for tests that stage one exact state and check it after
// one step (a boost half run out, a stuck counter one short of its trigger). The race itself reaches none of this.
//
//   CarTestAccess(car).boostLevel = 2;   // reads and writes go straight to the car's field
//   CarTestAccess(*car).UpdateBoost();   // one topic step, outside the physics step

#include <span>

#include "engine/physics/Collision.h"
#include "race/car/Car.h"

namespace cargame {

// Naming Car's private members here compiles only while Car grants access to this exact type, so
// moving it to another namespace, such as the one CarRig lives in, would lose that access. The
// reference members make the type unassignable; a copy can be made and refers to the same car.
struct CarTestAccess {
    // Construction only binds references and runs no step of the car. A temporary such as
    // CarTestAccess(*car).carState is therefore enough for one read or write: the field lives in
    // the car, not in the temporary.
    explicit CarTestAccess(Car& car) : car_(car) {}

private:
    // Must stay declared ahead of the reference members below. Members are initialised in
    // declaration order and each of those initialisers reads car_, so placed after them it would
    // be used before it is bound.
    Car& car_;

public:
    // Fields, in the order of the vehicle's design.
    decltype(Car::projector)& projector = car_.projector;
    // decltype takes the field's declared type from Car, so a change of type there carries over
    // without an edit here, while a rename or removal stops the build.
    decltype(Car::sparkleLastTime)& sparkleLastTime = car_.sparkleLastTime;
    decltype(Car::ForcedDirectionTrigger)& ForcedDirectionTrigger = car_.ForcedDirectionTrigger;
    decltype(Car::DriftFactor)& DriftFactor = car_.DriftFactor;
    decltype(Car::suspentionHeight)& suspentionHeight = car_.suspentionHeight;
    decltype(Car::wheels)& wheels = car_.wheels;
    decltype(Car::guidingWheels)& guidingWheels = car_.guidingWheels;
    decltype(Car::meshAndMat)& meshAndMat = car_.meshAndMat;
    decltype(Car::wasTakenDown)& wasTakenDown = car_.wasTakenDown;
    decltype(Car::center)& center = car_.center;
    decltype(Car::extents)& extents = car_.extents;
    decltype(Car::roadMask)& roadMask = car_.roadMask;
    decltype(Car::carMask)& carMask = car_.carMask;
    decltype(Car::lastContact)& lastContact = car_.lastContact;
    decltype(Car::velocityDelta)& velocityDelta = car_.velocityDelta;
    decltype(Car::deathBounds)& deathBounds = car_.deathBounds;
    decltype(Car::isBackward)& isBackward = car_.isBackward;
    decltype(Car::blockedTime)& blockedTime = car_.blockedTime;
    // A boost pad fills this from the room data: with GroundBoostDuration set to 1.5 before the
    // car is added, it reads 1.5 after the touch.
    decltype(Car::groundBoostDuration)& groundBoostDuration = car_.groundBoostDuration;
    // Reads 1 right after a boost pad fires. The pad test then writes 0 here, so that a second
    // touch has something to change.
    decltype(Car::groundBoostCurrentValue)& groundBoostCurrentValue = car_.groundBoostCurrentValue;
    decltype(Car::groundBoostSpeed)& groundBoostSpeed = car_.groundBoostSpeed;
    decltype(Car::groundBoostAcc)& groundBoostAcc = car_.groundBoostAcc;
    decltype(Car::groundBoostFX)& groundBoostFX = car_.groundBoostFX;
    decltype(Car::progressiveSwitchDistance)& progressiveSwitchDistance = car_.progressiveSwitchDistance;
    decltype(Car::ForcedLane)& ForcedLane = car_.ForcedLane;
    decltype(Car::ForcedLaneCount)& ForcedLaneCount = car_.ForcedLaneCount;
    decltype(Car::ForcedDirectionCount)& ForcedDirectionCount = car_.ForcedDirectionCount;
    decltype(Car::ForcedDirection)& ForcedDirection = car_.ForcedDirection;
    decltype(Car::ManeuverForward)& ManeuverForward = car_.ManeuverForward;
    decltype(Car::steerTargetValue)& steerTargetValue = car_.steerTargetValue;
    decltype(Car::aspirationCurrentValue)& aspirationCurrentValue = car_.aspirationCurrentValue;
    decltype(Car::isBehindCar)& isBehindCar = car_.isBehindCar;
    decltype(Car::carInFrontSpeed)& carInFrontSpeed = car_.carInFrontSpeed;
    decltype(Car::aspirationWearOffTime)& aspirationWearOffTime = car_.aspirationWearOffTime;
    decltype(Car::aspirationDistanceMinMax)& aspirationDistanceMinMax = car_.aspirationDistanceMinMax;
    decltype(Car::aspirationFX)& aspirationFX = car_.aspirationFX;
    decltype(Car::aspirationGO_0)& aspirationGO_0 = car_.aspirationGO_0;
    decltype(Car::aspirationGO_1)& aspirationGO_1 = car_.aspirationGO_1;
    decltype(Car::boostStrenghtValue)& boostStrenghtValue = car_.boostStrenghtValue;
    decltype(Car::boostAccValue)& boostAccValue = car_.boostAccValue;
    decltype(Car::boostInUse)& boostInUse = car_.boostInUse;
    decltype(Car::boostLevel)& boostLevel = car_.boostLevel;
    decltype(Car::boostFXSelector)& boostFXSelector = car_.boostFXSelector;
    decltype(Car::nitroGetFX)& nitroGetFX = car_.nitroGetFX;
    decltype(Car::powerAnimator)& powerAnimator = car_.powerAnimator;
    decltype(Car::nbrOfWheelsOnGround)& nbrOfWheelsOnGround = car_.nbrOfWheelsOnGround;
    decltype(Car::isCollidingWithGround)& isCollidingWithGround = car_.isCollidingWithGround;
    // Tells a spin from normal driving: a bomb leaves this at CarState::Drifting, a coin does not.
    decltype(Car::carState)& carState = car_.carState;
    decltype(Car::nextTrick)& nextTrick = car_.nextTrick;
    decltype(Car::activeRespawnPoint)& activeRespawnPoint = car_.activeRespawnPoint;
    decltype(Car::tricksValues)& tricksValues = car_.tricksValues;
    decltype(Car::DriftEndPosition)& DriftEndPosition = car_.DriftEndPosition;
    decltype(Car::springLayer)& springLayer = car_.springLayer;
    decltype(Car::wheelsHolderAndCenterOfMass)& wheelsHolderAndCenterOfMass = car_.wheelsHolderAndCenterOfMass;
    decltype(Car::ghost)& ghost = car_.ghost;
    decltype(Car::ghostMaterial)& ghostMaterial = car_.ghostMaterial;
    decltype(Car::respawnParticles)& respawnParticles = car_.respawnParticles;
    decltype(Car::forceUp)& forceUp = car_.forceUp;
    decltype(Car::forceUpPoint)& forceUpPoint = car_.forceUpPoint;
    decltype(Car::forceDown)& forceDown = car_.forceDown;
    decltype(Car::forceDownPoint)& forceDownPoint = car_.forceDownPoint;
    decltype(Car::forwardStrength)& forwardStrength = car_.forwardStrength;
    decltype(Car::carMat)& carMat = car_.carMat;
    decltype(Car::unghostRoutine)& unghostRoutine = car_.unghostRoutine;
    decltype(Car::audioMotor)& audioMotor = car_.audioMotor;
    decltype(Car::audioIdle)& audioIdle = car_.audioIdle;
    decltype(Car::motorPitchMin)& motorPitchMin = car_.motorPitchMin;
    decltype(Car::motorPitchMax)& motorPitchMax = car_.motorPitchMax;
    decltype(Car::motorVolumeMin)& motorVolumeMin = car_.motorVolumeMin;

    // Tuning and dynamics.
    CarConvertedData ConvertIntervalData(float levelPercent) { return car_.ConvertIntervalData(levelPercent); }
    // Void steps like this one report nothing, so a test has to look for their effect in the
    // fields above, the car's public members or its body.
    void UpdateAccelerate() { car_.UpdateAccelerate(); }
    void UpdateWheelResistance() { car_.UpdateWheelResistance(); }
    // The const covers only the wrapper. car_ still refers to a non-const Car, so even a const
    // CarTestAccess can change the car through its references.
    float GetInstantMaxSpeed() const { return car_.GetInstantMaxSpeed(); }
    float GetInstantAcceleration() const { return car_.GetInstantAcceleration(); }
    bool DriveForward() const { return car_.DriveForward(); }

    // Lanes and steering.
    void UpdateForwardSteering() { car_.UpdateForwardSteering(); }
    void UpdateBackwardSteering() { car_.UpdateBackwardSteering(); }
    void UpdateForcedDirection() { car_.UpdateForcedDirection(); }
    void UpdateCurrentLane() { car_.UpdateCurrentLane(); }
    void UpdateStuckCounters() { car_.UpdateStuckCounters(); }
    // The collision is an argument, so a test can build an engine::Collision by hand instead of
    // staging a real crash.
    void CancelLaneChangeOnObstacle(const engine::Collision& col) { car_.CancelLaneChangeOnObstacle(col); }

    // Boost, slipstream, ground boost.
    void UpdateBoostStock(float value) { car_.UpdateBoostStock(value); }
    void StopUsingBoost() { car_.StopUsingBoost(); }
    void UpdateBoost() { car_.UpdateBoost(); }
    // The time comes from the caller, here and in UpdateAspiration, so a test can pass a chosen
    // span, such as CarRig::kStep, without stepping the world.
    void UpdateGroundBoost(float deltaTime) { car_.UpdateGroundBoost(deltaTime); }
    void UpdateAspiration(float deltaTime) { car_.UpdateAspiration(deltaTime); }
    bool IsMaxBoostRunning() const { return car_.IsMaxBoostRunning(); }

    // Tricks and drift.
    void StartDrifting(float driftMultiplicator, float driftFactor = 0.2f) {
        // Both arguments are passed on each time, so a call that gives only the multiplicator uses
        // the 0.2 declared here, whatever default Car itself may have.
        car_.StartDrifting(driftMultiplicator, driftFactor);
    }
    float GetTricksValue(Tricks type) const { return car_.GetTricksValue(type); }
    void UpdateAerialTrick() { car_.UpdateAerialTrick(); }
    void UpdateDrift() { car_.UpdateDrift(); }
    void UpdateTricks() { car_.UpdateTricks(); }
    // The caller supplies the earlier ground contact, so a change of contact can be staged without
    // a previous step.
    bool UpdateGroundState(bool hadWheelsOnGround) { return car_.UpdateGroundState(hadWheelsOnGround); }

    // Collisions, wrecks, respawn.
    bool EmitSparksAtPosition(std::span<const engine::ContactPoint> points, int number) {
        // The span only views the contacts: the storage behind it must stay alive for the whole
        // call.
        return car_.EmitSparksAtPosition(points, number);
    }
    void Explode(const engine::Vector3& opposingForce, const engine::Vector3& impactPoint) {
        // Both parameters have the same type, so a swapped call still compiles: force first, point
        // second.
        car_.Explode(opposingForce, impactPoint);
    }
    void CheckIfBlocked() { car_.CheckIfBlocked(); }
    void MarkPosition() { car_.MarkPosition(); }
    void StartRespawn(float delay) { car_.StartRespawn(delay); }
    bool IsRespawning() const { return car_.IsRespawning(); }
    bool IsWrecked() const { return car_.IsWrecked(); }
};

}  // namespace cargame
