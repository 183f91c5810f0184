/*
 * Drives a race scene with short text scripts and checks that the race commands wait, hand over
 * the car, time out and refuse bad arguments. The fixture boots the game and loads the scene; Run
 * parses a text against the standard and race commands and starts it on the world's ScriptRunner,
 * and StepUntilDone moves the world on until the runner stops. A started script is carried on by
 * the world's frames, so a test has to step before it reads the outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "foundation/boot/MyGame.h"
#include "race/ai/AIBase.h"
#include "race/ai/AISmart.h"
#include "race/manager/GameplayManager.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"

using namespace cargame;

namespace {

// A race scene driven by a script, headless, on the shipped content in a fresh data folder.
class ScriptedRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cargame::testing::BootShippedGame(world, 3, RaceSession::kFrameTime));
        // No frame follows the load, so the race has no cars yet when a test begins; the first
        // script checks just that.
        ASSERT_TRUE(world.scenes().LoadScene("SCENE_1"));
    }

    engine::ScriptRunner& Run(const std::string& text) {
        engine::ScriptCommands commands = engine::ScriptCommands::Standard();
        // Added before parsing, since ParseScript checks the lines against this table.
        AddRaceScriptCommands(commands);
        std::string error;
        auto script = engine::ParseScript(text, "race.txt", commands, error);
        EXPECT_TRUE(script) << error;
        engine::ScriptRunner& runner = world.GetSystem<engine::ScriptRunner>();
        // A text that does not parse has already failed the test; the runner is then returned
        // without a new script.
        if (script) runner.Start(std::move(*script));
        return runner;
    }
    // Returns the frames used. The limit keeps a stuck script from hanging the test; callers tell
    // the two endings apart by the runner's state or failure text.
    int StepUntilDone(engine::ScriptRunner& runner, int limit) {
        int frames = 0;
        for (; runner.running() && frames < limit; ++frames) world.Frame(RaceSession::kFrameTime);
        return frames;
    }

    cargame::testing::ShippedContent content{"cargame-script-"};
    engine::World world;
};

CarController* LocalCar() {
    return GameplayManager::Instance ? GameplayManager::Instance->GetLocalPlayer() : nullptr;
}

TEST_F(ScriptedRaceTest, AnAutopilotScriptWaitsForTheCarsAndDrivesTheLocalOneOverTheLine) {
    engine::ScriptRunner& runner =
        Run("expect-hidden Race/Player_0        # the race manager makes the cars in its first frame\n"
            "autopilot on\n"
            "wait-until-visible Race/Player_3/Car 5\n"
            "wait-until-finished 120\n"
            "expect-visible Race/Player_0/Car\n");
    // 130 s of frames at 60 a second against waits of 5 + 120 s in the script, so a wait that is
    // never met fails by its own timeout, with its own message, before the steps run out.
    StepUntilDone(runner, 60 * 130);
    EXPECT_EQ(runner.state(), engine::ScriptRunner::State::Passed) << runner.failure();
    EXPECT_EQ(runner.exitCode(), 0);
    ASSERT_NE(LocalCar(), nullptr);
    EXPECT_TRUE(LocalCar()->IsLocalAI());
    EXPECT_TRUE(LocalCar()->GetRaceIsOver());
}

TEST_F(ScriptedRaceTest, WithoutTheAutopilotTheLocalCarStaysAtTheStart) {
    engine::ScriptRunner& runner = Run("wait-until-finished 20\n");
    StepUntilDone(runner, 60 * 30);
    EXPECT_EQ(runner.state(), engine::ScriptRunner::State::Failed);
    EXPECT_EQ(runner.failure(),
              "script race.txt:1: wait-until-finished 20: the local car has not finished within 20 s");
    ASSERT_NE(LocalCar(), nullptr);
    EXPECT_FALSE(LocalCar()->IsLocalAI());
}

TEST_F(ScriptedRaceTest, AutopilotOffHandsTheCarBack) {
    engine::ScriptRunner& runner = Run("autopilot Default\nframes 1\nautopilot off\n");
    // Three commands, three frames.
    EXPECT_EQ(StepUntilDone(runner, 60), 3);
    EXPECT_EQ(runner.state(), engine::ScriptRunner::State::Passed) << runner.failure();
    ASSERT_NE(LocalCar(), nullptr);
    EXPECT_FALSE(LocalCar()->IsLocalAI());
}

// The autopilot of the player's car reads the road as far as a player sees it; measuring a car, it reads the road
// as the rivals do.
TEST_F(ScriptedRaceTest, TheAutopilotReadsTheRoadAsAPlayerOrAsARival) {
    world.Frame(RaceSession::kFrameTime);
    for (const auto& [view, reach] : {std::pair{DriverView::Player, AISmart::kPlayerLookAhead},
                                      std::pair{DriverView::Rival, AISmart::kRivalLookAhead}}) {
        ASSERT_TRUE(GiveLocalCarDriver(AIType::Smart, view));
        // Fetched again in each pass, because the call above may have replaced the driver.
        const auto* smart = dynamic_cast<const AISmart*>(LocalCar()->AiController.get());
        ASSERT_NE(smart, nullptr);
        EXPECT_FLOAT_EQ(smart->obstacleLookAhead, reach);
    }
    EXPECT_GT(AISmart::kPlayerLookAhead, AISmart::kRivalLookAhead);
    for (const auto& player : GameplayManager::Instance->players) {
        if (!player || player.get() == LocalCar()) continue;
        // Rivals with another kind of driver are passed over; the cast gives null for them.
        if (const auto* rival = dynamic_cast<const AISmart*>(player->AiController.get())) {
            EXPECT_FLOAT_EQ(rival->obstacleLookAhead, AISmart::kRivalLookAhead);
        }
    }
}

TEST_F(ScriptedRaceTest, AutopilotOutsideARaceFailsAfterItsTimeout) {
    ASSERT_TRUE(world.scenes().LoadScene("Empty"));
    EXPECT_FALSE(GiveLocalCarDriver(AIType::Smart));
    engine::ScriptRunner& runner = Run("autopilot on 0.5\n");
    // 120 frames are 2 s, well past the half second the command waits for cars.
    StepUntilDone(runner, 120);
    EXPECT_EQ(runner.failure(), "script race.txt:1: autopilot on 0.5: no race cars within 0.5 s");
}

TEST_F(ScriptedRaceTest, RaceCommandsCheckTheirArgumentsAtLoad) {
    engine::ScriptCommands commands = engine::ScriptCommands::Standard();
    AddRaceScriptCommands(commands);
    std::string error;
    // A missing mode, an unknown mode, a timeout that is no number and a missing time limit, in
    // this order.
    for (const char* line : {"autopilot", "autopilot fast", "autopilot on soon", "wait-until-finished"}) {
        EXPECT_FALSE(engine::ParseScript(line, "race.txt", commands, error)) << line;
        EXPECT_EQ(error.rfind("script race.txt:1: ", 0), 0u) << error;
    }
}

}  // namespace
