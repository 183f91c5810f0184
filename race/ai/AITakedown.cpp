#include "race/ai/AITakedown.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

AITakedown::AITakedown(CarController* controller_, Car* car_) : AIBase(controller_, car_) {
    if (!car) return;
    initMaxSpeed = car->carConvertedData.MaxSpeed;
    initAcceleration = car->carConvertedData.Acceleration;
    car->carConvertedData.Weight = 0.1f;
}

void AITakedown::Step(int& switchFinger, int& /*boostFinger*/) {
    if (!car || !car->isRunning) return;
    car->aspirationBuildUpTime = 0;

    // Before the first ranking the place is still -1; it counts as first rather than dividing by zero.
    const int place = std::max(controller ? controller->playerPosition : 0, 0);
    const float rank = static_cast<float>(place + 1);
    const float progress = car->GetProgressPercentage();
    float speedFactor;
    float accFactor;
    if (progress <= 0.2f) {
        speedFactor = 0.65f / rank + 1.15f;
        accFactor = 0.65f / rank + 1.05f;
    } else {
        const GameplayManager* gm = GameplayManager::Instance;
        const CarController* local = gm ? gm->GetLocalPlayer() : nullptr;
        const Car* localCar = local ? local->m_playerCar.get() : nullptr;
        // Without a player's car there is no one to be ahead of.
        const bool aheadOfPlayer = localCar && localCar->GetProgressPercentage() < progress;
        speedFactor = accFactor = aheadOfPlayer ? 0.15f / rank + 0.65f : 1.35f;
    }
    car->carConvertedData.MaxSpeed = initMaxSpeed * speedFactor;
    car->carConvertedData.Acceleration = initAcceleration * accFactor;

    car->boostCurrentStock = 0;
    switchFinger = -1;
    switchIn -= engine::Time::deltaTime();
}

}  // namespace cargame
