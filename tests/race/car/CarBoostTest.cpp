/*
 * Covers a car's boost from stock to effect: earning and spending units, climbing through three
 * levels, the ramp of strength, the slipstream, the ground boost and the ghost mode of the stealth
 * type. CarTestAccess reaches the car's inner state, so many tests call one update method directly
 * and count the calls as time, without running physics. Others go through the rig's Steps or
 * Frames where the physics step or a delayed routine matters. BoostRig, Convoy and StealthRig
 * prepare cars with simple tuning, so that expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "race/car/BoostSelector.h"
#include "race/car/Car.h"
#include "tests/race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using testing::CarRig;

// One step is 0.02 s, so 50 calls of an update method make a second. The call counts in the tests
// below rest on this.
constexpr float kDt = CarRig::kStep;

// Three levels with easy numbers: durations 2, 3, 4 s.
void SetLevels(Car& car) {
    // The first three arguments are duration, strength and acceleration. Level n uses entry n - 1,
    // since level 0 means that no boost is running.
    car.carConvertedData.BoostData = {
        std::make_shared<BoostConvertedData>(2.0f, 0.4f, 0.6f, 10.0f),
        std::make_shared<BoostConvertedData>(3.0f, 0.5f, 0.7f, 10.0f),
        std::make_shared<BoostConvertedData>(4.0f, 0.6f, 0.8f, 10.0f),
    };
}

// Catch-up factor 1 for a lone car, no earning per step unless a test asks.
void NeutralRoom(RoomData& room) {
    // The bounds of the catch-up factor: however far a car is ahead or behind, it earns between a
    // quarter of and ten times the plain value.
    room.IncrementBoostMinMax = {0.25f, 10};
    room.IncrementBoostBehindPackMultiplicator = 2;
    room.IncrementBoostFrontOfPackMultiplicator = 0.5f;
    // With these rates at 0 the stock changes through the calls a test makes and not through the
    // passing of time.
    room.IncrementBoostWhenIDLE = 0;
    room.IncrementBoostWhenREVERSE = 0;
    room.IncrementBoostWhenAIRTRICKS = 0;
    room.IncrementBoostWhenDRIFT = 0;
    room.IncrementBoostWhenTAKEDOWN = 0;
}

struct BoostRig {
    CarRig rig;
    Car* car = nullptr;

    BoostRig() {
        car = rig.AddCar();
        // The tuning is written after AddCar because it goes into the car's own data. A test that
        // adds more cars later calls SetRunning again for them.
        SetLevels(*car);
        NeutralRoom(rig.Room());
        rig.SetRunning(true);
    }
};

// ---- selector -------------------------------------------------------------------------------------------

TEST(BoostSelectorTest, ShowsOnlyTheRunningLevel) {
    CarRig rig;
    engine::GameObject* root = engine::GameObject::Create("Boost");
    auto* selector = root->AddComponent<BoostSelector>();
    std::vector<engine::GameObject*> levels;
    for (int i = 0; i < 3; ++i) {
        levels.push_back(engine::GameObject::Create("Level", root));
        selector->transformsToActivate.emplace_back(levels.back());
    }
    rig.Frames(1);
    for (auto* level : levels) EXPECT_FALSE(level->activeSelf()) << "the first frame hides every level";

    selector->SetBoost(1);
    EXPECT_FALSE(levels[0]->activeSelf());
    EXPECT_TRUE(levels[1]->activeSelf());
    selector->SetBoost(2);
    EXPECT_FALSE(levels[1]->activeSelf());
    EXPECT_TRUE(levels[2]->activeSelf());
    selector->SetBoost(3);  // outside the array: everything hidden
    for (auto* level : levels) EXPECT_FALSE(level->activeSelf());
    // Level 0 is shown first so that the following -1 has something to hide.
    selector->SetBoost(0);
    selector->SetBoost(-1);
    for (auto* level : levels) EXPECT_FALSE(level->activeSelf());
}

// ---- stock and levels -----------------------------------------------------------------------------------

TEST(CarBoostTest, TwoPressesFromTwoAndAHalfUnitsClimbToLevelTwoWithItsFullDuration) {
    BoostRig b;
    Car& car = *b.car;
    std::vector<float> told;
    car.SetOnUpdateBoostStock([&](float v) { told.push_back(v); });
    // A press costs one unit, so two presses take 2.5 to 1.5 and then to 0.5, and a third can't be
    // paid.
    car.boostCurrentStock = 2.5f;

    car.StartUsingBoost();
    ASSERT_EQ(CarTestAccess(car).boostLevel, 1);
    ASSERT_TRUE(CarTestAccess(car).boostInUse);
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostInUse->TimeLeft, 2.0f);
    // Leaves about 1.8 s of level 1. A climb that added the durations would then show 4.8 s, not
    // the 3 s expected below.
    for (int i = 0; i < 10; ++i) CarTestAccess(car).UpdateBoost();  // part of level 1 runs out

    car.StartUsingBoost();
    EXPECT_EQ(CarTestAccess(car).boostLevel, 2);
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostInUse->TimeLeft, 3.0f)
        << "a climb restarts with the new level's whole duration";
    EXPECT_EQ(CarTestAccess(car).boostInUse->Data, car.carConvertedData.BoostData[1]);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0.5f);

    car.StartUsingBoost();  // half a unit is not enough
    EXPECT_EQ(CarTestAccess(car).boostLevel, 2);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0.5f);
    // Three presses but two reports: the refused one must not notify the display.
    EXPECT_EQ(told, (std::vector<float>{1.5f, 0.5f})) << "the local car's stock display follows each press";
}

TEST(CarBoostTest, PressAtTheHighestLevelDoesNothingUntilTheBoostEnds) {
    BoostRig b;
    Car& car = *b.car;
    car.boostCurrentStock = 3.5f;
    for (int i = 0; i < 3; ++i) car.StartUsingBoost();
    ASSERT_EQ(CarTestAccess(car).boostLevel, 3);
    EXPECT_TRUE(CarTestAccess(car).IsMaxBoostRunning());
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0.5f);
    // Refilled so that the next press could be paid; what refuses it is then the level and not the
    // stock.
    car.boostCurrentStock = 2;
    for (int i = 0; i < 5; ++i) CarTestAccess(car).UpdateBoost();
    // Remembered after a few steps, when it is already below the full 4 s, so a restart of the
    // duration would show.
    const float left = CarTestAccess(car).boostInUse->TimeLeft;

    car.StartUsingBoost();
    EXPECT_EQ(CarTestAccess(car).boostLevel, 3);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 2);
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostInUse->TimeLeft, left);

    CarTestAccess(car).StopUsingBoost();
    EXPECT_EQ(CarTestAccess(car).boostLevel, 0);
    EXPECT_FALSE(CarTestAccess(car).boostInUse);
    car.StartUsingBoost();
    EXPECT_EQ(CarTestAccess(car).boostLevel, 1) << "after the run a press starts over at level 1";
}

TEST(CarBoostTest, NoPressWhileRollingOrBeforeTheStart) {
    BoostRig b;
    Car& car = *b.car;
    // Enough for three presses, so a refusal below comes from the car's state alone.
    car.boostCurrentStock = 3;
    CarTestAccess(car).carState = CarState::Rolling;
    car.StartUsingBoost();
    EXPECT_EQ(CarTestAccess(car).boostLevel, 0);
    // Back to normal before the second condition is tried, so that each of the two is shown to
    // block a press by itself.
    CarTestAccess(car).carState = CarState::Normal;
    car.isRunning = false;
    car.StartUsingBoost();
    EXPECT_EQ(CarTestAccess(car).boostLevel, 0);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 3);
}

TEST(CarBoostTest, NothingIsEarnedWhileBoostingButPickupsStillAdd) {
    BoostRig b;
    Car& car = *b.car;
    car.boostCurrentStock = 1.25f;
    car.StartUsingBoost();
    ASSERT_FLOAT_EQ(car.boostCurrentStock, 0.25f);

    car.AddBoost(0.5f, Tricks::Drift);
    car.AddBoost(0.5f, Tricks::Takedown);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0.25f);
    // The third argument marks a pickup, which is added even while a boost runs. The two tricks
    // above came without it and left the stock at 0.25.
    car.AddBoost(1, Tricks::None, true);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 1.25f);

    CarTestAccess(car).StopUsingBoost();
    car.AddBoost(0.5f, Tricks::Drift);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 1.75f) << "earning resumes once the boost has ended";
}

TEST(CarBoostTest, StockStaysWithinItsCapacity) {
    BoostRig b;
    Car& car = *b.car;
    auto* fx = engine::GameObject::Create("NitroGet", car.gameObject())->AddComponent<engine::ParticleSystem>();
    CarTestAccess(car).nitroGetFX = fx;
    car.boostCurrentStock = 2.75f;
    // 2.75 + 1 would be 3.75; the stock is cut to 3, one unit for each level.
    car.AddBoost(1, Tricks::None, true);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 3);
    EXPECT_TRUE(fx->isPlaying()) << "a full stock plays the nitro effect of the local car";

    car.AddBoost(-1, Tricks::None, true);  // a fake nitro on a full stock
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 3);

    // Below a full stock the loss does count: 0.5 - 1 would be -0.5 and is held at 0.
    car.boostCurrentStock = 0.5f;
    car.AddBoost(-1, Tricks::None, true);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0);
}

TEST(CarBoostTest, NothingIsEarnedBeforeTheStartExceptPickups) {
    BoostRig b;
    Car& car = *b.car;
    car.isRunning = false;
    car.AddBoost(0.5f, Tricks::None);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0);
    // The same amount as above, now marked as a pickup, gets past the rule that a waiting car
    // earns nothing.
    car.AddBoost(0.5f, Tricks::None, true);
    EXPECT_FLOAT_EQ(car.boostCurrentStock, 0.5f);
}

// ---- catch-up factor ------------------------------------------------------------------------------------

struct CatchUpCase {
    const char* name;
    float carZ;
    float otherZ;
    float expectedGain;  // for a value of 0.1
};

class CatchUpTest : public ::testing::TestWithParam<CatchUpCase> {};

// The factor is the pack's average progress divided by the car's own, then doubled behind the
// average or halved ahead of it, and clamped at the end. With a finish at 1000, a car at 100 and a
// rival at 500 average 0.3; 0.3 / 0.1 = 3, doubled 6, so 0.1 earns 0.6. At 500 against 100 it is
// 0.3 / 0.5 = 0.6, halved 0.3, which earns 0.03.
TEST_P(CatchUpTest, GainFollowsThePlaceInThePack) {
    const CatchUpCase& c = GetParam();
    CarRig rig(CarRig::Options{.endGameZ = 1000});
    Car* car = rig.AddCar({.lane = 0, .settle = false});
    Car* other = rig.AddCar({.lane = 1, .isLocalPlayer = false, .settle = false});
    SetLevels(*car);
    NeutralRoom(rig.Room());
    rig.SetRunning(true);
    CarRig::Place(*car, {-2, CarRig::kRestY, c.carZ});
    CarRig::Place(*other, {2, CarRig::kRestY, c.otherZ});

    car->AddBoost(0.1f, Tricks::None);
    // On the start line the car's own progress is 0, so a plain ratio would divide by 0, and 0 by
    // 0 with the whole pack there. Neither infinity nor NaN may get into the stock, where it would
    // stay through later additions.
    ASSERT_TRUE(std::isfinite(car->boostCurrentStock));
    EXPECT_NEAR(car->boostCurrentStock, c.expectedGain, 1e-5f);
}

// Behind x2, ahead x0.5, clamped to 0.25 .. 10.
INSTANTIATE_TEST_SUITE_P(Pack, CatchUpTest,
                         ::testing::Values(CatchUpCase{"AtTheAverage", 300, 300, 0.1f},
                                           CatchUpCase{"Behind", 100, 500, 0.1f * 3 * 2},       // 0.3 / 0.1 = 3
                                           CatchUpCase{"Ahead", 500, 100, 0.1f * 0.6f * 0.5f},  // 0.3 / 0.5 = 0.6
                                           CatchUpCase{"FarAheadIsClamped", 900, -300, 0.1f * 0.25f},
                                           CatchUpCase{"AtTheStartLineWithThePackAhead", 0, 600, 0.1f * 10},
                                           CatchUpCase{"BehindTheStartLineCountsAsBehind", -5, 600, 0.1f * 10},
                                           CatchUpCase{"WholePackAtTheStart", 0, 0, 0.1f},
                                           CatchUpCase{"WholePackBehindTheStart", -8, -2, 0.1f}),
                         [](const ::testing::TestParamInfo<CatchUpCase>& info) {
                             // GoogleTest builds the test's name from this text, so the case names
                             // must be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(CarBoostTest, NoFinishLineMeansThePlainRate) {
    // With a road length of 0 progress can't be expressed as a share of the road, so the factor
    // falls back to 1 and 0.1 earns 0.1.
    CarRig rig(CarRig::Options{.endGameZ = 0});
    Car* car = rig.AddCar({.settle = false});
    SetLevels(*car);
    NeutralRoom(rig.Room());
    rig.SetRunning(true);
    CarRig::Place(*car, {-2, CarRig::kRestY, 50});
    car->AddBoost(0.1f, Tricks::None);
    EXPECT_NEAR(car->boostCurrentStock, 0.1f, 1e-6f);
}

// ---- strength ramp --------------------------------------------------------------------------------------

TEST(CarBoostTest, StrengthRampsToFullInHalfTheDurationAndFallsOffAfter) {
    BoostRig b;
    Car& car = *b.car;
    car.boostCurrentStock = 1;
    car.StartUsingBoost();  // level 1: 2 s, strength 0.4, acceleration 0.6
    // The rise takes half of the 2 s, which is 50 steps. After 25 of them strength and
    // acceleration stand at half of 0.4 and 0.6.
    for (int i = 0; i < 25; ++i) CarTestAccess(car).UpdateBoost();
    EXPECT_NEAR(CarTestAccess(car).boostStrenghtValue, 0.2f, 1e-4f);
    EXPECT_NEAR(CarTestAccess(car).boostAccValue, 0.3f, 1e-4f);
    for (int i = 0; i < 25; ++i) CarTestAccess(car).UpdateBoost();
    EXPECT_NEAR(CarTestAccess(car).boostStrenghtValue, 0.4f, 1e-4f);
    for (int i = 0; i < 40; ++i) CarTestAccess(car).UpdateBoost();
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostStrenghtValue, 0.4f) << "held at the level's strength";
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostAccValue, 0.6f);

    // Starts at the 25 + 25 + 40 updates already made, so that the total can be compared with the
    // 100 steps of 2 s. The limit of 200 ends the loop if the boost does not.
    int calls = 90;
    while (CarTestAccess(car).boostInUse && calls < 200) {
        CarTestAccess(car).UpdateBoost();
        ++calls;
    }
    EXPECT_NEAR(calls, 100, 1) << "the boost runs out after its 2 s";
    EXPECT_EQ(CarTestAccess(car).boostLevel, 0);
    // The step in which it ended already falls off; half of level 1's duration brings it to 0.
    for (int i = 0; i < 24; ++i) CarTestAccess(car).UpdateBoost();
    EXPECT_NEAR(CarTestAccess(car).boostStrenghtValue, 0.2f, 1e-3f);
    EXPECT_NEAR(CarTestAccess(car).boostAccValue, 0.3f, 1e-3f);
    for (int i = 0; i < 26; ++i) CarTestAccess(car).UpdateBoost();
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostStrenghtValue, 0);
    EXPECT_FLOAT_EQ(CarTestAccess(car).boostAccValue, 0);
}

TEST(CarBoostTest, RunningCarSpendsItsBoostInThePhysicsStep) {
    BoostRig b;
    Car& car = *b.car;
    car.boostCurrentStock = 1;
    car.StartUsingBoost();
    b.rig.Steps(50);
    ASSERT_TRUE(CarTestAccess(car).boostInUse);
    EXPECT_NEAR(CarTestAccess(car).boostInUse->TimeLeft, 1.0f, 1e-3f);
    // After 1 s the strength has reached its full 0.4, so the cap is about 1.4 times the normal
    // top speed; 1.39 leaves room for rounding.
    EXPECT_GT(CarTestAccess(car).GetInstantMaxSpeed(), car.carConvertedData.MaxSpeed * 1.39f);
    // About 50 steps of boost are left; one more makes sure that the end has been passed.
    b.rig.Steps(51);
    EXPECT_FALSE(CarTestAccess(car).boostInUse);
    EXPECT_EQ(CarTestAccess(car).boostLevel, 0);
}

// ---- slipstream -----------------------------------------------------------------------------------------

struct Convoy {
    CarRig rig;
    Car* back = nullptr;
    Car* front = nullptr;

    Convoy() {
        back = rig.AddCar({.lane = 0, .settle = false});
        front = rig.AddCar({.lane = 0, .z = 10, .isLocalPlayer = false, .playerId = 2, .settle = false});
        NeutralRoom(rig.Room());
        rig.Room().CarAspirationUpperLowerBound = {-1, 1};
        rig.SetRunning(true);
        // The slipstream works at gaps from 4 to 20, needs 0.5 s to build up, then gives a bonus
        // of up to 0.3, which is kept for 1 s after the car drops out.
        CarTestAccess(*back).aspirationDistanceMinMax = {4, 20};
        back->carData.AspirationBuildUpTime = 0.5f;
        back->carData.AspirationMax = 0.3f;
        back->carData.AspirationVelConservationTime = 1;
        front->carConvertedData.MaxSpeed = 30;
        for (Car* c : {back, front}) {
            // The tests call UpdateAspiration without running physics, so contact with the ground
            // and the driving direction are set by hand.
            c->hasWheelsOnGround = true;
            CarTestAccess(*c).isBackward = false;
        }
    }

    // Puts the front car so that the slipstream gap between the two bodies is `gap`.
    void Gap(float gap, float frontX = -2, float frontY = CarRig::kRestY) {
        const float backZ = 0;
        CarRig::Place(*back, {-2, CarRig::kRestY, backZ});
        // Solves the gap for the front car's z. The gap runs from the back car's leading face to
        // the front car's trailing face, so both half lengths are added. With equal centre offsets
        // these cancel, and a gap of 5 puts the front car 5 plus the two half lengths ahead.
        const float z = gap + backZ - CarTestAccess(*back).center.z + CarTestAccess(*back).extents.z +
                        CarTestAccess(*front).center.z + CarTestAccess(*front).extents.z;
        CarRig::Place(*front, {frontX, frontY, z});
    }
};

// A placement of the front car relative to the back one, and whether it should give a slipstream.
// Lane number and sideways position are separate fields, so each can be wrong while the other is
// right.
struct WindowCase {
    const char* name;
    float gap;
    float frontX;
    float heightDiff;
    int frontLane;
    bool behind;
};

class SlipstreamWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SlipstreamWindowTest, OnlyACarAheadInTheWindowGivesASlipstream) {
    const WindowCase& c = GetParam();
    Convoy convoy;
    convoy.Gap(c.gap, c.frontX, CarRig::kRestY + c.heightDiff);
    // Set by hand, so that a case can give the front car a lane number that does not match its x.
    convoy.front->currentLane = c.frontLane;
    CarTestAccess(*convoy.back).UpdateAspiration(kDt);
    // Both ends of the distance range count as inside: 4 and 20 give a slipstream, 1 and 21 do
    // not. A height difference of 1.5 lies outside the room's bounds of -1 to 1.
    EXPECT_EQ(CarTestAccess(*convoy.back).isBehindCar, c.behind);
}

INSTANTIATE_TEST_SUITE_P(
    Window, SlipstreamWindowTest,
    ::testing::Values(WindowCase{"TooClose", 1, -2, 0, 0, false}, WindowCase{"Inside", 5, -2, 0, 0, true},
                      WindowCase{"AtTheLowerBound", 4, -2, 0, 0, true},
                      WindowCase{"AtTheUpperBound", 20, -2, 0, 0, true}, WindowCase{"TooFar", 21, -2, 0, 0, false},
                      WindowCase{"OtherLane", 5, -2, 0, 1, false}, WindowCase{"TooHigh", 5, -2, 1.5f, 0, false},
                      WindowCase{"OffToTheSide", 5, 2, 0, 0, false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(CarBoostTest, SlipstreamPassesTheFrontCarsOwnBonusOn) {
    Convoy convoy;
    convoy.Gap(6);
    CarTestAccess(*convoy.front).carInFrontSpeed = 10;
    CarTestAccess(*convoy.front).aspirationCurrentValue = 0.5f;
    CarTestAccess(*convoy.back).UpdateAspiration(kDt);
    ASSERT_TRUE(CarTestAccess(*convoy.back).isBehindCar);
    // The front car's top speed of 30 plus its own slipstream at half strength, 10 * 0.5, makes
    // 35. A car in a row of several thus profits from those further ahead as well.
    EXPECT_FLOAT_EQ(CarTestAccess(*convoy.back).carInFrontSpeed, 30 + 10 * 0.5f);
}

TEST(CarBoostTest, SlipstreamBuildsUpPaysAndWearsOff) {
    Convoy convoy;
    Car& car = *convoy.back;
    engine::GameObject* fx = engine::GameObject::Create("Aspiration", car.gameObject());
    engine::GameObject* buildUp = engine::GameObject::Create("BuildUp", fx);
    engine::GameObject* full = engine::GameObject::Create("Full", fx);
    // Both effects start hidden, so that seeing one active later proves that the update switched
    // it on.
    buildUp->SetActive(false);
    full->SetActive(false);
    CarTestAccess(car).aspirationFX = fx;
    convoy.Gap(6);
    int charged = 0;
    convoy.rig.gameplay->events.onSlipstreamCharged.Add([&](const CarController& who) {
        EXPECT_EQ(&who, car.controller.get());
        ++charged;
    });

    int steps = 0;
    while (car.aspirationBuildUpTime < car.carData.AspirationBuildUpTime && steps < 100) {
        // Checked before the update, because the update that completes the build-up is also the
        // one that raises the event.
        EXPECT_EQ(charged, 0) << "not while it builds up";
        CarTestAccess(car).UpdateAspiration(kDt);
        ++steps;
        EXPECT_FLOAT_EQ(CarTestAccess(car).aspirationCurrentValue, 0) << "no bonus during the build-up";
    }
    // 0.5 s at 0.02 s a step makes 25 steps; one step of tolerance covers the rounding of the
    // summed time.
    EXPECT_NEAR(steps, 25, 1);
    EXPECT_TRUE(buildUp->activeSelf());
    EXPECT_FALSE(full->activeSelf());

    EXPECT_EQ(charged, 1) << "once, when it is built up";
    for (int i = 0; i < 40; ++i) CarTestAccess(car).UpdateAspiration(kDt);
    EXPECT_EQ(charged, 1);
    EXPECT_NEAR(CarTestAccess(car).aspirationCurrentValue, 0.3f, 1e-3f);
    EXPECT_TRUE(full->activeSelf());
    EXPECT_GT(CarTestAccess(car).GetTricksValue(Tricks::Aspiration), 0.5f);

    convoy.Gap(60);  // left behind
    // 45 steps are 0.9 s, still within the 1 s for which the bonus is kept. The reward for the
    // trick stops at once all the same, because the car is no longer behind another.
    for (int i = 0; i < 45; ++i) CarTestAccess(car).UpdateAspiration(kDt);
    EXPECT_FALSE(CarTestAccess(car).isBehindCar);
    EXPECT_NEAR(CarTestAccess(car).aspirationCurrentValue, 0.3f, 1e-3f) << "the bonus is kept for a while";
    EXPECT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Aspiration), 0);

    // Brings the time since dropping out to 1.7 s, so the bonus has had 0.7 s to fade. Both timers
    // must then be back at 0 for a new slipstream to build up from the start.
    for (int i = 0; i < 40; ++i) CarTestAccess(car).UpdateAspiration(kDt);
    EXPECT_LT(CarTestAccess(car).aspirationCurrentValue, 1e-3f);
    EXPECT_FLOAT_EQ(CarTestAccess(car).aspirationWearOffTime, 0);
    EXPECT_FLOAT_EQ(car.aspirationBuildUpTime, 0);
    EXPECT_FALSE(buildUp->activeSelf());
    EXPECT_FALSE(full->activeSelf());
}

TEST(CarBoostTest, SlipstreamLeftDuringTheBuildUpGivesNothing) {
    Convoy convoy;
    Car& car = *convoy.back;
    convoy.Gap(6);
    for (int i = 0; i < 10; ++i) CarTestAccess(car).UpdateAspiration(kDt);
    convoy.Gap(60);
    // The 0.2 s built up drain within 5 steps at double speed, so 10 are plenty. The last step may
    // overshoot slightly, hence the check for 0 or less.
    for (int i = 0; i < 10; ++i) CarTestAccess(car).UpdateAspiration(kDt);
    EXPECT_FLOAT_EQ(CarTestAccess(car).aspirationCurrentValue, 0);
    EXPECT_LE(car.aspirationBuildUpTime, 0) << "the build-up drains twice as fast as it grew";
}

// ---- ground boost ---------------------------------------------------------------------------------------

TEST(CarBoostTest, GroundBoostRaisesTheCapThenDecays) {
    BoostRig b;
    Car& car = *b.car;
    b.rig.Room().GroundBoostDuration = 0.5f;
    // The speed share is taken of the top speed, so 0.5 adds half of it; an acceleration share of
    // 1 doubles the acceleration.
    CarTestAccess(car).groundBoostSpeed = 0.5f;
    CarTestAccess(car).groundBoostAcc = 1;
    // Both values are read before the activation, as the baseline for the raised values and for
    // the return at the end.
    const float cap = CarTestAccess(car).GetInstantMaxSpeed();
    const float acc = CarTestAccess(car).GetInstantAcceleration();

    car.ActivateGroundBoost();
    EXPECT_FLOAT_EQ(CarTestAccess(car).GetInstantMaxSpeed(), cap + car.carConvertedData.MaxSpeed * 0.5f);
    EXPECT_NEAR(CarTestAccess(car).GetInstantAcceleration(), acc * 2, 1e-3f);
    // The duration of 0.5 s is 25 steps. Stopping one short, and crossing the end with two more,
    // keeps the test independent of how the 25th step rounds.
    for (int i = 0; i < 24; ++i) CarTestAccess(car).UpdateGroundBoost(kDt);
    EXPECT_FLOAT_EQ(CarTestAccess(car).groundBoostCurrentValue, 1) << "full strength for the whole duration";
    for (int i = 0; i < 2; ++i) CarTestAccess(car).UpdateGroundBoost(kDt);
    for (int i = 0; i < 40; ++i) CarTestAccess(car).UpdateGroundBoost(kDt);
    EXPECT_LT(CarTestAccess(car).groundBoostCurrentValue, 1e-3f);
    EXPECT_NEAR(CarTestAccess(car).GetInstantMaxSpeed(), cap, 0.05f);
}

// ---- powers ---------------------------------------------------------------------------------------------

struct StealthRig : BoostRig {
    std::shared_ptr<engine::Material> own = engine::Material::Create();
    std::shared_ptr<engine::Material> ghostMat = engine::Material::Create();
    engine::MeshRenderer* body = nullptr;
    std::vector<engine::Collider*> carColliders;
    int carLayer = engine::Layers::NameToLayer("Car");
    int roadOnly = engine::Layers::NameToLayer("RoadOnly");

    StealthRig() {
        car->carData.BoostType = BoostType::Stealth;
        CarTestAccess(*car).ghostMaterial = ghostMat;
        body = engine::GameObject::Create("Body", car->gameObject())->AddComponent<engine::MeshRenderer>();
        body->SetMaterial(own);
        // Registers the renderer together with its normal material, the one expected back on the
        // body when the ghost mode ends.
        CarTestAccess(*car).meshAndMat.emplace_back(body, own);
        std::vector<engine::Collider*> all;
        car->gameObject()->GetComponentsInChildren(all, true);
        for (auto* c : all) {
            // Collected while the car is still solid. Colliders on other layers are left out,
            // since the tests expect a change of layer for those on the car layer alone.
            if (c->gameObject()->layer() == carLayer) carColliders.push_back(c);
        }
    }

    void ToMaxLevel() {
        // Three units pay for the three presses, which climb to level 3 without a step in between.
        car->boostCurrentStock = 3;
        for (int i = 0; i < 3; ++i) car->StartUsingBoost();
    }
};

TEST(CarBoostTest, StealthGhostsTheBodyAndTurnsSolidAgainAfterwards) {
    StealthRig s;
    ASSERT_GE(s.carLayer, 0);
    ASSERT_GE(s.roadOnly, 0);
    // With an empty list the loops over the colliders would pass without checking anything.
    ASSERT_FALSE(s.carColliders.empty());
    s.ToMaxLevel();
    for (auto* c : s.carColliders) EXPECT_EQ(c->gameObject()->layer(), s.roadOnly);
    EXPECT_EQ(s.body->sharedMaterial(), s.ghostMat);
    ASSERT_TRUE(CarTestAccess(*s.car).projector);
    EXPECT_FALSE(CarTestAccess(*s.car).projector->enabled());

    CarTestAccess(*s.car).StopUsingBoost();
    EXPECT_EQ(s.body->sharedMaterial(), s.own);
    EXPECT_TRUE(CarTestAccess(*s.car).projector->enabled());
    // The look returns at once, while the colliders wait for a routine that runs with the frames.
    // Until then the car still drives through others.
    EXPECT_TRUE(CarTestAccess(*s.car).unghostRoutine);
    for (auto* c : s.carColliders) EXPECT_EQ(c->gameObject()->layer(), s.roadOnly) << "solid only after a frame";

    s.rig.Frames(2);
    for (auto* c : s.carColliders) EXPECT_EQ(c->gameObject()->layer(), s.carLayer);
    EXPECT_FALSE(CarTestAccess(*s.car).unghostRoutine);
}

TEST(CarBoostTest, LowerLevelsOfAStealthCarLeaveItSolid) {
    StealthRig s;
    // Two units reach level 2. Ghosting belongs to the highest level, so neither the layers change
    // nor is there a routine to start afterwards.
    s.car->boostCurrentStock = 2;
    s.car->StartUsingBoost();
    s.car->StartUsingBoost();
    for (auto* c : s.carColliders) EXPECT_EQ(c->gameObject()->layer(), s.carLayer);
    CarTestAccess(*s.car).StopUsingBoost();
    EXPECT_FALSE(CarTestAccess(*s.car).unghostRoutine);
}

TEST(CarBoostTest, LeavingStealthInsideACarOfTheSameLaneWrecksIt) {
    StealthRig s;
    Car* victim = s.rig.AddCar({.lane = 0, .z = 30, .isLocalPlayer = false, .playerId = 2, .settle = false});
    Car* bystander = s.rig.AddCar({.lane = 1, .z = 30, .isLocalPlayer = false, .playerId = 3, .settle = false});
    // Called again because the two rivals were added after the rig had been set running.
    s.rig.SetRunning(true);
    s.ToMaxLevel();
    // The overlap is made after the car has become a ghost; as solid bodies the two would collide
    // right away. Half a metre apart in the same lane they share the same space.
    CarRig::Place(*s.car, {-2, CarRig::kRestY, 30.5f});
    CarRig::Place(*victim, {-2, CarRig::kRestY, 30});
    // Level with the victim but in the other lane, to show that the wreck depends on the lane and
    // not just on the distance along the road.
    CarRig::Place(*bystander, {2, CarRig::kRestY, 30});
    s.car->currentLane = victim->currentLane = 0;
    bystander->currentLane = 1;
    s.rig.Steps(1);

    CarTestAccess(*s.car).StopUsingBoost();
    // Gives the routine time to look for a car in the same place, wreck it and make the colliders
    // solid again. The contact recorded on the stealth car names its victim.
    s.rig.Frames(3);
    EXPECT_FALSE(victim->alive);
    EXPECT_TRUE(bystander->alive);
    EXPECT_EQ(CarTestAccess(*s.car).lastContact.car.get(), victim);
    EXPECT_FALSE(CarTestAccess(*s.car).unghostRoutine);
    for (auto* c : s.carColliders) EXPECT_EQ(c->gameObject()->layer(), s.carLayer);
}

}  // namespace
}  // namespace cargame
