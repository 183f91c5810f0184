#include "race/ai/AIDefault.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace cargame {

void AIDefault::Step(int& switchFinger, int& boostFinger) {
    if (!car || !car->isRunning) return;
    engine::Random& random = engine::Random::Global();

    const bool onGround = car->hasWheelsOnGround;
    // A boost fired in the air or backwards throws the car about instead of taking it ahead: it waits.
    const bool boostTakesAhead = onGround && !car->IsBackward();
    if (car->boostCurrentStock >= static_cast<float>(useLevelBoost) && boostTakesAhead) {
        boostFinger = 0;
        useLevelBoost = random.Range(1, car->GetMaxBoost() + 1);
    } else {
        boostFinger = -1;
    }

    if (onGround) {
        if (!hadWheelsOnGround) shouldTrickNext = random.Range(0.0f, 100.0f) < 50;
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
        // The trick decided at the landing waits for a flight long enough to come round in.
        if (hadWheelsOnGround) {
            if (shouldTrickNext && !FlightLongEnoughToSpin(*car)) shouldTrickNext = false;
            spin_.Begin();
        }
        if (shouldTrickNext && spin_.ComeRound(*car, engine::Time::deltaTime())) shouldTrickNext = false;
        switchFinger = shouldTrickNext ? 0 : -1;
    }
    hadWheelsOnGround = onGround;
}

}  // namespace cargame
