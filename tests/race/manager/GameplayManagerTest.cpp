/*
 * Checks the rules of a running race: the order of the cars, their progress toward the finish, the
 * local player lookup, and how a race is started or forced to end. Drivers are added to a
 * ControlRig with chosen positions and finish data, then the manager is either called directly or
 * left to work through world frames. Ranking results are read from playerPositions and from the
 * place stored in each controller. The timed tests follow the engine clock, which moves as frames
 * are run.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "race/control/ControlRig.h"

using namespace cargame;
using cargame::testing::ControlRig;

namespace {

class GameplayManagerTest : public ::testing::Test {
protected:
    ControlRig rig;

    // Copies the ranking as plain pointers and keeps empty entries as null, so a test can also
    // check where those end up.
    std::vector<CarController*> Order() const {
        std::vector<CarController*> out;
        for (const auto& p : rig.gameplay->playerPositions) out.push_back(p.get());
        return out;
    }
};

TEST_F(GameplayManagerTest, RanksFinishedCarsByTimeAheadOfEveryDrivingCar) {
    auto a = rig.AddDriver({.z = 500});
    auto b = rig.AddDriver({.z = 50});
    auto c = rig.AddDriver({.z = 20});
    auto d = rig.AddDriver({.z = 10});
    // c and d have finished (whatever their z now), d first.
    c.controller->raceIsOver = true;
    // The times are 41 and 40, so d leads c although its z is smaller. Both stand ahead of a at z
    // 500, since a finished car beats a driving one whatever the distance.
    c.controller->raceTime = 41;
    d.controller->raceIsOver = true;
    d.controller->raceTime = 40;
    rig.gameplay->RankPlayers();
    EXPECT_EQ(Order(), (std::vector<CarController*>{d.controller, c.controller, a.controller, b.controller}));
    // Places count from zero, so the leader has 0.
    EXPECT_EQ(d.controller->GetPlayerPosition(), 0);
    EXPECT_EQ(c.controller->GetPlayerPosition(), 1);
    EXPECT_EQ(a.controller->GetPlayerPosition(), 2);
    EXPECT_EQ(b.controller->GetPlayerPosition(), 3);
}

TEST_F(GameplayManagerTest, AWreckedCarIsRankedByItsLastRecordedPosition) {
    auto a = rig.AddDriver({.z = 30});
    auto b = rig.AddDriver({.z = 40});
    // b lies wrecked further on, but was last marked behind a.
    b.car->alive = false;
    // For a wrecked car this z replaces the one it lies at: 25 is behind a's 30, although the
    // wreck is at 40.
    b.car->lastRecordedPosition = {2, 0, 25};
    rig.gameplay->RankPlayers();
    EXPECT_EQ(Order(), (std::vector<CarController*>{a.controller, b.controller}));
    // Now 35 against 30, so b leads without having moved.
    b.car->lastRecordedPosition = {2, 0, 35};
    rig.gameplay->RankPlayers();
    EXPECT_EQ(Order(), (std::vector<CarController*>{b.controller, a.controller}));
}

TEST_F(GameplayManagerTest, EmptyEntriesSortToTheEndAndGetNoPlace) {
    auto a = rig.AddDriver({.playerId = 1, .z = 5});
    auto b = rig.AddDriver({.playerId = 3, .z = 9});
    // Ids 1 and 3 make the list four long and leave entries 0 and 2 empty.
    ASSERT_EQ(rig.gameplay->players.size(), 4u);
    rig.Frame();  // the per-frame ranking
    EXPECT_EQ(Order(), (std::vector<CarController*>{b.controller, a.controller, nullptr, nullptr}));
    EXPECT_EQ(b.controller->GetPlayerPosition(), 0);
    EXPECT_EQ(a.controller->GetPlayerPosition(), 1);
}

// Both directions have their own expected result because in a tie neither car goes before the
// other.
struct OrderCase {
    const char* name;
    bool aOver;
    float aTime;
    float aZ;
    bool bOver;
    float bTime;
    float bZ;
    bool aFirst;
    bool bFirst;
};

// A standard sort needs a strict ordering: no car before itself, and never two cars each before
// the other. Breaking this makes the result of such a sort undefined.
TEST_F(GameplayManagerTest, TheComparisonIsAStrictOrdering) {
    const OrderCase cases[] = {
        {"both driving, a further", false, 0, 20, false, 0, 10, true, false},
        {"both driving, equal z", false, 0, 10, false, 0, 10, false, false},
        {"a finished, b further", true, 50, 0, false, 0, 99, true, false},
        {"both finished, a faster", true, 30, 0, true, 31, 0, true, false},
        {"both finished, same time", true, 30, 0, true, 30, 0, false, false},
    };
    auto a = rig.AddDriver();
    auto b = rig.AddDriver();
    // Each row writes all the values compared here for both cars, so nothing carries over from the
    // row before.
    for (const OrderCase& c : cases) {
        a.controller->raceIsOver = c.aOver;
        a.controller->raceTime = c.aTime;
        ControlRig::SetZ(*a.car, c.aZ);
        b.controller->raceIsOver = c.bOver;
        b.controller->raceTime = c.bTime;
        ControlRig::SetZ(*b.car, c.bZ);
        EXPECT_EQ(GameplayManager::GoesBefore(a.controller, b.controller), c.aFirst) << c.name;
        EXPECT_EQ(GameplayManager::GoesBefore(b.controller, a.controller), c.bFirst) << c.name;
        EXPECT_FALSE(GameplayManager::GoesBefore(a.controller, a.controller)) << c.name;
    }
    // A car goes before an empty entry and two empty entries tie, which is what moves the empty
    // ones to the end of the ranking.
    EXPECT_TRUE(GameplayManager::GoesBefore(a.controller, nullptr));
    EXPECT_FALSE(GameplayManager::GoesBefore(nullptr, a.controller));
    EXPECT_FALSE(GameplayManager::GoesBefore(nullptr, nullptr));
}

TEST_F(GameplayManagerTest, ProgressIsZOverTheFinishAndPassesOneAfterIt) {
    rig.gameplay->endGameZ = 200;
    auto a = rig.AddDriver({.playerId = 0, .z = 300});
    auto b = rig.AddDriver({.playerId = 2, .z = 100});
    // 300 / 200 gives 1.5 and 100 / 200 gives 0.5; neither end is clamped, as the value for z -20
    // shows further down.
    EXPECT_FLOAT_EQ(rig.gameplay->GetRaceProgress(0), 1.5f);
    EXPECT_FLOAT_EQ(rig.gameplay->GetRaceProgress(2), 0.5f);
    // The empty entry 1 does not count toward the average.
    EXPECT_FLOAT_EQ(rig.gameplay->GetAveragePlayerProgress(), 1.0f);
    rig.gameplay->localPlayerIndex = 2;
    EXPECT_FLOAT_EQ(rig.gameplay->GetLocalPlayerRaceProgress(), 0.5f);
    ControlRig::SetZ(*b.car, -20);
    EXPECT_FLOAT_EQ(rig.gameplay->GetRaceProgress(2), -0.1f);
    (void)a;
}

TEST_F(GameplayManagerTest, ProgressIsZeroWhileNoFinishIsSetOrForAnEmptyEntry) {
    auto a = rig.AddDriver({.playerId = 1, .z = 50});
    // A finish at 0 means not set yet. Progress must then be 0, where a plain division of 50 by 0
    // would give infinity.
    rig.gameplay->endGameZ = 0;
    EXPECT_EQ(rig.gameplay->GetRaceProgress(1), 0);
    EXPECT_EQ(rig.gameplay->GetAveragePlayerProgress(), 0);
    rig.gameplay->endGameZ = 100;
    // Entry 0 exists but is empty, while index 7 lies past the end of the list; both must be
    // answered without reaching for a car.
    EXPECT_EQ(rig.gameplay->GetRaceProgress(0), 0);
    EXPECT_EQ(rig.gameplay->GetRaceProgress(7), 0);
    (void)a;
}

TEST_F(GameplayManagerTest, TheLocalPlayerIsTheFirstEntryMarkedLocal) {
    // With no drivers there is no local player, so callers must expect null.
    EXPECT_EQ(rig.gameplay->GetLocalPlayer(), nullptr);
    auto a = rig.AddDriver({.playerId = 1});
    auto b = rig.AddDriver({.playerId = 2, .isLocalPlayer = true});
    EXPECT_EQ(rig.gameplay->GetLocalPlayer(), b.controller);
    (void)a;
}

TEST_F(GameplayManagerTest, TheDefaultTimeLeftNeverRunsOut) {
    rig.Frames(3);
    // A bound far above any real race time is enough here; the largest float is about 3.4e38.
    EXPECT_GT(rig.gameplay->GetTimeLeft(), 1e30f);
}

TEST_F(GameplayManagerTest, AForcedEndPutsEveryCarOverTheLineOnce) {
    rig.gameplay->endGameZ = 300;
    auto a = rig.AddDriver({.x = -2, .z = 12});
    auto b = rig.AddDriver({.x = 2, .z = 40});
    // Two frames stay short of this moment and the three after them pass it, so both sides of the
    // limit are seen.
    rig.gameplay->forceEndGameTime = rig.gameplay->GetPlayTime() + 0.05f;
    rig.Frames(2);
    EXPECT_FALSE(a.controller->GetRaceIsOver());
    rig.Frames(3);
    // The cars are set 0.1 past the finish at 300 and keep their own x, so they do not land on one
    // another.
    EXPECT_FLOAT_EQ(a.car->transform().position().z, 300.1f);
    EXPECT_FLOAT_EQ(a.car->transform().position().x, -2);
    EXPECT_FLOAT_EQ(b.car->transform().position().x, 2);
    // Going back to the largest float switches the forced end off, so it does not move the cars
    // again in later frames.
    EXPECT_EQ(rig.gameplay->forceEndGameTime, std::numeric_limits<float>::max());
    // One more frame lets the controllers find their cars over the line and end their races.
    rig.Frame();
    EXPECT_TRUE(a.controller->GetRaceIsOver());
    EXPECT_TRUE(b.controller->GetRaceIsOver());
}

TEST_F(GameplayManagerTest, RestartCountsDownAndReleasesTheCarsOnlyWithAutoStart) {
    auto a = rig.AddDriver({.running = false});
    // A start time in the past, so that the play time of 0 checked below must come from Restart.
    rig.gameplay->_startTime = -1;
    rig.gameplay->autoStart = false;
    rig.gameplay->Restart();
    EXPECT_EQ(rig.gameplay->gameState, GameplayManager::GameState::Countdown);
    EXPECT_NEAR(rig.gameplay->GetPlayTime(), 0, 1e-6);
    // Without autoStart the frames pass but the state stays in Countdown and the car is held;
    // setting the flag is enough for the next frame to release it.
    rig.Frames(2);
    EXPECT_FALSE(a.car->isRunning);
    EXPECT_EQ(rig.gameplay->gameState, GameplayManager::GameState::Countdown);
    rig.gameplay->autoStart = true;
    rig.Frame();
    EXPECT_TRUE(a.car->isRunning);
    EXPECT_EQ(rig.gameplay->gameState, GameplayManager::GameState::Running);
}

TEST_F(GameplayManagerTest, TheStartSequenceReleasesTheCarsAfterThreeSeconds) {
    auto a = rig.AddDriver({.running = false});
    auto b = rig.AddDriver({.running = false});
    const float start = engine::Time::time();
    rig.gameplay->PlayGame();
    int frames = 0;
    // The frame limit keeps the loop from running on if the clock stands still.
    while (!a.car->isRunning && frames < 400) {
        // Checked before each frame, this demands release on the first frame that reaches 3 s. The
        // check after the loop rules out an earlier release, with a small allowance for rounding.
        ASSERT_LT(engine::Time::time() - start, 3.0f) << "still held after 3 s";
        rig.Frame();
        ++frames;
    }
    EXPECT_TRUE(a.car->isRunning);
    EXPECT_TRUE(b.car->isRunning);
    EXPECT_GE(engine::Time::time() - start, 3.0f - 1e-4f);
    // PlayGame releases the cars without passing through the Countdown and Running states that
    // Restart uses.
    EXPECT_EQ(rig.gameplay->gameState, GameplayManager::GameState::Stop) << "the sequence, not the state, starts";
}

// The screens read the countdown they show from the race: 3 s at the start signal's first beep, down to 0 when
// the cars go.
TEST_F(GameplayManagerTest, TheCountdownLeftFollowsTheStartSequence) {
    // The loop compares the countdown with the clock at each frame, so a value that jumps or lags
    // fails at once, not just a wrong start or end.
    auto a = rig.AddDriver({.running = false});
    EXPECT_FLOAT_EQ(rig.gameplay->GetCountdownLeft(), 0) << "no sequence yet";
    const float start = engine::Time::time();
    rig.gameplay->PlayGame();
    EXPECT_NEAR(rig.gameplay->GetCountdownLeft(), GameplayManager::kCountdownSeconds, 1e-4);
    while (!a.car->isRunning) {
        const float elapsed = engine::Time::time() - start;
        ASSERT_NEAR(rig.gameplay->GetCountdownLeft(), GameplayManager::kCountdownSeconds - elapsed, 1e-4);
        // Ends the loop with a failure if the cars are never released.
        ASSERT_LT(elapsed, 4.0f);
        rig.Frame();
    }
    // The releasing frame may pass 3 s by a fraction, yet the countdown must read 0 and not go
    // negative.
    EXPECT_FLOAT_EQ(rig.gameplay->GetCountdownLeft(), 0);
}

}  // namespace
