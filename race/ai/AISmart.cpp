#include "race/ai/AISmart.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

namespace {

constexpr float kLookAhead = 10;
constexpr float kRayHeight = 10;

}  // namespace

void AISmart::Step(int& switchFinger, int& boostFinger) {
    if (!car || !car->isRunning) return;
    engine::Random& random = engine::Random::Global();
    const int maxBoost = car->GetMaxBoost();
    const float stock = car->boostCurrentStock;

    if (difficulty == Difficulty::Easy) {
        if (controller && controller->playerPosition >= 2) Toggle(boostFinger);
    } else {
        if ((stock >= static_cast<float>(maxBoost - 1) && !use3Boost) ||
            (stock == static_cast<float>(maxBoost) && use3Boost))
            boostToTap = 4;
        if (boostToTap >= 1) {
            Toggle(boostFinger);
            --boostToTap;
            use3Boost = random.Value() >= 0.5f;
        } else {
            boostFinger = 0;
        }
    }

    const bool onGround = car->hasWheelsOnGround;
    if (releaseNextFrame) {
        switchFinger = -1;
        releaseNextFrame = false;
    } else if (onGround) {
        if (car->IsBackward()) TapOnce(switchFinger);
        const int target = car->GetTargetLane();
        float ownDistance = kLookAhead;
        float otherDistance = kLookAhead;
        const Car* ahead = ClosestCarAhead(target, ownDistance);
        const Car* otherAhead = ClosestCarAhead(1 - target, otherDistance);
        const bool stockAllows =
            difficulty == Difficulty::Easy || stock <= static_cast<float>(maxBoost) - 0.33f;
        if (ahead && !otherAhead && ownDistance < otherDistance && stockAllows &&
            std::fabs(CompareLevelsAtOffset(0)) < 0.1f)
            TapOnce(switchFinger);
    }

    if (!onGround) {
        if (oldWheelOnGround) shoudlRotate = random.Value() < (difficulty == Difficulty::Hard ? 0.3f : 0.05f);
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

void AISmart::TapOnce(int& switchFinger) {
    if (Pressed(switchFinger)) return;
    switchFinger = 0;
    releaseNextFrame = true;
}

float AISmart::CompareLevelsAtOffset(float offsetOnZ) const {
    GameplayManager* gm = GameplayManager::Instance;
    if (!car || !gm || gm->lanesXPos.size() < 2) return std::numeric_limits<float>::lowest();
    const engine::Vector3 pos = car->transform().position();
    const int target = car->GetTargetLane() == 1 ? 1 : 0;
    const engine::GameObject* own = car->gameObject();

    // The ray over the car's own lane starts above its roof: the car's own colliders are not ground.
    auto groundDistance = [&](float x, float& out) {
        std::array<engine::RaycastHit, 16> hits{};
        const int n = engine::Physics::RaycastAll({x, pos.y + kRayHeight, pos.z + offsetOnZ}, {0, -1, 0}, hits);
        for (int i = 0; i < n; ++i) {
            const engine::Collider* col = hits[static_cast<size_t>(i)].collider;
            if (col && col->gameObject() && col->gameObject()->IsChildOf(own)) continue;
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

}  // namespace cargame
