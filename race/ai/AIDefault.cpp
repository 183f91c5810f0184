/*
 * Drives by chance, with random boost levels, lane timers and tricks. Ground contact decides
 * whether the timer or the trick choice controls the switch input.
 */
#include "race/ai/AIDefault.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace cargame {

void AIDefault::Step(int& switchFinger, int& boostFinger) {
    if (!car || !car->isRunning) return;
    engine::Random& random = engine::Random::Global();

    // The level starts at 0, so the first running frame already presses boost and draws the next
    // level.
    if (car->boostCurrentStock >= static_cast<float>(useLevelBoost)) {
        boostFinger = 0;
        useLevelBoost = random.Range(1, car->GetMaxBoost() + 1);
    } else {
        boostFinger = -1;
    }

    const bool onGround = car->hasWheelsOnGround;
    if (onGround) {
        if (!hadWheelsOnGround) shouldTrickNext = random.Range(0.0f, 100.0f) < 50;
        // The timer runs only on the ground; a flight pauses it.
        switchIn -= engine::Time::deltaTime();
        if (switchIn <= 0) {
            // Released now, pressed again on the next frame (the timer is still expired): one lane change.
            if (Pressed(switchFinger)) {
                switchFinger = -1;
            } else {
                switchFinger = 0;
                switchIn = random.Range(0.0f, 8.0f);
            }
        }
    } else {
        switchFinger = shouldTrickNext ? 0 : -1;
    }
    hadWheelsOnGround = onGround;
}

}  // namespace cargame
