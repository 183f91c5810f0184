#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "foundation/settings/GameSettings.h"

namespace cargame {

// The desktop controls of a race, on top of the HUD's two buttons: a lane/trick key and a boost key, each with
// game-pad buttons. Read once per frame from engine::Input, so keys injected by tests and scripts count too.
//
// Space and the pad's A button are the lane/trick button itself. The arrow keys (and the pad's d-pad) name a
// side: pressed toward the other lane, or while the car flies, they act as the button; pressed toward the
// lane the car already drives in, they do nothing until released and pressed again.
//
// The player may give each action a keyboard key of their own (the settings); it then stands for the action's
// default keys. The arrows that name a side and the pad's buttons stay as they are.
class RaceKeys {
public:
    // What the car is doing this frame, as far as the keys care.
    struct CarView {
        bool onGround = true;
        bool inLeftLane = true;  // the car drives in (or is heading for) the lane on the left of the screen
    };

    // The player's keys; KeyCode::None keeps the action's default keys.
    struct Bindings {
        engine::KeyCode switchKey = engine::KeyCode::None;
        engine::KeyCode boostKey = engine::KeyCode::None;
        bool operator==(const Bindings&) const = default;
    };

    static constexpr engine::KeyCode kDefaultSwitchKeys[] = {engine::KeyCode::Space};
    static constexpr engine::KeyCode kSwitchPadButtons[] = {engine::KeyCode::GamepadA};
    static constexpr engine::KeyCode kLeftKeys[] = {engine::KeyCode::LeftArrow, engine::KeyCode::DPadLeft};
    static constexpr engine::KeyCode kRightKeys[] = {engine::KeyCode::RightArrow, engine::KeyCode::DPadRight};
    static constexpr engine::KeyCode kDefaultBoostKeys[] = {engine::KeyCode::UpArrow, engine::KeyCode::W,
                                                            engine::KeyCode::LeftShift, engine::KeyCode::RightShift};
    static constexpr engine::KeyCode kBoostPadButtons[] = {engine::KeyCode::GamepadX,
                                                           engine::KeyCode::GamepadRightShoulder};
    // Keys that close the control guide once it may be closed.
    static constexpr engine::KeyCode kConfirmKeys[] = {engine::KeyCode::Space, engine::KeyCode::Return,
                                                       engine::KeyCode::KeypadEnter, engine::KeyCode::GamepadA};

    // Reads this frame's keys. `boostAllowed` is whether a new boost press may start now (a stock of at
    // least one level); a boost key already counted stays counted until it is released.
    void Poll(const CarView& car, bool boostAllowed);
    // Forgets every key until it has been released (a key that closed the guide must not also steer).
    void Reset();
    void SetBindings(const Bindings& bindings) { bindings_ = bindings; }
    const Bindings& bindings() const { return bindings_; }

    bool switchHeld() const { return switchHeld_; }
    bool boostHeld() const { return boostHeld_; }
    static bool ConfirmDown();

    // ---- the player's keys
    // The player's keys as the settings keep them (the defaults without settings).
    static Bindings SavedBindings();
    // The keyboard keys that do `action` with these bindings.
    static std::vector<engine::KeyCode> KeyboardKeys(RaceAction action, const Bindings& bindings);
    // Whether a player may give `key` to an action: a keyboard key, but not Esc (it pauses) nor the arrows that
    // name a side.
    static bool CanBind(engine::KeyCode key);
    // `key` for `action`. A key given to the other action changes hands: that action takes this one's key; a
    // default key of the other action is simply no longer its. No key ever does both.
    static Bindings Bind(Bindings bindings, RaceAction action, engine::KeyCode key);

    // How a key is written on screen ("Space", "W", "↑", "Left Shift").
    static std::string KeyName(engine::KeyCode key);
    // The keys of an action for the control guide and the settings: "[Space]  [←] [→]", "[↑]  [W]  [Shift]".
    static std::string KeysLabel(RaceAction action, const Bindings& bindings);

private:
    static bool AnyHeld(std::span<const engine::KeyCode> keys);
    static bool AnyDown(std::span<const engine::KeyCode> keys);

    Bindings bindings_;
    bool switchHeld_ = false;
    bool boostHeld_ = false;
    bool sideHeld_ = false;      // an arrow key counted as the button
    bool waitRelease_ = false;   // Reset: nothing counts until every race key is up
};

}  // namespace cargame
