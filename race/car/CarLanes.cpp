/*
 * Keeps the car on one of two lanes, numbered 0 and 1, and gets it moving again when it is stuck.
 * UpdateSteering turns the distance to the target lane into a steer angle on the guiding wheels.
 * Stuck steps raise ForcedLaneCount, which first forces a lane switch, and then push
 * ForcedDirectionCount until UpdateForcedDirection makes the car reverse. ForcedLane is -1 when no
 * lane is forced, and it is dropped once the car reaches that lane or hits an obstacle between the
 * lanes.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

using engine::Vector3;

namespace {

// Degrees between two directions; 0 when either has no length.
float AngleBetween(const Vector3& a, const Vector3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * engine::math::kRad2Deg;
}

// Empty references are skipped. With no wheel at all the result is 0, which looks like a real
// position, so callers check HasWheel first.
float MeanX(const std::vector<engine::Ref<Wheel>>& wheels) {
    float sum = 0;
    int n = 0;
    for (const auto& wheel : wheels) {
        if (!wheel) continue;
        sum += wheel->transform().position().x;
        ++n;
    }
    return n ? sum / static_cast<float>(n) : 0;
}

bool HasWheel(const std::vector<engine::Ref<Wheel>>& wheels) {
    return std::any_of(wheels.begin(), wheels.end(), [](const engine::Ref<Wheel>& w) { return bool(w); });
}

}  // namespace

void Car::SwitchLane() {
    // While the car faces backward no lane is forced; the flag makes UpdateBackwardSteering aim
    // for the other lane instead.
    if (isBackward) {
        ManeuverForward = true;
        return;
    }
    ForcedLane = 1 - GetTargetLane();
    ForcedLaneCount = 0;
}

void Car::UpdateSteering() {
    if (DriveForward()) {
        UpdateForwardSteering();
    } else {
        UpdateBackwardSteering();
    }
}

void Car::UpdateForwardSteering() {
    if (!HasWheel(guidingWheels) || !GameplayManager::Instance) return;
    const float psd = progressiveSwitchDistance;
    const float off = GameplayManager::Instance->GetLaneXPos(GetTargetLane()) - MeanX(guidingWheels);
    const Vector3 f = transform().forward();
    const Vector3 flat(f.x, 0, f.z);
    const Vector3 trackForward = engine::math::Forward();

    // The wanted heading leans toward the lane in proportion to the distance, so it straightens as
    // the car arrives. A car heading straight with off 2 and psd 10 gets a lean of about 11.3
    // degrees to the right, before the limits.
    const Vector3 want = trackForward + Vector3(off / psd, 0, 0);
    const float sign = glm::cross(flat, want).y < 0 ? -1.0f : 1.0f;
    float a = AngleBetween(trackForward, trackForward + Vector3(off * sign / psd, 0, 0));
    // Caps the heading itself, so a car far from its lane does not turn across the track;
    // MaxSteerAngle below limits the wheels separately.
    a = std::min(a, carData.MaxSwitchAngle);
    const Vector3 dir = engine::math::AngleAxis(sign * a, engine::math::Up()) * trackForward;

    steerTargetValue = sign * std::min(carData.MaxSteerAngle, AngleBetween(flat, dir));
    for (const auto& wheel : guidingWheels) {
        if (wheel) wheel->steerAngle = steerTargetValue;
    }
}

void Car::UpdateBackwardSteering() {
    if (!HasWheel(guidingWheels) || !hasWheelsOnGround || !GameplayManager::Instance) return;
    const GameplayManager& gm = *GameplayManager::Instance;
    const int target = ManeuverForward ? 1 - GetTargetLane() : GetTargetLane();
    const float off = gm.GetLaneXPos(target) - MeanX(guidingWheels);
    const Vector3 f = transform().forward();
    // In reverse the car travels along its tail, so the angles are measured from there.
    const Vector3 back(-f.x, 0, -f.z);
    const float maxSteer = carData.MaxSteerAngle;

    // Steering signs are opposite to forward driving, since turning the wheels left swings a
    // reversing car's tail right. Full lock is the starting value and stays in force until the car
    // is within half a lane gap of the target.
    steerTargetValue = off > 0 ? -maxSteer : maxSteer;
    const float laneGap = std::abs(gm.GetLaneXPos(1) - gm.GetLaneXPos(0));
    if (laneGap > 0 && std::abs(off) / laneGap < 0.5f) {
        // The forward part grows with speed, so a faster car corrects more gently: at speed 5 and
        // off 2 the heading is (2, 0, 50), about 2.3 degrees.
        const Vector3 want =
            engine::math::Forward() * (glm::length(velocityCurrentValue) * 10) + engine::math::Right() * off;
        const float sign = glm::cross(back, want).y > 0 ? -1.0f : 1.0f;
        steerTargetValue = std::clamp(sign * AngleBetween(back, want), -maxSteer, maxSteer);
    }
    for (const auto& wheel : guidingWheels) {
        if (wheel) wheel->steerAngle = steerTargetValue;
    }
}

// Turns the signed counter into a direction with hysteresis: it takes the full trigger to force a
// direction, but the direction then holds until the counter is back within 19 of zero. With a
// trigger of 50, reaching -50 forces Backward and, without further stuck steps, releases it 31
// calls later.
void Car::UpdateForcedDirection() {
    int& c = ForcedDirectionCount;
    const int t = ForcedDirectionTrigger;
    if (c >= -19 && c <= 19) {
        ForcedDirection = ForceDirection::None;
    } else if (c >= t) {
        ForcedDirection = ForceDirection::Forward;
    } else if (c <= -t) {
        ForcedDirection = ForceDirection::Backward;
    }
    // Decays by one per call, while a stuck step adds or takes two, so the counter still gains
    // when both happen in the same step. At rest it alternates between 0 and -1, well inside the
    // neutral band.
    c += c < 0 ? 1 : -1;
}

void Car::UpdateCurrentLane() {
    if (!GameplayManager::Instance) return;
    const GameplayManager& gm = *GameplayManager::Instance;
    const float x = transform().position().x;
    // A car exactly midway counts as being in lane 1.
    currentLane = std::abs(x - gm.GetLaneXPos(0)) >= std::abs(x - gm.GetLaneXPos(1)) ? 1 : 0;
    if (ForcedLane >= 0 && currentLane == ForcedLane) ForcedLane = -1;
}

void Car::UpdateStuckCounters() {
    // Stuck means slower than a fifth of the current speed cap, so the threshold rises with
    // boosts.
    if (glm::length(velocityCurrentValue) >= 0.2f * GetInstantMaxSpeed()) return;
    // Several road colliders touched in one step still count as one stuck step.
    if (engine::World* world = engine::World::Current()) {
        const long long step = world->time().fixedStepCount;
        if (step == stuckCountedStep_) return;
        stuckCountedStep_ = step;
    }
    const int t = ForcedDirectionTrigger;
    if (!isBackward) {
        const int before = ForcedLaneCount;
        ForcedLaneCount = std::min(ForcedLaneCount + 1, t);
        if (ForcedLaneCount >= t) {
            // The switch fires only on the step that reaches the trigger; later stuck steps only
            // drive the direction counter down toward reverse.
            if (before < t) {
                SwitchLane();
                // The lane switch clears the counter; a car still stuck afterwards must go on to reverse
                // instead of switching lanes again every trigger's worth of steps.
                ForcedLaneCount = t;
            }
            ForcedDirectionCount = std::min(ForcedDirectionCount - 2, t);
        }
    } else {
        ForcedDirectionCount = std::min(ForcedDirectionCount + 2, t);
        // Once a direction is forced and the car is still stuck, the lane counter climbs twice as
        // fast. At the trigger the forced direction is cleared and the other lane is tried.
        if (ForcedDirection != ForceDirection::None) {
            ForcedLaneCount += 2;
            if (ForcedLaneCount >= t) {
                ForcedDirectionCount = 0;
                ForcedDirection = ForceDirection::None;
                SwitchLane();
            }
        }
    }
}

void Car::CancelLaneChangeOnObstacle(const engine::Collision& col) {
    if (ForcedLane < 0 || !GameplayManager::Instance || !col.collider || col.contacts.empty()) return;
    const engine::GameObject* other = col.collider->gameObject();
    if (!roadMask.Contains(other->layer())) return;
    if (IsPartOfACar(*other)) return;
    if (col.gameObject && IsPartOfACar(*col.gameObject)) return;
    const float x0 = GameplayManager::Instance->GetLaneXPos(0);
    const float x1 = GameplayManager::Instance->GetLaneXPos(1);
    const float x = col.contacts.front().point.x;
    // Only a contact strictly between the lane centres blocks the change. With lanes at -3 and 3,
    // a hit at x 0.5 cancels it while one at 4, on the outer side, does not.
    if (x > std::min(x0, x1) && x < std::max(x0, x1)) ForcedLane = -1;
}

}  // namespace cargame
