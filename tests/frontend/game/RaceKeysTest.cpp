/*
 * Checks how RaceKeys turns key state into the two held controls of a race, lane switch and boost.
 * Each test injects a key, runs a frame so that the input is seen, polls with a car view and a
 * stock flag, and reads the held state back. An arrow is judged once, at its press, while a boost
 * key refused for lack of stock can still start on a later poll.
 */
#include <gtest/gtest.h>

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
    RaceKeys keys;
};

TEST_F(RaceKeysTest, AnArrowActsOnlyTowardTheOtherLaneOrInTheAir) {
    struct Case {
        KeyCode key;
        bool onGround, inLeftLane, counts;
    };
    // On the ground the left arrow counts only from the right lane and the right arrow only from
    // the left. The two air cases are the ones the ground would refuse, so they show that the lane
    // is ignored there.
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
        keys.Poll({c.onGround, !c.inLeftLane}, false);
        EXPECT_EQ(keys.switchHeld(), c.counts);
        // The cases share one RaceKeys, so the release has to be polled before the next key gets a
        // fresh verdict.
        Press(c.key, false);
        keys.Poll(view, false);
        EXPECT_FALSE(keys.switchHeld());
    }
}

TEST_F(RaceKeysTest, ABoostKeyStartsOnlyWithStockAndStaysHeldUntilReleased) {
    Press(KeyCode::W, true);
    keys.Poll({}, false);
    EXPECT_FALSE(keys.boostHeld());
    // The key has been down since before there was stock, and no new press is needed to start.
    keys.Poll({}, true);
    EXPECT_TRUE(keys.boostHeld());
    keys.Poll({}, false);  // the level is being spent: the key stays down
    EXPECT_TRUE(keys.boostHeld());
    Press(KeyCode::W, false);
    keys.Poll({}, true);
    EXPECT_FALSE(keys.boostHeld());
}

TEST_F(RaceKeysTest, AfterAResetNothingCountsUntilEveryKeyIsUp) {
    Press(KeyCode::Space, true);
    keys.Reset();
    keys.Poll({}, true);
    EXPECT_FALSE(keys.switchHeld());
    Press(KeyCode::Space, false);
    // This poll sees every key up, which ends the wait, so the same key counts at its next press.
    keys.Poll({}, true);
    Press(KeyCode::Space, true);
    keys.Poll({}, true);
    EXPECT_TRUE(keys.switchHeld());
}

}  // namespace
}  // namespace cargame::testing
