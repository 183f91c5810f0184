#include "race/ai/AISmart.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/manager/GameplayManager.h"
#include "race/track/TriggerController.h"

namespace cargame {

namespace {

constexpr float kLookAhead = 10;
constexpr float kRayHeight = 10;
// The obstacle rays run this high above the car's origin, under a ramp's top but over the road: at the lane's
// middle and at both sides of a car.
constexpr float kObstacleRayHeight = 0.5f;
constexpr std::array<float, 3> kObstacleRayOffsets{-0.8f, 0.0f, 0.8f};
// A face steeper than this (its normal's upward part below it) is a wall; a ramp's slope is far flatter.
constexpr float kWallNormalUp = 0.6f;
// How far a lane change runs along the road at racing speed; a pickup closer than that in the other lane is out
// of reach.
constexpr float kLaneChangeLength = 12;
constexpr float kBonusReach = 15;
// A car beside this one: from this far behind its origin to this far ahead.
constexpr float kAlongsideBehind = 5;
constexpr float kAlongsideAhead = 2.5f;

const engine::CachedLayerMask kRoadAndGround{"Road", "Ground"};
// What a driver looking down its lane sees: walls and ramps, crates, bombs and pickups.
const engine::CachedLayerMask kLaneSight{"Road", "Trigger", "Pickup"};

bool HitsOwnCar(const engine::Collider* col, const engine::GameObject* own) {
    return col && col->gameObject() && col->gameObject()->IsChildOf(own);
}

}  // namespace

void AISmart::Step(int& switchFinger, int& boostFinger) {
    if (!car || !car->isRunning) return;
    engine::Random& random = engine::Random::Global();
    const int maxBoost = car->GetMaxBoost();
    const float stock = car->boostCurrentStock;
    const bool onGround = car->hasWheelsOnGround;

    if (difficulty == Difficulty::Easy) {
        if (controller && controller->playerPosition >= 2) Toggle(boostFinger);
    } else {
        // A burst waits for the road under the wheels, facing forward and free: fired in the air, backwards or
        // stuck it throws the car about instead of taking it ahead.
        const bool boostTakesAhead = onGround && !car->IsBackward() && !car->isBlocked;
        if (boostTakesAhead && ((stock >= static_cast<float>(maxBoost - 1) && !use3Boost) ||
                                (stock == static_cast<float>(maxBoost) && use3Boost)))
            boostToTap = 4;
        if (boostToTap >= 1) {
            Toggle(boostFinger);
            --boostToTap;
            use3Boost = random.Value() >= 0.5f;
        } else {
            boostFinger = 0;
        }
    }

    if (releaseNextFrame) {
        switchFinger = -1;
        releaseNextFrame = false;
    } else if (onGround) {
        if (car->IsBackward()) TapOnce(switchFinger);
        const int target = car->GetTargetLane();
        const int other = 1 - target;
        float ownDistance = kLookAhead;
        float otherDistance = kLookAhead;
        const Car* ahead = ClosestCarAhead(target, ownDistance);
        const Car* otherAhead = ClosestCarAhead(other, otherDistance);
        const bool stockAllows =
            difficulty == Difficulty::Easy || stock <= static_cast<float>(maxBoost) - 0.33f;
        // Level where the car is and where the change will end: a lane change onto the side of a ramp throws
        // the car off the road.
        const bool level = std::fabs(CompareLevelsAtOffset(0)) < 0.1f &&
                           std::fabs(CompareLevelsAtOffset(kLaneChangeLength, true)) < 0.1f;
        // The other lane must be free beside the car and of obstacles as far as the driver looks.
        const LaneView ownLane = ReadLane(target, obstacleLookAhead);
        const LaneView otherLane = ReadLane(other, obstacleLookAhead);
        const bool otherClear = !CarAlongside(other) && level;
        if (ahead && !otherAhead && ownDistance < otherDistance && stockAllows && otherClear &&
            otherLane.obstacle >= obstacleLookAhead) {
            TapOnce(switchFinger);
        } else if (ownLane.obstacle < obstacleLookAhead && otherLane.obstacle > ownLane.obstacle && otherClear) {
            // Round an obstacle into the lane whose next obstacle is farther away.
            TapOnce(switchFinger);
        } else if (ownLane.obstacle >= obstacleLookAhead && ownLane.bonus >= obstacleLookAhead &&
                   otherLane.bonus >= kBonusReach && otherLane.bonus < obstacleLookAhead && otherClear) {
            // Across for a nitro or a boost pad when there is time to reach it.
            TapOnce(switchFinger);
        }
    }

    if (!onGround) {
        if (oldWheelOnGround) {
            shoudlRotate = random.Value() < (difficulty == Difficulty::Hard ? 0.3f : 0.05f);
            if (shoudlRotate && !FlightLongEnoughToSpin(*car)) shoudlRotate = false;
            spin_.Begin();
        }
        if (shoudlRotate && spin_.ComeRound(*car, engine::Time::deltaTime())) shoudlRotate = false;
        if (shoudlRotate) {
            // Held for the whole flight; the landing frame releases it, which ends the trick.
            switchFinger = 1;
            releaseNextFrame = true;
        } else {
            switchFinger = -1;
        }
    }

    if (difficulty == Difficulty::Hard && car->isBlocked) {
        switchFinger = 1;
        releaseNextFrame = true;
    }
    oldWheelOnGround = onGround;
}

Car* AISmart::ClosestCarAhead(int lane, float& distance) const {
    // Written before the early return, so the caller gets 10 even without a car or a manager.
    distance = kLookAhead;
    GameplayManager* gm = GameplayManager::Instance;
    if (!car || !gm) return nullptr;
    const float ownZ = car->transform().position().z;
    Car* closest = nullptr;
    for (const auto& p : gm->GetPlayers()) {
        const CarController* c = p.get();
        Car* other = c ? c->m_playerCar.get() : nullptr;
        if (!other || other == car.get() || other->currentLane != lane) continue;
        const float dz = other->transform().position().z - ownZ;
        if (dz > 0 && dz < distance) {
            distance = dz;
            closest = other;
        }
    }
    return closest;
}

bool AISmart::CarAlongside(int lane) const {
    GameplayManager* gm = GameplayManager::Instance;
    if (!car || !gm) return false;
    const float ownZ = car->transform().position().z;
    for (const auto& p : gm->GetPlayers()) {
        const CarController* c = p.get();
        const Car* other = c ? c->m_playerCar.get() : nullptr;
        if (!other || other == car.get() || !other->alive || other->currentLane != lane) continue;
        const float dz = other->transform().position().z - ownZ;
        if (dz > -kAlongsideBehind && dz < kAlongsideAhead) return true;
    }
    return false;
}

void AISmart::TapOnce(int& switchFinger) {
    if (Pressed(switchFinger)) return;
    switchFinger = 0;
    releaseNextFrame = true;
}

float AISmart::CompareLevelsAtOffset(float offsetOnZ, bool roadOnly) const {
    GameplayManager* gm = GameplayManager::Instance;
    if (!car || !gm || gm->lanesXPos.size() < 2) return std::numeric_limits<float>::lowest();
    const engine::Vector3 pos = car->transform().position();
    const int target = car->GetTargetLane() == 1 ? 1 : 0;
    const engine::GameObject* own = car->gameObject();

    // The ray over the car's own lane starts above its roof: the car's own colliders are not ground.
    const engine::LayerMask mask =
        roadOnly ? kRoadAndGround.Get() : engine::LayerMask::Everything();
    auto groundDistance = [&](float x, float& out) {
        std::array<engine::RaycastHit, 16> hits;
        const int n =
            engine::Physics::RaycastAll({x, pos.y + kRayHeight, pos.z + offsetOnZ}, {0, -1, 0}, hits, INFINITY, mask);
        for (int i = 0; i < n; ++i) {
            const engine::Collider* col = hits[static_cast<size_t>(i)].collider;
            if (HitsOwnCar(col, own)) continue;
            if (roadOnly && col && Car::IsPartOfACar(*col->gameObject())) continue;
            out = hits[static_cast<size_t>(i)].distance;
            return true;
        }
        return false;
    };
    float first = 0;
    float second = 0;
    if (!groundDistance(gm->GetLaneXPos(target), first)) return std::numeric_limits<float>::lowest();
    if (!groundDistance(gm->GetLaneXPos(1 - target), second)) return std::numeric_limits<float>::max();
    return first - second;
}

const TriggerController* AISmart::TriggerOf(const engine::Collider& collider) const {
    const uint64_t stamp = engine::GameObject::structureChanges() + 1;
    if (stamp != seenTriggersStamp_) {
        seenTriggers_.clear();
        seenTriggersStamp_ = stamp;
    }
    SeenTrigger& seen = seenTriggers_[&collider];
    if (seen.collider.get() != &collider || !seen.trigger.Current()) {
        seen.collider = &collider;
        seen.trigger.Set(collider.gameObject()->GetComponentInParent<TriggerController>());
    }
    return seen.trigger.get();
}

AISmart::LaneView AISmart::ReadLane(int lane, float range) const {
    LaneView view{range, range};
    GameplayManager* gm = GameplayManager::Instance;
    if (!car || !gm || gm->lanesXPos.size() < 2 || range <= 0) return view;
    const engine::Vector3 pos = car->transform().position();
    const engine::GameObject* own = car->gameObject();
    const engine::LayerMask mask = kLaneSight.Get();
    using Kind = TriggerController::TriggerType;
    for (float dx : kObstacleRayOffsets) {
        const engine::Vector3 origin{gm->GetLaneXPos(lane == 1 ? 1 : 0) + dx, pos.y + kObstacleRayHeight, pos.z};
        std::array<engine::RaycastHit, 16> hits;
        const int n = engine::Physics::RaycastAll(origin, {0, 0, 1}, hits, view.obstacle, mask,
                                                  engine::QueryTriggerInteraction::Collide);
        for (int i = 0; i < n; ++i) {
            const engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
            if (!hit.collider || HitsOwnCar(hit.collider, own)) continue;
            const engine::GameObject* go = hit.collider->gameObject();
            if (Car::IsPartOfACar(*go)) continue;
            bool obstacle = false;
            if (hit.collider->isTrigger()) {
                const TriggerController* trigger = TriggerOf(*hit.collider);
                if (!trigger || trigger->done) continue;
                const Kind kind = trigger->triggerType;
                obstacle = kind == Kind::Block || kind == Kind::Bomb || kind == Kind::ForgeryNitro;
                // Only a pickup the car drives through counts, not one it would brush with a side.
                if ((kind == Kind::Nitro || kind == Kind::Boost) && dx == 0)
                    view.bonus = std::min(view.bonus, hit.distance);
            } else {
                obstacle = hit.normal.y < kWallNormalUp;
            }
            if (!obstacle) continue;
            view.obstacle = std::min(view.obstacle, hit.distance);
            break;
        }
    }
    // A bonus behind an obstacle is out of reach.
    if (view.bonus >= view.obstacle) view.bonus = range;
    return view;
}

}  // namespace cargame
