#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/boot/MyGame.h"
#include "frontend/game/RaceScreens.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"

using namespace cargame;

namespace {

// Whole races on the shipped content: the start-up scene makes the game services in a fresh data folder, then
// the race scene runs to its end.
class RaceSessionTest : public ::testing::Test {
protected:
    // Boots the game in a fresh player folder, lets `menuSeconds` of game time pass before the race, runs the race.
    std::vector<std::string> Race(const RaceOptions& options, std::uint64_t seed, double menuSeconds = 0,
                                  bool presentation = false) {
        const cargame::testing::ShippedContent content("cargame-race-");
        engine::World world;
        world.ForcePresentation(presentation);
        EXPECT_TRUE(cargame::testing::BootShippedGame(world, seed, RaceSession::kFrameTime));
        EXPECT_NE(MyGame::data, nullptr);
        for (double t = 0; t < menuSeconds; t += RaceSession::kFrameTime) world.Frame(RaceSession::kFrameTime);
        std::string error;
        // Races nobody watches: the start-up's splash goes and no page replaces it.
        cargame::RaceScreens::TakeOver(false);
        results = RaceSession::Run(world, options, error);
        EXPECT_TRUE(error.empty()) << error;
        std::vector<std::string> lines;
        for (const RaceResult& r : results) lines.push_back(RaceSession::ToJsonLine(r));
        return lines;
    }

    std::vector<RaceResult> results;
};

TEST_F(RaceSessionTest, AnAutopilotRaceFinishesEveryCarAndRepeatsWithTheSameSeed) {
    RaceOptions options;
    options.autopilot = AIType::Smart;
    options.scene = "SCENE_2";
    const std::vector<std::string> first = Race(options, 11);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(RaceSession::AllFinished(results)) << ::testing::PrintToString(first);
    int locals = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].place, static_cast<int>(i));
        if (i > 0) {
            EXPECT_LE(results[i - 1].raceTime, results[i].raceTime);
        }
        locals += results[i].local ? 1 : 0;
    }
    EXPECT_EQ(locals, 1);

    EXPECT_EQ(Race(options, 11), first) << "a fresh player, the same seed: the same race";
}

// Particles, skid marks, spinning wheels and pickups, name plates and cameras only show the race: running them as a
// window does, or leaving them out as a headless run does, gives the same race.
TEST_F(RaceSessionTest, WhatOnlyShowsTheRaceChangesNothingInIt) {
    struct Case {
        std::uint64_t seed;
        const char* scene;
        bool autopilot;
    };
    for (const Case& c : {Case{1, "SCENE_1", true}, Case{4, "SCENE_2", false}, Case{9, "SCENE_3", true}}) {
        RaceOptions options;
        options.scene = c.scene;
        if (c.autopilot) options.autopilot = AIType::Smart;
        const std::vector<std::string> shown = Race(options, c.seed, 0, true);
        ASSERT_EQ(results.size(), 4u) << c.scene;
        EXPECT_EQ(Race(options, c.seed, 0, false), shown) << "seed " << c.seed << " on " << c.scene;
    }
}

TEST_F(RaceSessionTest, RaceTimesCountFromTheStartSignalWhateverTimeWasSpentBefore) {
    RaceOptions options;
    options.autopilot = AIType::Smart;
    options.scene = "SCENE_1";
    Race(options, 5, 120);
    ASSERT_FALSE(results.empty());
    for (const RaceResult& r : results) {
        ASSERT_TRUE(r.finished);
        // About 720 m of road: far beyond 10 s and well within a minute and a half.
        EXPECT_GT(r.raceTime, 10);
        EXPECT_LT(r.raceTime, 90);
    }
}

// A first race with nobody at the wheel: the player's car drives on without input, and the first-race guide,
// which would wait for a reader with the race frozen, does not come up.
TEST_F(RaceSessionTest, ARaceWithoutADriverStillFinishes) {
    RaceOptions options;
    options.scene = "SCENE_3";
    Race(options, 21);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(RaceSession::AllFinished(results));
}

TEST_F(RaceSessionTest, TheGivenCarAndLevelAreRaced) {
    RaceOptions options;
    options.autopilot = AIType::Default;
    options.car = CarID::RAP;
    options.level = 19;
    options.rivalsFromAllCars = true;
    options.timeLimit = 5;
    Race(options, 3);
    ASSERT_EQ(results.size(), 4u);
    for (const RaceResult& r : results) {
        if (r.local) {
            EXPECT_EQ(r.car, CarID::RAP);
        }
        // Called off after five seconds: nobody is over the line.
        EXPECT_FALSE(r.finished);
    }
    EXPECT_NE(RaceSession::ToJsonLine(results[0]).find("\"raceTime\":null"), std::string::npos);
}

TEST_F(RaceSessionTest, AnUnknownSceneIsAnErrorNotARace) {
    engine::World world;
    ASSERT_TRUE(engine::LoadProjectSettings(world));
    engine::InstallContentSceneSource(world);
    ASSERT_TRUE(world.scenes().LoadScene("Boot"));
    world.Frame(RaceSession::kFrameTime);
    RaceOptions options;
    options.scene = "Empty";
    std::string error;
    // Races nobody watches: the start-up's splash goes and no page replaces it.
    cargame::RaceScreens::TakeOver(false);
    EXPECT_TRUE(RaceSession::Run(world, options, error).empty());
    EXPECT_NE(error.find("no race manager"), std::string::npos) << error;
}

TEST(RaceResultLine, HasEveryFieldInOrder) {
    RaceResult r;
    r.place = 1;
    r.playerId = 2;
    r.local = true;
    r.car = CarID::RAP;
    r.finished = true;
    r.raceTime = 31.4159f;
    r.wrecks = 1;
    r.respawns = 2;
    r.boosts = 5;
    r.takedowns = 3;
    EXPECT_EQ(RaceSession::ToJsonLine(r),
              "{\"place\":1,\"playerId\":2,\"local\":true,\"car\":\"RAP\",\"finished\":true,\"raceTime\":31.42,"
              "\"wrecks\":1,\"respawns\":2,\"boosts\":5,\"takedowns\":3}");
}

}  // namespace
