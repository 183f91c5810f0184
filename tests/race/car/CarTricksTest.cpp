/*
 * Checks how a car earns boost and changes state by spinning, landing, reversing and drifting.
 * Most tests build a TrickRig, pose the car, write carState and the tricksValues counters through
 * CarTestAccess, call one rule such as UpdateGroundState, UpdateDrift or UpdateTricks, and read
 * back the state, the counters and boostCurrentStock. No physics step runs between staging and
 * checking, so the test itself must set every input a rule reads before it calls the rule.
 * HeldTrickInTheAirTurnsTheCar is the exception: it holds the switch input and lets whole steps
 * carry it through to the spin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/physics/Rigidbody.h"
#include "race/car/Car.h"
#include "tests/race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using testing::CarRig;

// A lone running car whose boost gains tell which counter paid.
struct TrickRig {
    CarRig rig;
    // Set by the constructor and not owned here; use it only while the rig lives.
    Car* car = nullptr;

    explicit TrickRig(int lane = 0) {
        car = rig.AddCar({.lane = lane});
        // AddCar leaves converted tuning in the car, so these fixed numbers are written after it;
        // set earlier, they would be lost.
        car->carConvertedData.BoostData = {std::make_shared<BoostConvertedData>(2.0f, 0.4f, 0.6f, 10.0f),
                                           std::make_shared<BoostConvertedData>(3.0f, 0.5f, 0.7f, 10.0f)};
        // Compared with the size of the cosine between the car's heading and the track: at 120
        // degrees it is 0.5, below 0.6, and the car drifts; at 180 it is 1 and it does not.
        car->carData.DriftThreshold = 0.6f;
        car->carConvertedData.DriftDistance = 10;
        // Added to DriftFactor per step, so a drift from 0 takes 1 / 0.02 = 50 steps to recover.
        car->carConvertedData.DriftRecovery = 0.02f;
        RoomData& room = rig.Room();
        room.IncrementBoostMinMax = {1, 1};  // no catch-up scaling
        room.IncrementBoostWhenIDLE = 0;
        // The three gains differ by powers of ten, so the stock shows its source: 0.01 is a spin,
        // 0.1 a drift, and 0.11 would be both.
        room.IncrementBoostWhenREVERSE = 0.001f;
        room.IncrementBoostWhenAIRTRICKS = 0.01f;
        room.IncrementBoostWhenDRIFT = 0.1f;
        rig.SetRunning(true);
    }

    // Heading and place without moving, as the physics step sees them.
    void Pose(float yaw, bool grounded, float z = 0) {
        // x = -2 is the middle of lane 0, and the height is the one at which the car rests on its
        // wheels.
        CarRig::Place(*car, {-2, CarRig::kRestY, z}, yaw);
        car->hasWheelsOnGround = grounded;
        // No step runs to refresh these flags, so they are derived here. A yaw of 120 gives a dot
        // product of -0.5 and counts as backward; at 90 it is about zero and rounding decides the
        // sign.
        CarTestAccess(*car).isBackward = glm::dot(car->transform().forward(), engine::math::Forward()) < 0;
    }
};

// ---- aerial tricks --------------------------------------------------------------------------------------

TEST(CarTricksTest, TrickStartsOnlyInTheAirAndStopsOnRelease) {
    TrickRig t;
    Car& car = *t.car;
    CarTestAccess(car).carState = CarState::Normal;
    t.Pose(0, true);
    car.StartAerialTrick();
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Normal);

    // Only the ground flag differs from the refused attempt above, so the flag alone decides.
    t.Pose(0, false);
    car.StartAerialTrick();
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Tricking);
    EXPECT_EQ(CarTestAccess(car).nextTrick, TrickType::SwitchRight) << "lane 0 spins toward lane 1";
    car.StopAerialTrick();
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Normal);

    // The spin direction is read from currentLane when the trick starts, so changing the field is
    // enough; the car need not move.
    car.currentLane = 1;
    car.StartAerialTrick();
    EXPECT_EQ(CarTestAccess(car).nextTrick, TrickType::SwitchLeft);

    CarTestAccess(car).carState = CarState::Drifting;
    car.StopAerialTrick();
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Drifting) << "release only ends a trick";
}

// Calls the trick update once on a car already turning at a known rate, then checks the counter
// and the pair of pushes it leaves for the body.
TEST(CarTricksTest, TrickPushesSpinTheCarAndCountItsYaw) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(0, false, 20);
    CarTestAccess(car).carState = CarState::Tricking;
    CarTestAccess(car).nextTrick = TrickType::SwitchRight;
    car.carConvertedData.RotationSpeed = 5;
    car.mainRigidbody->SetAngularVelocity({0, 2, 0});
    CarTestAccess(car).tricksValues[Tricks::Rotate] = 0;

    CarTestAccess(car).UpdateAerialTrick();
    const engine::Vector3 p = car.transform().position();
    // 2 rad/s is 114.6 degrees per second; over one step of 0.02 s that adds about 2.29 degrees.
    EXPECT_NEAR(CarTestAccess(car).GetTricksValue(Tricks::Rotate), 2 * 57.29578f * CarRig::kStep, 1e-3f);
    // The push acts one unit to the car's right and points along its nose, with RotationSpeed as
    // its strength. Right cross forward is (1,0,0) x (0,0,1) = (0,-1,0), so SwitchRight spins the
    // car with a negative y rate. The opposite push cancels the forward thrust and leaves the
    // turn.
    EXPECT_NEAR(glm::distance(CarTestAccess(car).forceUpPoint, p + car.transform().right()), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(CarTestAccess(car).forceUp, car.transform().forward() * 5.0f), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(CarTestAccess(car).forceDown, -car.transform().forward() * 5.0f), 0, 1e-4f);

    // The call above left pushes of length 5, so this shows that they are wiped and not merely
    // left unchanged.
    CarTestAccess(car).carState = CarState::Normal;
    CarTestAccess(car).UpdateAerialTrick();
    EXPECT_EQ(CarTestAccess(car).forceUp, engine::Vector3(0, 0, 0)) << "no trick, no push";
    EXPECT_EQ(CarTestAccess(car).forceDownPoint, engine::Vector3(0, 0, 0));
}

TEST(CarTricksTest, HeldTrickInTheAirTurnsTheCar) {
    TrickRig t;
    Car& car = *t.car;
    car.carConvertedData.RotationSpeed = 20;
    CarTestAccess(car).carState = CarState::Normal;
    CarRig::Place(car, {-2, 20, 50});  // high above the road: a long fall
    // The test runs for 103 steps, about two seconds, in which a free fall would cover roughly the
    // 20 m below the car and a landing would end the trick.
    car.mainRigidbody->SetUseGravity(false);
    // Lets the physics step find the wheels off the road first, because a trick cannot start while
    // hasWheelsOnGround is set.
    t.rig.Steps(2);
    ASSERT_FALSE(car.hasWheelsOnGround);
    car.controller->SetSwitchInput(true);  // the driver holds switch in the air
    t.rig.Steps(5);
    ASSERT_EQ(CarTestAccess(car).carState, CarState::Tricking);
    // A positive turn about world up takes the nose toward +x; SwitchRight turns it toward -x.
    EXPECT_LT(car.mainRigidbody->angularVelocity().y, -0.1f);
    EXPECT_LT(car.transform().forward().x, 0);
    t.rig.Steps(35);
    // The turn rate is negative here and the counter still rises, so yaw is counted by its size,
    // whichever way the car spins.
    EXPECT_GT(CarTestAccess(car).GetTricksValue(Tricks::Rotate), 10);

    car.controller->SetSwitchInput(false);
    t.rig.Steps(1);
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Normal) << "releasing switch ends the trick";
    t.rig.Steps(60);
    EXPECT_LT(std::abs(car.mainRigidbody->angularVelocity().y), 0.5f) << "the spin dies out under the air drag";
}

// One counter value and the boost that a single UpdateTricks call must add for it.
struct CounterCase {
    const char* name;
    Tricks counter;
    float value;
    float expectedGain;
};

class TrickPayTest : public ::testing::TestWithParam<CounterCase> {};

// Starts from an empty stock with one counter written, so the stock after one call is that
// counter's pay for one step.
TEST_P(TrickPayTest, CountersAboveTheirThresholdPayBoost) {
    const CounterCase& c = GetParam();
    TrickRig t;
    CarTestAccess(*t.car).tricksValues[c.counter] = c.value;
    CarTestAccess(*t.car).UpdateTricks();
    EXPECT_NEAR(t.car->boostCurrentStock, c.expectedGain, 1e-6f);
}

// The rows sit on both sides of each bound, which is strict: a rotation of exactly 180 pays
// nothing and 181 pays 0.01. Air time pays nothing however long it is.
INSTANTIATE_TEST_SUITE_P(Counters, TrickPayTest,
                         ::testing::Values(CounterCase{"RotateAt180", Tricks::Rotate, 180, 0},
                                           CounterCase{"RotateAbove180", Tricks::Rotate, 181, 0.01f},
                                           CounterCase{"DriftAt10", Tricks::Drift, 10, 0},
                                           CounterCase{"DriftAbove10", Tricks::Drift, 10.5f, 0.1f},
                                           CounterCase{"AirPaysNothing", Tricks::Air, 500, 0}),
                         [](const ::testing::TestParamInfo<CounterCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so the case names are written as single words.
                             return std::string(info.param.name);
                         });

// Takedown drops by 0.02 a call and stops at zero: 0.03, 0.01, then 0 instead of -0.01. A negative
// Landing value goes straight to zero.
TEST(CarTricksTest, TakedownAndLandingCountersFallToZero) {
    TrickRig t;
    CarTestAccess(*t.car).tricksValues[Tricks::Takedown] = 0.03f;
    CarTestAccess(*t.car).tricksValues[Tricks::Landing] = -0.5f;
    CarTestAccess(*t.car).UpdateTricks();
    EXPECT_NEAR(CarTestAccess(*t.car).GetTricksValue(Tricks::Takedown), 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(CarTestAccess(*t.car).GetTricksValue(Tricks::Landing), 0);
    CarTestAccess(*t.car).UpdateTricks();
    EXPECT_FLOAT_EQ(CarTestAccess(*t.car).GetTricksValue(Tricks::Takedown), 0);
}

// ---- ground, air and landing ----------------------------------------------------------------------------

struct LandingCase {
    const char* name;
    float yaw;
    // Degrees of spin already counted when the wheels touch; 90 is enough for a landed trick and
    // 89 is not.
    float rotate;
    // What UpdateGroundState returns: false when a crosswise landing starts a slide.
    bool stepGoesOn;
    CarState state;
    // Both the Landing counter and the number of onTrickLanded calls, since a landed trick raises
    // each by one.
    float landing;
};

class LandingTest : public ::testing::TestWithParam<LandingCase> {};

// Stages the moment of touchdown: wheels on the ground while the state is still Tricking and the
// air and spin counters are still filled.
TEST_P(LandingTest, LandingDependsOnHeadingAndSpin) {
    const LandingCase& c = GetParam();
    TrickRig t;
    Car& car = *t.car;
    t.Pose(c.yaw, true, 40);
    CarTestAccess(car).carState = CarState::Tricking;
    CarTestAccess(car).tricksValues[Tricks::Rotate] = c.rotate;
    CarTestAccess(car).tricksValues[Tricks::Air] = 1.5f;
    CarTestAccess(car).tricksValues[Tricks::Landing] = 0;
    int callOuts = 0;
    // The handler reports the spin from before the landing, so the event must be raised before
    // Rotate is cleared. It captures locals by reference and must not be called after this test
    // ends.
    t.rig.gameplay->events.onTrickLanded.Add([&](const CarController& who, float degrees) {
        EXPECT_EQ(&who, car.controller.get());
        EXPECT_FLOAT_EQ(degrees, c.rotate);
        ++callOuts;
    });

    EXPECT_EQ(CarTestAccess(car).UpdateGroundState(false), c.stepGoesOn);
    EXPECT_EQ(callOuts, c.landing) << "the screens hear of a landed trick";
    EXPECT_EQ(CarTestAccess(car).carState, c.state);
    EXPECT_FLOAT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Landing), c.landing);
    if (c.stepGoesOn) {
        EXPECT_FLOAT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Air), 0);
        EXPECT_FLOAT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Rotate), 0);
    } else {
        EXPECT_FLOAT_EQ(CarTestAccess(car).DriftFactor, 0) << "a sideways landing slides with no grip at all";
        // The slide lasts until the car's z of 40 plus five times DriftDistance, which is 90.
        EXPECT_FLOAT_EQ(CarTestAccess(car).DriftEndPosition, 40 + 10 * 5);
    }
}

// Two limits act on the size of the cosine. A landed trick needs a value somewhere above 0.87,
// since 20 degrees passes and 30 fails; a slide starts below DriftThreshold, 0.6, so 30 degrees is
// neither a trick nor a drift.
INSTANTIATE_TEST_SUITE_P(
    Landings, LandingTest,
    ::testing::Values(LandingCase{"StraightAfterAHalfTurn", 0, 90, true, CarState::Normal, 1},
                      LandingCase{"StraightWithoutSpin", 0, 89, true, CarState::Normal, 0},
                      LandingCase{"SlightlyOffAfterASpin", 20, 200, true, CarState::Normal, 1},  // cos 20 = 0.94
                      LandingCase{"NotStraightEnough", 30, 200, true, CarState::Normal, 0},      // cos 30 = 0.87
                      LandingCase{"BackwardButAlongTheTrack", 180, 200, true, CarState::Normal, 1},
                      LandingCase{"Crosswise", 90, 200, false, CarState::Drifting, 0},
                      LandingCase{"CrosswiseBackward", 120, 0, false, CarState::Drifting, 0}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST(CarTricksTest, AirTimeCountsAndLaneCountersResetInTheAir) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(0, false);
    CarTestAccess(car).tricksValues[Tricks::Air] = 0;
    // Nonzero leftovers, so that the reset in the air can be seen.
    CarTestAccess(car).ForcedLaneCount = 7;
    CarTestAccess(car).ForcedDirectionCount = 9;
    EXPECT_TRUE(CarTestAccess(car).UpdateGroundState(false));
    EXPECT_FLOAT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Air), CarRig::kStep);
    EXPECT_EQ(CarTestAccess(car).ForcedLaneCount, 0);
    EXPECT_EQ(CarTestAccess(car).ForcedDirectionCount, 0);
    EXPECT_TRUE(CarTestAccess(car).UpdateGroundState(false));
    EXPECT_FLOAT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Air), 2 * CarRig::kStep) << "counted once per step";
}

// Faces the car down the track and moves it that way; the same call must count the distance and
// pay the boost.
TEST(CarTricksTest, ReversingOnTheGroundCountsAndPays) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(180, true, 30);
    CarTestAccess(car).carState = CarState::Normal;
    car.mainRigidbody->SetVelocity({0, 0, -10});
    CarTestAccess(car).tricksValues[Tricks::Reverse] = 0;
    EXPECT_TRUE(CarTestAccess(car).UpdateGroundState(true));
    // Follows the signed z speed, so reversing drives it below zero: -10 * 0.02 * 0.5 = -0.1.
    EXPECT_NEAR(CarTestAccess(car).GetTricksValue(Tricks::Reverse), -10 * CarRig::kStep * 0.5f, 1e-6f);
    EXPECT_NEAR(car.boostCurrentStock, 0.001f, 1e-7f);
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Normal) << "along the track: no drift";

    CarTestAccess(car).carState = CarState::Drifting;
    // The stock must stay at the single gain from the first call; a second payment would make it
    // 0.002.
    CarTestAccess(car).UpdateGroundState(true);
    EXPECT_NEAR(car.boostCurrentStock, 0.001f, 1e-7f) << "a drifting car does not earn the reverse gain";
}

TEST(CarTricksTest, CrosswiseBackwardOnTheGroundStartsAGentleDrift) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(120, true, 30);  // |cos 120| = 0.5 < 0.6
    CarTestAccess(car).carState = CarState::Normal;
    // Unlike a crosswise landing, this drift lets the step go on. It is also milder: it starts at
    // a factor of 0.2 instead of 0 and ends after half of DriftDistance instead of five times it.
    EXPECT_TRUE(CarTestAccess(car).UpdateGroundState(true));
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Drifting);
    EXPECT_FLOAT_EQ(CarTestAccess(car).DriftFactor, 0.2f);
    EXPECT_FLOAT_EQ(CarTestAccess(car).DriftEndPosition, 30 + 10 * 0.5f);
}

// ---- drift ----------------------------------------------------------------------------------------------

// Steps of UpdateDrift until the factor is fully back.
int StepsToRecover(Car& car) {
    // The car does not move between these calls, so it stays on the same side of DriftEndPosition
    // throughout. The limit of 500 ends the loop if the factor never reaches 1.
    int steps = 0;
    while (CarTestAccess(car).DriftFactor < 1 && steps < 500) {
        CarTestAccess(car).UpdateDrift();
        ++steps;
    }
    return steps;
}

struct RecoveryCase {
    const char* name;
    // Positive while the end still lies ahead of the car, negative once the car has passed it.
    float endOffset;  // DriftEndPosition relative to the car
    int steps;
};

class DriftRecoveryTest : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(DriftRecoveryTest, FactorRecoversByTheDriftRecoveryPerStep) {
    const RecoveryCase& c = GetParam();
    TrickRig t;
    Car& car = *t.car;
    t.Pose(90, true, 100);  // crosswise: no straight-line shortcut
    CarTestAccess(car).StartDrifting(5, 0);
    // Written after StartDrifting, so the staged offset is the one in force when the recovery
    // begins.
    CarTestAccess(car).DriftEndPosition = 100 + c.endOffset;
    EXPECT_EQ(StepsToRecover(car), c.steps);
    // The step that brings the factor to 1 does not end the drift; the state changes on the
    // following call.
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Drifting);
    CarTestAccess(car).UpdateDrift();
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Normal) << "the drift ends once the factor is back at 1";
}

// Before the end position the factor gains 0.02 a step, 50 steps in all; past it the rate doubles
// to 0.04 and 25 steps are enough.
INSTANTIATE_TEST_SUITE_P(Recovery, DriftRecoveryTest,
                         ::testing::Values(RecoveryCase{"BeforeTheEndPosition", 50, 50},
                                           RecoveryCase{"PastTheEndPosition", -1, 25}),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CarTricksTest, StraightDriftRecoversSooner) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(0, true, 100);
    CarTestAccess(car).StartDrifting(5, 0.2f);
    // From 0.2 the plain rate would need 0.8 / 0.02 = 40 steps, so any smaller count proves the
    // extra recovery of a straight car.
    EXPECT_LT(StepsToRecover(car), 40);
}

TEST(CarTricksTest, DriftPullsTowardTopSpeedAndCountsTheSlide) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(90, true, 100);
    car.carConvertedData.MaxSpeed = 30;
    CarTestAccess(car).StartDrifting(5, 0.5f);
    car.mainRigidbody->SetVelocity({3, 0, 20});
    car.mainRigidbody->SetAngularVelocity({0, 0, 0});
    CarTestAccess(car).UpdateDrift();
    // The start value of 0.5 plus one recovery of 0.02: the factor is raised before it is used.
    const float factor = 0.52f;
    const float speed = glm::length(engine::Vector3(3, 0, 20));
    // The speed is about 20.22, so z becomes 20 + 9.78 * 0.52, about 25.08. The car points along
    // x, yet the whole pull goes into z, down the track.
    EXPECT_NEAR(car.mainRigidbody->velocity().z, 20 + (30 - speed) * factor, 1e-3f);
    // Counted from the z speed before the pull: 20 * 0.02 * 0.5 = 0.2.
    EXPECT_NEAR(CarTestAccess(car).GetTricksValue(Tricks::Drift), 20 * CarRig::kStep * 0.5f, 1e-5f);

    // Set again because the first call changed it; with no sideways speed the count is cleared,
    // not just held.
    car.mainRigidbody->SetVelocity({0, 0, 20});
    CarTestAccess(car).UpdateDrift();
    EXPECT_FLOAT_EQ(CarTestAccess(car).GetTricksValue(Tricks::Drift), 0) << "no slide, no drift count";
}

TEST(CarTricksTest, DriftEndsAsSoonAsTheCarLeavesTheGround) {
    TrickRig t;
    Car& car = *t.car;
    t.Pose(90, true, 100);
    CarTestAccess(car).StartDrifting(5, 0);
    CarTestAccess(car).UpdateDrift();
    ASSERT_EQ(CarTestAccess(car).carState, CarState::Drifting);
    car.hasWheelsOnGround = false;
    // One call both restores full grip and ends the drift, without the extra step that a normal
    // recovery takes.
    CarTestAccess(car).UpdateDrift();
    EXPECT_FLOAT_EQ(CarTestAccess(car).DriftFactor, 1);
    EXPECT_EQ(CarTestAccess(car).carState, CarState::Normal);
}

TEST(CarTricksTest, DriftCounterIsClearedOutsideADrift) {
    TrickRig t;
    CarTestAccess(*t.car).carState = CarState::Normal;
    // Above the paying bound of 10, so a count left standing after a drift would go on earning
    // boost.
    CarTestAccess(*t.car).tricksValues[Tricks::Drift] = 12;
    CarTestAccess(*t.car).DriftFactor = 0.4f;
    CarTestAccess(*t.car).UpdateDrift();
    EXPECT_FLOAT_EQ(CarTestAccess(*t.car).GetTricksValue(Tricks::Drift), 0);
    EXPECT_FLOAT_EQ(CarTestAccess(*t.car).DriftFactor, 1);
}

}  // namespace
}  // namespace cargame
