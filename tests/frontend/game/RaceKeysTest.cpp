/*
 * Checks how held keys turn into race input and how a player's own key bindings are kept. A
 * polling test injects a key, runs a world frame so that the input takes it in, calls Poll with
 * the car's position and whether there is boost stock, and then reads switchHeld and boostHeld.
 * What Poll answers depends on earlier polls as well as on the keys that are down, so the order of
 * presses, frames and polls is part of each case. The binding and label tests call static
 * functions and need neither a frame nor a poll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/game/RaceKeys.h"

namespace cargame::testing {
namespace {

using engine::Input;
using engine::KeyCode;

class RaceKeysTest : public ::testing::Test {
protected:
    // Injected keys are seen from the next frame on.
    void Press(KeyCode key, bool down) {
        Input::InjectKey(key, down);
        world.Frame(1.0 / 60.0);
    }
    engine::World world;
    // One object serves all the cases of a loop and remembers held keys between polls, so a loop
    // must release its key and poll again before the next case.
    RaceKeys keys;
};

TEST_F(RaceKeysTest, AnArrowActsOnlyTowardTheOtherLaneOrInTheAir) {
    struct Case {
        KeyCode key;
        bool onGround, inLeftLane, counts;
    };
    // On the ground only the arrow toward the other lane counts: in the left lane Left is refused
    // and Right accepted. In the air either side counts, even the side the car is already on. The
    // pad's left and right follow the same rule.
    const Case cases[] = {
        {KeyCode::LeftArrow, true, true, false},   {KeyCode::RightArrow, true, true, true},
        {KeyCode::LeftArrow, true, false, true},   {KeyCode::RightArrow, true, false, false},
        {KeyCode::DPadRight, true, true, true},    {KeyCode::DPadLeft, true, true, false},
        {KeyCode::LeftArrow, false, true, true},   {KeyCode::RightArrow, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.key)) + (c.onGround ? " ground" : " air") +
                     (c.inLeftLane ? " left" : " right"));
        const RaceKeys::CarView view{c.onGround, c.inLeftLane};
        Press(c.key, true);
        keys.Poll(view, false);
        EXPECT_EQ(keys.switchHeld(), c.counts);
        // Held on, it keeps its first verdict even when the car has reached the other lane.
        world.Frame(1.0 / 60.0);
        // The lane is flipped while the key stays down. In the first row Left was refused in the
        // left lane; it would now point at the other lane, yet it must stay refused until it is
        // pressed anew.
        keys.Poll({c.onGround, !c.inLeftLane}, false);
        EXPECT_EQ(keys.switchHeld(), c.counts);
        Press(c.key, false);
        keys.Poll(view, false);
        EXPECT_FALSE(keys.switchHeld());
    }
}

TEST_F(RaceKeysTest, ABoostKeyStartsOnlyWithStockAndStaysHeldUntilReleased) {
    Press(KeyCode::W, true);
    keys.Poll({}, false);
    EXPECT_FALSE(keys.boostHeld());
    // The key has been down since before the stock came, and no new press is needed: unlike an
    // arrow, a boost key refused once is tried again.
    keys.Poll({}, true);
    EXPECT_TRUE(keys.boostHeld());
    keys.Poll({}, false);  // the level is being spent: the key stays down
    EXPECT_TRUE(keys.boostHeld());
    Press(KeyCode::W, false);
    // Stock is passed as present here, so only the release can end the boost.
    keys.Poll({}, true);
    EXPECT_FALSE(keys.boostHeld());
}

TEST_F(RaceKeysTest, AfterAResetNothingCountsUntilEveryKeyIsUp) {
    Press(KeyCode::Space, true);
    keys.Reset();
    keys.Poll({}, true);
    EXPECT_FALSE(keys.switchHeld());
    Press(KeyCode::Space, false);
    // This poll sees the key up, which ends the wait begun by Reset; the next press then counts as
    // usual.
    keys.Poll({}, true);
    Press(KeyCode::Space, true);
    keys.Poll({}, true);
    EXPECT_TRUE(keys.switchHeld());
}

TEST_F(RaceKeysTest, APlayersKeyStandsForTheActionsDefaultKeysButNotForThePadOrTheArrows) {
    // The first binding is the switch key, the second the boost key.
    keys.SetBindings({KeyCode::J, KeyCode::B});
    struct Case {
        KeyCode key;
        bool switches, boosts;
    };
    const Case cases[] = {
        {KeyCode::J, true, false},        {KeyCode::Space, false, false},     {KeyCode::B, false, true},
        {KeyCode::W, false, false},       {KeyCode::UpArrow, false, false},   {KeyCode::GamepadA, true, false},
        {KeyCode::GamepadX, false, true}, {KeyCode::RightArrow, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.key)));
        Press(c.key, true);
        // On the ground in the left lane, so that the right arrow is a valid switch, and with
        // stock, so that no boost key is refused for want of it.
        keys.Poll({true, true}, true);
        EXPECT_EQ(keys.switchHeld(), c.switches);
        EXPECT_EQ(keys.boostHeld(), c.boosts);
        Press(c.key, false);
        keys.Poll({true, true}, true);
    }
}

TEST_F(RaceKeysTest, AKeyGivenToOneActionIsNeverTheOthersToo) {
    using B = RaceKeys::Bindings;
    struct Case {
        const char* name;
        B before;
        RaceAction action;
        KeyCode key;
        B after;
    };
    // None stands for an action's default keys. Giving W to Switch therefore leaves Boost at None,
    // with W taken out of its defaults. When both actions have their own keys they swap: with J
    // and B set, J for Boost hands B to Switch. The last three rows are refused and leave the
    // bindings as they were.
    const Case cases[] = {
        {"a free key", B{}, RaceAction::Boost, KeyCode::B, B{KeyCode::None, KeyCode::B}},
        {"a default key of the other action", B{}, RaceAction::Switch, KeyCode::W, B{KeyCode::W, KeyCode::None}},
        {"the other's own key trades", B{KeyCode::J, KeyCode::B}, RaceAction::Boost, KeyCode::J,
         B{KeyCode::B, KeyCode::J}},
        {"the other's own key, this one on its defaults", B{KeyCode::None, KeyCode::B}, RaceAction::Switch, KeyCode::B,
         B{KeyCode::B, KeyCode::None}},
        {"Esc pauses", B{}, RaceAction::Boost, KeyCode::Escape, B{}},
        {"the arrows name a side", B{}, RaceAction::Switch, KeyCode::LeftArrow, B{}},
        {"a pad button", B{}, RaceAction::Boost, KeyCode::GamepadY, B{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const B after = RaceKeys::Bind(c.before, c.action, c.key);
        EXPECT_EQ(after, c.after);
        // The two key lists must share no key after each row, the refused ones included.
        const auto switchKeys = RaceKeys::KeyboardKeys(RaceAction::Switch, after);
        for (KeyCode k : RaceKeys::KeyboardKeys(RaceAction::Boost, after))
            EXPECT_EQ(std::count(switchKeys.begin(), switchKeys.end(), k), 0) << engine::EnumToName(k);
    }
    // A default key given away leaves the other defaults in place.
    EXPECT_EQ(RaceKeys::KeyboardKeys(RaceAction::Boost, B{KeyCode::W, KeyCode::None}),
              (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::LeftShift, KeyCode::RightShift}));
}

TEST_F(RaceKeysTest, TheKeysAreWrittenByName) {
    using B = RaceKeys::Bindings;
    EXPECT_EQ(RaceKeys::KeysLabel(RaceAction::Switch, B{}), "[Space]  [\u2190] [\u2192]");
    // The two Shift keys are listed as one on the default label, while a bound one is named by its
    // side, since the other then does nothing.
    EXPECT_EQ(RaceKeys::KeysLabel(RaceAction::Boost, B{}), "[\u2191]  [W]  [Shift]");
    EXPECT_EQ(RaceKeys::KeysLabel(RaceAction::Boost, B{KeyCode::None, KeyCode::RightShift}), "[Right Shift]");
    // The arrows stay on the switch label beside the player's own key because they keep working.
    EXPECT_EQ(RaceKeys::KeysLabel(RaceAction::Switch, B{KeyCode::Alpha7, KeyCode::None}), "[7]  [\u2190] [\u2192]");
    EXPECT_EQ(RaceKeys::KeyName(KeyCode::Return), "Enter");
    EXPECT_EQ(RaceKeys::KeyName(KeyCode::F5), "F5");
}

}  // namespace
}  // namespace cargame::testing
