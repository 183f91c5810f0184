/*
 * Steers blindly on a timer that starts expired, so the first step already flips the switch.
 */
#include "race/ai/AIRandom.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace cargame {

void AIRandom::Step(int& switchFinger, int& boostFinger) {
    boostFinger = 0;
    switchIn -= engine::Time::deltaTime();
    if (switchIn <= 0) {
        Toggle(switchFinger);
        switchIn = engine::Random::Global().Range(2.0f, 10.0f);
    }
}

}  // namespace cargame
