#pragma once

#include "race/ai/AIBase.h"

namespace cargame {

// The rubber-band rival: a featherweight that never boosts or changes lane, and whose top speed and
// acceleration are rescaled every frame by its place and by whether it is ahead of the player.
class AITakedown : public AIBase {
public:
    // Remembers the car's tuning and makes it light.
    AITakedown(CarController* controller_, Car* car_);

    void Step(int& switchFinger, int& boostFinger) override;

    float switchIn = 1.0f;
    float initMaxSpeed = 0;
    float initAcceleration = 0;
};

}  // namespace cargame
