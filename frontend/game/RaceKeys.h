#pragma once

#include <span>
#include <string>

#include "engine/input/Input.h"

namespace cargame {

// The desktop controls of a race, on top of the HUD's two buttons: a lane/trick key and a boost key, each with
// game-pad buttons. Read once per frame from engine::Input, so keys injected by tests and scripts count too.
//
// Space and the pad's A button are the lane/trick button itself. The arrow keys (and the pad's d-pad) name a
// side: pressed toward the other lane, or while the car flies, they act as the button; pressed toward the
// lane the car already drives in, they do nothing until released and pressed again.
class RaceKeys {
public:
    // What the car is doing this frame, as far as the keys care.
    struct CarView {
        bool onGround = true;
        bool inLeftLane = true;  // the car drives in (or is heading for) the lane on the left of the screen
    };

    static constexpr engine::KeyCode kSwitchKeys[] = {engine::KeyCode::Space, engine::KeyCode::GamepadA};
    static constexpr engine::KeyCode kLeftKeys[] = {engine::KeyCode::LeftArrow, engine::KeyCode::DPadLeft};
    static constexpr engine::KeyCode kRightKeys[] = {engine::KeyCode::RightArrow, engine::KeyCode::DPadRight};
    static constexpr engine::KeyCode kBoostKeys[] = {
        engine::KeyCode::UpArrow,   engine::KeyCode::W,        engine::KeyCode::LeftShift,
        engine::KeyCode::RightShift, engine::KeyCode::GamepadX, engine::KeyCode::GamepadRightShoulder};
    // Keys that close the control guide once it may be closed.
    static constexpr engine::KeyCode kConfirmKeys[] = {engine::KeyCode::Space, engine::KeyCode::Return,
                                                       engine::KeyCode::KeypadEnter, engine::KeyCode::GamepadA};

    // Reads this frame's keys. `boostAllowed` is whether a new boost press may start now (a stock of at
    // least one level); a boost key already counted stays counted until it is released.
    void Poll(const CarView& car, bool boostAllowed);
    // Forgets every key until it has been released (a key that closed the guide must not also steer).
    void Reset();

    bool switchHeld() const { return switchHeld_; }
    bool boostHeld() const { return boostHeld_; }
    static bool ConfirmDown();

    // Key names for the control guide.
    static std::string SwitchKeysLabel();
    static std::string BoostKeysLabel();

private:
    static bool AnyHeld(std::span<const engine::KeyCode> keys);
    static bool AnyDown(std::span<const engine::KeyCode> keys);

    bool switchHeld_ = false;
    bool boostHeld_ = false;
    bool sideHeld_ = false;      // an arrow key counted as the button
    bool waitRelease_ = false;   // Reset: nothing counts until every race key is up
};

}  // namespace cargame
