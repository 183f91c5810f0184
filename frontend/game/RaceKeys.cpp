#include "frontend/game/RaceKeys.h"

namespace cargame {

using engine::Input;
using engine::KeyCode;

bool RaceKeys::AnyHeld(std::span<const KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}

bool RaceKeys::AnyDown(std::span<const KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}

bool RaceKeys::ConfirmDown() { return AnyDown(kConfirmKeys); }

void RaceKeys::Reset() {
    switchHeld_ = boostHeld_ = sideHeld_ = false;
    waitRelease_ = true;
}

void RaceKeys::Poll(const CarView& car, bool boostAllowed) {
    const bool left = AnyHeld(kLeftKeys);
    const bool right = AnyHeld(kRightKeys);
    const bool button = AnyHeld(kSwitchKeys);
    const bool boost = AnyHeld(kBoostKeys);
    if (waitRelease_) {
        if (left || right || button || boost) return;
        waitRelease_ = false;
    }

    // An arrow counts from the frame it goes down, when it points where the car can go (or the car flies,
    // where any direction is a trick), and stays counted while any arrow is held.
    if (!left && !right) {
        sideHeld_ = false;
    } else if (!sideHeld_) {
        const bool leftDown = AnyDown(kLeftKeys);
        const bool rightDown = AnyDown(kRightKeys);
        if (!car.onGround) {
            sideHeld_ = leftDown || rightDown;
        } else {
            sideHeld_ = (leftDown && !car.inLeftLane) || (rightDown && car.inLeftLane);
        }
    }
    switchHeld_ = button || sideHeld_;
    boostHeld_ = boost && (boostHeld_ || boostAllowed);
}

std::string RaceKeys::SwitchKeysLabel() { return "[Space]  [\u2190] [\u2192]"; }

std::string RaceKeys::BoostKeysLabel() { return "[\u2191]  [W]  [Shift]"; }

}  // namespace cargame
