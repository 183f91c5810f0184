/*
 * Turns each frame's key state into two held flags, one for the lane/trick button and one for
 * boost, and decides which keyboard keys stand for each. Poll takes its key lists from
 * KeyboardKeys and the current bindings, then updates the flags from their own last values, so it
 * has to run once per frame. Reset clears the flags and makes Poll ignore input until a frame with
 * no race key held. SavedBindings and Bind both apply CanBind, and KeysLabel asks the same
 * KeyboardKeys as Poll, so the label names the keys that work.
 */
#include "frontend/game/RaceKeys.h"

#include <algorithm>
#include <utility>

#include "foundation/boot/MyGame.h"

namespace cargame {

using engine::Input;
using engine::KeyCode;

namespace {

std::span<const KeyCode> DefaultKeys(RaceAction action) {
    if (action == RaceAction::Switch) return RaceKeys::kDefaultSwitchKeys;
    return RaceKeys::kDefaultBoostKeys;
}

// Returns a reference so that a caller can write the key; the const overload below returns a copy.
KeyCode& BoundKey(RaceKeys::Bindings& bindings, RaceAction action) {
    return action == RaceAction::Switch ? bindings.switchKey : bindings.boostKey;
}

KeyCode BoundKey(const RaceKeys::Bindings& bindings, RaceAction action) {
    return action == RaceAction::Switch ? bindings.switchKey : bindings.boostKey;
}

RaceAction Other(RaceAction action) {
    return action == RaceAction::Switch ? RaceAction::Boost : RaceAction::Switch;
}

bool Has(std::span<const KeyCode> keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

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
    // The flags drop at once, without waiting for the next Poll.
    switchHeld_ = boostHeld_ = sideHeld_ = false;
    waitRelease_ = true;
}

void RaceKeys::Poll(const CarView& car, bool boostAllowed) {
    // The lists are built anew on each call, so a change through SetBindings counts from the next
    // Poll.
    const std::vector<KeyCode> switchKeys = KeyboardKeys(RaceAction::Switch, bindings_);
    const std::vector<KeyCode> boostKeys = KeyboardKeys(RaceAction::Boost, bindings_);
    const bool left = AnyHeld(kLeftKeys);
    const bool right = AnyHeld(kRightKeys);
    const bool button = AnyHeld(switchKeys) || AnyHeld(kSwitchPadButtons);
    const bool boost = AnyHeld(boostKeys) || AnyHeld(kBoostPadButtons);
    // While waiting, the return leaves all three flags as Reset set them, false. Pad buttons and
    // side keys hold up the release as much as keyboard keys do.
    if (waitRelease_) {
        if (left || right || button || boost) return;
        waitRelease_ = false;
    }

    // An arrow counts from the frame it goes down, when it points where the car can go (or the car flies,
    // where any direction is a trick), and stays counted while any arrow is held.
    if (!left && !right) {
        // Only a frame with both sides up ends the press; rolling from one arrow to the other
        // keeps it counted.
        sideHeld_ = false;
    } else if (!sideHeld_) {
        // The frame of the press is needed, not just a held key. Left held in the left lane stays
        // uncounted even if the car then takes off, until it is pressed again.
        const bool leftDown = AnyDown(kLeftKeys);
        const bool rightDown = AnyDown(kRightKeys);
        if (!car.onGround) {
            sideHeld_ = leftDown || rightDown;
        } else {
            // In the left lane a press of Right counts and a press of Left does not; in the right
            // lane it is the reverse.
            sideHeld_ = (leftDown && !car.inLeftLane) || (rightDown && car.inLeftLane);
        }
    }
    switchHeld_ = button || sideHeld_;
    // The boostHeld_ on the right is last frame's value. A held key with boostAllowed false gives
    // false; once it turns true the boost starts, and it goes on when boostAllowed drops again,
    // until the key is up.
    boostHeld_ = boost && (boostHeld_ || boostAllowed);
}

// ---- the player's keys ---------------------------------------------------------------------------------------

RaceKeys::Bindings RaceKeys::SavedBindings() {
    const GameSettings* settings = MyGame::settings;
    if (!settings) return {};
    Bindings saved{settings->key(RaceAction::Switch), settings->key(RaceAction::Boost)};
    // A hand-edited store must not give a key to both actions, nor one that is not the player's to give.
    for (const RaceAction action : {RaceAction::Switch, RaceAction::Boost}) {
        // None fails CanBind too and is simply written back as None.
        if (!CanBind(BoundKey(saved, action))) BoundKey(saved, action) = KeyCode::None;
    }
    // With one key on both actions, both fall back to their defaults.
    if (saved.switchKey != KeyCode::None && saved.switchKey == saved.boostKey) saved = {};
    return saved;
}

std::vector<KeyCode> RaceKeys::KeyboardKeys(RaceAction action, const Bindings& bindings) {
    const KeyCode bound = BoundKey(bindings, action);
    if (bound != KeyCode::None) return {bound};
    std::vector<KeyCode> keys;
    // A default key the player gave to the other action belongs to that one now.
    const KeyCode otherBound = BoundKey(bindings, Other(action));
    // W given to Switch leaves Boost with Up and the two shifts. Space given to Boost leaves
    // Switch an empty list, so only the arrows and the pad still work it.
    for (KeyCode k : DefaultKeys(action))
        if (k != otherBound) keys.push_back(k);
    return keys;
}

bool RaceKeys::CanBind(KeyCode key) {
    // Relies on the enum's order: keyboard keys lie after None and before GamepadA.
    if (key <= KeyCode::None || key >= KeyCode::GamepadA) return false;
    return key != KeyCode::Escape && !Has(kLeftKeys, key) && !Has(kRightKeys, key);
}

RaceKeys::Bindings RaceKeys::Bind(Bindings bindings, RaceAction action, KeyCode key) {
    if (!CanBind(key)) return bindings;
    // The other action's own key changes hands: the two trade. One of its default keys needs nothing, as the
    // defaults leave out the key the other action was given.
    const RaceAction other = Other(action);
    // This must come before the new key is written, or the old one to trade is lost. With E on
    // Switch and R on Boost, giving R to Switch puts E on Boost. If Switch had None, Boost gets
    // None and so returns to its defaults, less R.
    if (BoundKey(std::as_const(bindings), other) == key)
        BoundKey(bindings, other) = BoundKey(std::as_const(bindings), action);
    BoundKey(bindings, action) = key;
    return bindings;
}

std::string RaceKeys::KeyName(KeyCode key) {
    const int k = static_cast<int>(key);
    // Needs A to Z to be consecutive in the enum: C is A plus 2, which gives the letter C.
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    switch (key) {
        case KeyCode::Space:
            return "Space";
        case KeyCode::Return:
            return "Enter";
        case KeyCode::KeypadEnter:
            return "Keypad Enter";
        case KeyCode::UpArrow:
            return "\u2191";
        case KeyCode::DownArrow:
            return "\u2193";
        case KeyCode::LeftArrow:
            return "\u2190";
        case KeyCode::RightArrow:
            return "\u2192";
        case KeyCode::LeftShift:
            return "Left Shift";
        case KeyCode::RightShift:
            return "Right Shift";
        case KeyCode::LeftControl:
            return "Left Ctrl";
        case KeyCode::RightControl:
            return "Right Ctrl";
        case KeyCode::LeftAlt:
            return "Left Alt";
        case KeyCode::RightAlt:
            return "Right Alt";
        default:
            return std::string(engine::EnumToName(key));
    }
}

std::string RaceKeys::KeysLabel(RaceAction action, const Bindings& bindings) {
    std::string label;
    std::string lastName;
    for (KeyCode k : KeyboardKeys(action, bindings)) {
        // The default boost keys hold both shift keys: one "Shift" says it.
        const bool shift = k == KeyCode::LeftShift || k == KeyCode::RightShift;
        const std::string name =
            shift && BoundKey(bindings, action) == KeyCode::None ? std::string("Shift") : KeyName(k);
        // Looks back one name only, which is enough because the two shift keys are neighbours in
        // kDefaultBoostKeys.
        if (name == lastName) continue;
        label += (label.empty() ? "[" : "  [") + name + "]";
        lastName = name;
    }
    // The arrows always work the switch action, so they are added whatever its binding. When Space
    // belongs to Boost the label is empty here and starts with the arrows, without leading spaces.
    if (action == RaceAction::Switch)
        label +=
            (label.empty() ? "[" : "  [") + KeyName(KeyCode::LeftArrow) + "] [" + KeyName(KeyCode::RightArrow) + "]";
    return label;
}

}  // namespace cargame
