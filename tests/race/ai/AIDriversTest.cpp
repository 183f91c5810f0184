/*
 * Checks the computer drivers' decisions by stepping them by hand on a small rig of cars. A
 * driver's Step reads and rewrites two raw inputs, the switch and the boost: a negative value is
 * released, zero or more is pressed. Both carry over from one call to the next, so the order of
 * steps within a test matters. A test sets the car's state and the driver's timers, steps once or
 * more and looks at the inputs; the tests of AISmart also lay colliders on the road for it to see.
 * Chances are measured over hundreds of steps with a seeded random source.
 */
#include <gtest/gtest.h>

#include "engine/assets/ProjectSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/ai/AIBoost.h"
#include "race/ai/AIDefault.h"
#include "race/ai/AIPad.h"
#include "race/ai/AIRandom.h"
#include "race/ai/AISmart.h"
#include "race/ai/AISwitch.h"
#include "race/ai/AITakedown.h"
#include "race/control/ControlRig.h"
#include "race/track/TriggerController.h"
#include "tests/race/support/CarTestAccess.h"
#include "tests/support/CaseNames.h"

using namespace cargame;
using cargame::testing::ControlRig;

namespace {

// Drivers are stepped directly with the two raw inputs, after one frame so the frame delta is 1/60 s.
class AIDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed, set before the first driver is added, makes the drawn timers and the
        // measured shares repeatable.
        engine::Random::Global().Seed(11);
        self = rig.AddDriver({.x = -2, .z = 0});
        rig.Frame();
    }

    ControlRig rig;
    ControlRig::Driver self;
    // Both inputs start released. Step takes them by reference, so a test that needs a held button
    // sets 0 here first.
    int sw = -1;
    int bo = -1;
};

// ---- who waits for the start -------------------------------------------------------------------------------

struct WaitCase {
    AIType type;
    bool actsBeforeStart;
};

class AIWaitTest : public AIDriverTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(AIWaitTest, OnlyRandomAndPadActBeforeTheStart) {
    self.car->isRunning = false;
    // A stock of 3 gives the boosting drivers a reason to act, so a driver that stays quiet does
    // so because the race isn't running.
    self.car->boostCurrentStock = 3;
    AIBase* driver = self.controller->SetAiType(GetParam().type);
    ASSERT_NE(driver, nullptr);
    // The pad acts on keys alone, so it needs a base key and a pressed boost key; the frame lets
    // the injected key reach the input state.
    if (auto* pad = dynamic_cast<AIPad*>(driver)) {
        pad->SetBaseKeycode(engine::KeyCode::A);
        engine::Input::InjectKey(engine::KeyCode::E, true);  // A + 4: the boost key
        rig.Frame();
    }
    // Thirty steps of 1/60 s are half a second. A change of either input from -1 counts as acting.
    for (int i = 0; i < 30; ++i) driver->Step(sw, bo);
    const bool acted = sw != -1 || bo != -1;
    EXPECT_EQ(acted, GetParam().actsBeforeStart);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AIWaitTest,
                         ::testing::Values(WaitCase{AIType::Default, false}, WaitCase{AIType::Smart, false},
                                           WaitCase{AIType::Boost, false}, WaitCase{AIType::Switch, false},
                                           WaitCase{AIType::Easy, false}, WaitCase{AIType::Random, true},
                                           WaitCase{AIType::Pad, true}));

// ---- AIDefault ----------------------------------------------------------------------------------------------

TEST_F(AIDriverTest, DefaultBoostsWhenTheStockReachesADrawnLevel) {
    AIDefault ai(self.controller, self.car);
    // With 100 s on the switch timer no lane change falls into this test.
    ai.switchIn = 100;
    self.car->boostCurrentStock = 0;
    ai.Step(sw, bo);
    EXPECT_EQ(bo, 0) << "the first target is 0: fires at once";
    EXPECT_GE(ai.useLevelBoost, 1);
    EXPECT_LE(ai.useLevelBoost, 3);
    // The level itself is enough: with a target of 2, a stock of 1.99 keeps the boost released and
    // 2 fires it.
    self.car->boostCurrentStock = static_cast<float>(ai.useLevelBoost) - 0.01f;
    ai.Step(sw, bo);
    EXPECT_EQ(bo, -1);
    self.car->boostCurrentStock = static_cast<float>(ai.useLevelBoost);
    ai.Step(sw, bo);
    EXPECT_EQ(bo, 0);

    // Every drawn level lies in 1 .. GetMaxBoost().
    bool seen[4] = {};
    // A stock of 3 meets any target from 1 to 3, so each step fires and draws a new one: 300
    // draws, enough to see all three levels.
    for (int i = 0; i < 300; ++i) {
        self.car->boostCurrentStock = 3;
        ai.Step(sw, bo);
        ASSERT_GE(ai.useLevelBoost, 1);
        ASSERT_LE(ai.useLevelBoost, 3);
        seen[ai.useLevelBoost] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(AIDriverTest, DefaultSwitchTimerReleasesThenPressesAgain) {
    AIDefault ai(self.controller, self.car);
    self.car->boostCurrentStock = 0;
    // A target of 5 is out of reach for an empty stock, which leaves the switch as the only input
    // at work.
    ai.useLevelBoost = 5;
    // One frame takes about 0.0167 s: after the first step 0.0033 s are left, and the second step
    // takes the timer below zero.
    ai.switchIn = 0.02f;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1) << "timer not yet run out";
    ai.Step(sw, bo);
    EXPECT_EQ(sw, 0) << "expired while released: press and draw a new time";
    EXPECT_GE(ai.switchIn, 0);
    EXPECT_LE(ai.switchIn, 8);
    // Releasing doesn't draw a new time. The timer therefore stays expired, and the step after the
    // release presses again and draws, so a lane change is a release followed by a press.
    ai.switchIn = 0;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1) << "expired while pressed: release";
    ai.Step(sw, bo);
    EXPECT_EQ(sw, 0) << "still expired: the new press of a lane change";
    EXPECT_GE(ai.switchIn, 0);
}

TEST_F(AIDriverTest, DefaultTricksThroughAFlightDecidedAtTheLanding) {
    AIDefault ai(self.controller, self.car);
    ai.switchIn = 100;
    ai.useLevelBoost = 5;
    int tricked = 0;
    const int flights = 400;
    // Each flight is one step on the ground, where the choice is made, and three in the air, where
    // the switch must follow that choice without a new draw.
    for (int i = 0; i < flights; ++i) {
        self.car->hasWheelsOnGround = true;
        ai.Step(sw, bo);  // landing frame: the decision
        const bool decided = ai.shouldTrickNext;
        self.car->hasWheelsOnGround = false;
        for (int f = 0; f < 3; ++f) {
            ai.Step(sw, bo);
            ASSERT_EQ(sw >= 0, decided);
        }
        tricked += decided ? 1 : 0;
    }
    // For an even chance over 400 flights the standard deviation is 0.025, so 0.08 allows a little
    // over three of them.
    EXPECT_NEAR(static_cast<double>(tricked) / flights, 0.5, 0.08);

    // No new decision while the car stays on the ground.
    self.car->hasWheelsOnGround = true;
    // This step takes the landing and its decision. The flag is then forced to true, and a new
    // draw in the next 20 steps would soon clear it.
    ai.Step(sw, bo);
    ai.shouldTrickNext = true;
    for (int i = 0; i < 20; ++i) ai.Step(sw, bo);
    EXPECT_TRUE(ai.shouldTrickNext);
}

// ---- AISmart -----------------------------------------------------------------------------------------------

// A flat ground box under each lane; the heights are the tops of the two boxes.
class AISmartTest : public AIDriverTest {
protected:
    void SetUp() override {
        AIDriverTest::SetUp();
        // The driver tells the road, the triggers and the pickups apart by the project's layers.
        engine::ProjectSettings::ReadFile(std::string(CARGAME_SOURCE_ASSETS) + "/Settings/Project.json")
            .Apply(rig.world);
    }
    // Puts a road box under lane 0 and, unless lane1 is false, one under lane 1. Without the
    // second box the other lane is a gap.
    void Ground(float lane0Top, float lane1Top, bool lane1 = true) {
        MakeBox("Lane0", -2, lane0Top);
        if (lane1) MakeBox("Lane1", 2, lane1Top);
        // The boxes were moved through their transforms; the sync carries those positions into the
        // physics world before a driver casts rays.
        engine::Physics::SyncTransforms();
    }
    void MakeBox(const char* name, float x, float top) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The box is 1 m high, so its centre lies half a metre under the wanted top: a top of 0.3
        // puts it at -0.2. Being 400 m long, it reaches from z = -200 to 200.
        go->transform().SetPosition({x, top - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 400});
        go->SetLayer(engine::Layers::NameToLayer("Road"));
    }
};

TEST_F(AISmartTest, ClosestCarAheadSeesOnlyItsLaneUpToTenMetres) {
    auto near = rig.AddDriver({.x = -2, .z = 6});
    rig.AddDriver({.x = -2, .z = 8});
    rig.AddDriver({.x = -2, .z = -3});  // behind
    rig.AddDriver({.x = 2, .z = 2});    // other lane
    AISmart ai(self.controller, self.car);
    float distance = 0;
    // Four cars are around, but the one behind and the one in the other lane don't count; of those
    // at 6 m and 8 m the nearer wins.
    EXPECT_EQ(ai.ClosestCarAhead(0, distance), near.car);
    EXPECT_FLOAT_EQ(distance, 6);
    ControlRig::SetZ(*near.car, 10);  // exactly 10 m: not found; the 8 m one is
    EXPECT_NE(ai.ClosestCarAhead(0, distance), near.car);
    EXPECT_FLOAT_EQ(distance, 8);

    // Index 4 is the fifth driver added, the car in the other lane. Moved to 12 m it leaves that
    // lane empty within range, and the distance then reads 10, the limit.
    auto other = rig.gameplay->players[4];
    ControlRig::SetZ(*other->m_playerCar, 12);
    EXPECT_EQ(ai.ClosestCarAhead(1, distance), nullptr);
    EXPECT_FLOAT_EQ(distance, 10);
}

TEST_F(AISmartTest, CompareLevelsIgnoresTheOwnCarAndReportsMisses) {
    // The own car carries a body collider right under the rays of its lane.
    self.car->gameObject()->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4});
    Ground(0, 0.3f);
    AISmart ai(self.controller, self.car);
    // The result is the other lane's height minus that of the lane the car is heading for: 0.3 - 0
    // here, and 0 - 0.3 once the target lane is 1.
    EXPECT_NEAR(ai.CompareLevelsAtOffset(0), 0.3f, 1e-4);
    CarTestAccess(*self.car).ForcedLane = 1;  // target lane 1: the other lane is now lane 0
    EXPECT_NEAR(ai.CompareLevelsAtOffset(0), -0.3f, 1e-4);
    // The boxes end at z = 200, so neither lane has ground here. The lowest float keeps this apart
    // from the highest one, which means a gap in the other lane only.
    EXPECT_EQ(ai.CompareLevelsAtOffset(300), std::numeric_limits<float>::lowest()) << "past the end: no ground";
}

// Where a lane change ends, a car in the other lane is no ground: seen only on the road, the lanes are level.
TEST_F(AISmartTest, CompareLevelsOnTheRoadOnlyLooksThroughOtherCars) {
    // Both roads are level, so a height difference measured in this test comes from the other car.
    Ground(0, 0);
    auto other = rig.AddDriver({.x = 2, .z = 12});
    other.car->gameObject()->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4});
    other.car->gameObject()->SetLayer(engine::Layers::NameToLayer("Car"));
    engine::Physics::SyncTransforms();
    AISmart ai(self.controller, self.car);
    EXPECT_GT(ai.CompareLevelsAtOffset(12), 0.5f) << "the car's roof reads as higher ground";
    // With the second argument true, only colliders on the road layer count and the car's box is
    // passed over.
    EXPECT_NEAR(ai.CompareLevelsAtOffset(12, true), 0, 1e-4);
}

TEST_F(AISmartTest, CompareLevelsWithoutGroundInTheOtherLaneIsTheHighestFloat) {
    Ground(0, 0, false);
    AISmart ai(self.controller, self.car);
    // A gap reads as ground far too high, so a driver that refuses a higher lane refuses the gap
    // by the same comparison.
    EXPECT_EQ(ai.CompareLevelsAtOffset(0), std::numeric_limits<float>::max());
}

// One situation for an overtaking decision. A z of 0 means that no car is placed, so a car exactly
// level with the driver can't be described.
struct OvertakeCase {
    const char* name;
    float aheadZ;        // car ahead in the own lane (0: none)
    float otherLaneZ;    // car ahead in the other lane (0: none)
    float stock;         // of 3 levels
    float otherLaneTop;  // ground height of the other lane
    bool otherGround;
    bool taps;
};

class AISmartOvertakeTest : public AISmartTest, public ::testing::WithParamInterface<OvertakeCase> {};

TEST_P(AISmartOvertakeTest, HardOvertakesOnlyIntoAFreeLevelLane) {
    const OvertakeCase& c = GetParam();
    if (c.aheadZ != 0) rig.AddDriver({.x = -2, .z = c.aheadZ});
    if (c.otherLaneZ != 0) rig.AddDriver({.x = 2, .z = c.otherLaneZ});
    Ground(0, c.otherLaneTop, c.otherGround);
    self.car->boostCurrentStock = c.stock;
    AISmart ai(self.controller, self.car);
    // With no burst presses left to make, the step is decided by the traffic and the ground alone.
    ai.boostToTap = 0;
    ai.Step(sw, bo);
    EXPECT_EQ(sw >= 0, c.taps) << c.name;
    if (c.taps) {
        // The car ahead is still there, but the switch is let go all the same: a tap lasts one
        // frame and isn't held while its cause remains.
        ai.Step(sw, bo);
        EXPECT_EQ(sw, -1) << "a tap is released on the next frame";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AISmartOvertakeTest,
    ::testing::Values(OvertakeCase{"slow car ahead, free level lane", 5, 0, 1, 0, true, true},
                      OvertakeCase{"nobody ahead", 0, 0, 1, 0, true, false},
                      OvertakeCase{"car ahead beyond 10 m", 11, 0, 1, 0, true, false},
                      OvertakeCase{"other lane taken", 5, 8, 1, 0, true, false},
                      OvertakeCase{"stock nearly full", 5, 0, 2.7f, 0, true, false},
                      OvertakeCase{"stock just low enough", 5, 0, 2.6f, 0, true, true},
                      OvertakeCase{"other lane 0.1 m higher", 5, 0, 1, 0.1f, true, false},
                      OvertakeCase{"other lane 0.05 m lower", 5, 0, 1, -0.05f, true, true},
                      OvertakeCase{"other lane without ground", 5, 0, 1, 0, false, false}));

TEST_F(AISmartTest, HardBurstGivesTwoPressesFromAHeldBoost) {
    AISmart ai(self.controller, self.car);
    self.car->hasWheelsOnGround = true;
    // The boost starts out held. A new press needs a release first, so the step that starts the
    // burst lets go of it.
    bo = 0;
    self.car->boostCurrentStock = 2;  // max - 1 with use3Boost clear
    ai.Step(sw, bo);
    // An empty stock keeps a second burst from starting while the presses are counted.
    self.car->boostCurrentStock = 0;
    int presses = 0;
    bool was = bo >= 0;
    EXPECT_FALSE(was);
    for (int i = 0; i < 6; ++i) {
        ai.Step(sw, bo);
        // Only a change from released to pressed counts, so a boost held over several frames is
        // one press.
        if (bo >= 0 && !was) ++presses;
        was = bo >= 0;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(ai.boostToTap, 0);
    EXPECT_EQ(bo, 0) << "held after the burst";
}

TEST_F(AISmartTest, RotatesThroughAFlightAndReleasesOnLanding) {
    AISmart ai(self.controller, self.car);
    ai.boostToTap = 0;
    // Last frame's contact is set to off as well. Otherwise the first step would be a take-off and
    // would draw its own decision over the one set here.
    ai.oldWheelOnGround = false;  // mid-flight, decided to rotate
    ai.shoudlRotate = true;
    self.car->hasWheelsOnGround = false;
    for (int i = 0; i < 5; ++i) {
        ai.Step(sw, bo);
        EXPECT_GE(sw, 0);
    }
    self.car->hasWheelsOnGround = true;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1) << "the landing frame releases the switch";
}

TEST_F(AISmartTest, HardRotatesInAboutThreeFlightsInTen) {
    AISmart ai(self.controller, self.car);
    int rotated = 0;
    const int flights = 1000;
    // Going from ground to air between two steps is a take-off, which draws the decision once. For
    // a chance of 0.3 over 1000 flights the standard deviation is about 0.015, so 0.05 leaves over
    // three of them.
    for (int i = 0; i < flights; ++i) {
        self.car->hasWheelsOnGround = true;
        ai.Step(sw, bo);
        self.car->hasWheelsOnGround = false;
        ai.Step(sw, bo);
        rotated += ai.shoudlRotate ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(rotated) / flights, 0.3, 0.05);
}

TEST_F(AISmartTest, ABlockedCarPressesTheSwitch) {
    AISmart ai(self.controller, self.car);
    // No car or road is placed: being blocked is reason enough to press. The flag checked below
    // marks the press as a tap to be let go on the next step.
    self.car->isBlocked = true;
    ai.Step(sw, bo);
    EXPECT_GE(sw, 0);
    EXPECT_TRUE(ai.releaseNextFrame);
}

TEST_F(AISmartTest, ABackwardCarTaps) {
    AISmart ai(self.controller, self.car);
    // The car stays backward for both steps, yet the switch is pressed and then released, which
    // makes this a tap too.
    CarTestAccess(*self.car).isBackward = true;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, 0);
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1);
}

// ---- AIBoost, AIRandom, AIPad, AISwitch ------------------------------------------------------------------

// ---- AISmart reads the road --------------------------------------------------------------------------------

// The road ahead of a smart driver in lane 0 (x = -2, z = 0): walls, crate and bomb triggers, a ramp's slope, a
// nitro and the cars of the rig.
class AISmartRoadTest : public AISmartTest {
public:
    enum class Thing { Wall, Crates, SmashedCrates, Bomb, Ramp, Nitro };

protected:
    void Put(Thing thing, int lane, float z) {
        const float x = lane == 0 ? -2.0f : 2.0f;
        engine::GameObject* go = engine::GameObject::Create("Thing");
        // Half of the 1.1 m height lifts the box so that it stands on a road whose top is 0. Its
        // depth of 1.2 m puts the near face 0.6 m before z.
        go->transform().SetPosition({x, 0.55f, z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({3.4f, 1.1f, 1.2f});
        using Kind = TriggerController::TriggerType;
        // Turns the box into a trigger of the given kind on the given layer and returns the
        // controller, so that a case can change its state further.
        auto trigger = [&](Kind kind, const char* layer) {
            box->SetIsTrigger(true);
            go->SetLayer(engine::Layers::NameToLayer(layer));
            auto* t = go->AddComponent<TriggerController>();
            t->triggerType = kind;
            return t;
        };
        switch (thing) {
            case Thing::Wall:
                go->SetLayer(engine::Layers::NameToLayer("Road"));
                break;
            case Thing::Crates:
                trigger(Kind::Block, "Trigger");
                break;
            case Thing::SmashedCrates:
                // Smashed crates keep their collider and layer; the done flag alone says that
                // nothing is in the way any more.
                trigger(Kind::Block, "Trigger")->done = true;
                break;
            case Thing::Bomb:
                trigger(Kind::Bomb, "Trigger");
                break;
            case Thing::Nitro:
                trigger(Kind::Nitro, "Pickup");
                break;
            case Thing::Ramp:
                // A long wedge's slope rising 1 m over 6 m.
                go->SetLayer(engine::Layers::NameToLayer("Road"));
                // Tilted by 9.5 degrees, the slope rises about 1 m over 6 m. With the centre 3 m
                // further on, its surface comes out of the road about 0.6 m before z, where the
                // other things have their near face.
                box->SetSize({3.4f, 0.2f, 8});
                go->transform().SetPosition({x, 0.5f, z + 3});
                go->transform().SetRotation(engine::math::Euler({-9.5f, 0, 0}));
                break;
        }
        engine::Physics::SyncTransforms();
    }

    // One step of a Hard driver with a low stock on the ground; whether it pressed the switch.
    bool Taps(float lookAhead) {
        // Two level lanes: no height difference or gap can forbid the change, so the answer
        // depends on the things and cars put down before.
        Ground(0, 0);
        self.car->boostCurrentStock = 0;
        AISmart ai(self.controller, self.car);
        // Replaces the driver's own sight range before the single step, so one kind of driver can
        // be tried with either range.
        ai.obstacleLookAhead = lookAhead;
        ai.Step(sw, bo);
        return sw >= 0;
    }
};

// One road for the dodge test. Where a z is 0 nothing is placed, and the Thing named beside it has
// no effect.
struct RoadCase {
    const char* name;
    AISmartRoadTest::Thing own;  // in the own lane at ownZ (0: nothing)
    float ownZ;
    AISmartRoadTest::Thing other;
    float otherZ;      // in the other lane (0: nothing)
    float alongsideZ;  // a car in the other lane this far ahead (0: none)
    float lookAhead;
    bool taps;
};

class AISmartDodgeTest : public AISmartRoadTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(AISmartDodgeTest, ChangesLaneRoundWhatItSees) {
    const RoadCase& c = GetParam();
    if (c.ownZ != 0) Put(c.own, 0, c.ownZ);
    if (c.otherZ != 0) Put(c.other, 1, c.otherZ);
    if (c.alongsideZ != 0) rig.AddDriver({.x = 2, .z = c.alongsideZ});
    EXPECT_EQ(Taps(c.lookAhead), c.taps) << c.name;
}

using T = AISmartRoadTest::Thing;
// The two sight ranges come from AISmart itself. Crates at z = 20 lie beyond the first and within
// the second.
constexpr float kRival = AISmart::kRivalLookAhead;
constexpr float kPlayer = AISmart::kPlayerLookAhead;

// Dodging compares the two lanes: with crates at 20 m the driver stays if the other lane is
// blocked at 10 m, but leaves crates at 10 m for a bomb at 25 m. A car 1 m ahead across stops the
// change, one 9 m ahead doesn't. A nitro draws the driver over only if there is room to get across
// and its own lane has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AISmartDodgeTest,
    ::testing::Values(RoadCase{"nothing ahead", T::Wall, 0, T::Wall, 0, 0, kPlayer, false},
                      RoadCase{"a wall ahead", T::Wall, 8, T::Wall, 0, 0, kRival, true},
                      RoadCase{"crates ahead", T::Crates, 8, T::Wall, 0, 0, kRival, true},
                      RoadCase{"a bomb ahead", T::Bomb, 8, T::Wall, 0, 0, kRival, true},
                      RoadCase{"crates already smashed", T::SmashedCrates, 8, T::Wall, 0, 0, kRival, false},
                      RoadCase{"a ramp is no obstacle", T::Ramp, 6, T::Wall, 0, 0, kRival, false},
                      RoadCase{"crates beyond a rival's sight", T::Crates, 20, T::Wall, 0, 0, kRival, false},
                      RoadCase{"crates in a player's sight", T::Crates, 20, T::Wall, 0, 0, kPlayer, true},
                      RoadCase{"the other lane blocked nearer", T::Crates, 20, T::Wall, 10, 0, kPlayer, false},
                      RoadCase{"the other lane blocked farther", T::Crates, 10, T::Bomb, 25, 0, kPlayer, true},
                      RoadCase{"a car alongside", T::Crates, 8, T::Wall, 0, 1, kRival, false},
                      RoadCase{"a car well ahead in the other lane", T::Crates, 20, T::Wall, 0, 9, kPlayer, true},
                      RoadCase{"a nitro across, in reach", T::Wall, 0, T::Nitro, 20, 0, kPlayer, true},
                      RoadCase{"a nitro across, too close", T::Wall, 0, T::Nitro, 8, 0, kPlayer, false},
                      RoadCase{"a nitro across, out of sight", T::Wall, 0, T::Nitro, 20, 0, kRival, false},
                      RoadCase{"a nitro in the own lane too", T::Nitro, 18, T::Nitro, 20, 0, kPlayer, false}),
    cargame::testing::CaseName<RoadCase>);

TEST_F(AISmartRoadTest, ReadLaneGivesTheNearestObstacleAndTheBonusBeforeIt) {
    Put(Thing::Nitro, 0, 6);
    Put(Thing::Crates, 0, 12);
    Put(Thing::Wall, 0, 18);
    Put(Thing::Nitro, 1, 14);
    Put(Thing::Bomb, 1, 9);
    AISmart ai(self.controller, self.car);
    // Three things stand in this lane. The nearest obstacle counts, so the wall at 18 is hidden by
    // the crates, and the nitro at 6 counts because it comes before them.
    const AISmart::LaneView own = ai.ReadLane(0, 30);
    EXPECT_NEAR(own.obstacle, 12 - 0.6f, 0.05f) << "to the crates' near face";
    EXPECT_NEAR(own.bonus, 6 - 0.6f, 0.05f);
    const AISmart::LaneView other = ai.ReadLane(1, 30);
    EXPECT_NEAR(other.obstacle, 9 - 0.6f, 0.05f);
    // A distance equal to the range asked for means that nothing was found, so no separate flag is
    // needed.
    EXPECT_FLOAT_EQ(other.bonus, 30) << "the nitro behind the bomb is out of reach";
    EXPECT_FLOAT_EQ(ai.ReadLane(0, 5).obstacle, 5) << "nothing within 5 m";
}

// A spin needs a flight long enough to come round: over a hop the Hard driver keeps the switch released.
TEST_F(AISmartRoadTest, HardSpinsOnlyThroughFlightsLongEnough) {
    auto* body = self.car->gameObject()->AddComponent<engine::Rigidbody>();
    // Without gravity or a set velocity the body stays at rest, so the two rounds differ only in
    // the height of the road below.
    body->SetUseGravity(false);
    self.car->mainRigidbody = body;
    // The long flight first: the road put in for the hop lies nearer and hides the deep one.
    for (const float drop : {12.0f, 0.5f}) {
        engine::GameObject* road = engine::GameObject::Create("Road");
        // The road's top ends up exactly drop metres under the car: for 12 the centre is 12.5 m
        // down and half the box's height brings the top back up to 12.
        road->transform().SetPosition({0, self.car->transform().position().y - drop - 0.5f, 0});
        road->AddComponent<engine::BoxCollider>()->SetSize({8, 1, 400});
        road->SetLayer(engine::Layers::NameToLayer("Road"));
        engine::Physics::SyncTransforms();
        AISmart ai(self.controller, self.car);
        int spun = 0;
        const int flights = 400;
        for (int i = 0; i < flights; ++i) {
            self.car->hasWheelsOnGround = true;
            ai.Step(sw, bo);
            self.car->hasWheelsOnGround = false;
            ai.Step(sw, bo);
            // The first step in the air already shows the choice, so one step for each flight is
            // enough to count it.
            spun += sw >= 0 ? 1 : 0;
        }
        if (drop < 1)
            EXPECT_EQ(spun, 0) << "a hop";
        else
            EXPECT_NEAR(static_cast<double>(spun) / flights, 0.3, 0.06) << "a long flight";
    }
}

// Mid-spin the switch stays pressed until the car has come round and will settle facing forward.
TEST_F(AISmartTest, LetsASpinGoWhenTheCarWillLandStraight) {
    auto* body = self.car->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    self.car->mainRigidbody = body;
    AISmart ai(self.controller, self.car);
    ai.boostToTap = 0;
    ai.oldWheelOnGround = false;
    ai.shoudlRotate = true;
    self.car->hasWheelsOnGround = false;
    // Turning at 10 rad/s with its nose 90 degrees off: it would settle facing sideways.
    body->SetAngularVelocity({0, 10, 0});
    self.car->transform().SetRotation(engine::math::Euler({0, 90, 0}));
    // Only the driver is stepped, not the physics, so the heading stays at 90 degrees. 10 rad/s
    // for 0.1 s add about 57 degrees, which would leave the car 147 degrees off, and the switch
    // must stay pressed.
    for (int i = 0; i < 40; ++i) {
        ai.Step(sw, bo);
        ASSERT_GE(sw, 0) << "frame " << i;
    }
    // 57 degrees before forward, the last 0.1 s of the spin brings it round.
    self.car->transform().SetRotation(engine::math::Euler({0, -57, 0}));
    // Now -57 degrees plus the same 57 come out at about 0, straight ahead: the switch is
    // released, and the cleared flag ends this flight's spin.
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1);
    EXPECT_FALSE(ai.shoudlRotate);
}

TEST_F(AISmartTest, HardHoldsItsBurstWhileInTheAir) {
    AISmart ai(self.controller, self.car);
    // A full stock would start the burst on the ground, so being in the air is the only thing that
    // holds it back here.
    self.car->boostCurrentStock = 3;
    self.car->hasWheelsOnGround = false;
    bo = 0;
    for (int i = 0; i < 6; ++i) {
        ai.Step(sw, bo);
        EXPECT_EQ(bo, 0) << "held, no new press";
    }
    self.car->hasWheelsOnGround = true;
    // The first grounded step starts the burst. Emptying the stock right after it keeps the count
    // below to this one burst.
    ai.Step(sw, bo);
    self.car->boostCurrentStock = 0;
    int presses = 0;
    bool was = bo >= 0;
    for (int i = 0; i < 6; ++i) {
        ai.Step(sw, bo);
        if (bo >= 0 && !was) ++presses;
        was = bo >= 0;
    }
    EXPECT_EQ(presses, 2) << "landed: the burst";
}

TEST_F(AIDriverTest, DefaultFiresItsBoostOnlyOnTheGround) {
    AIDefault ai(self.controller, self.car);
    ai.switchIn = 100;
    // The target of 1 is already met by the stock of 2, so only the missing ground contact delays
    // the boost.
    ai.useLevelBoost = 1;
    self.car->boostCurrentStock = 2;
    self.car->hasWheelsOnGround = false;
    ai.Step(sw, bo);
    EXPECT_EQ(bo, -1);
    EXPECT_EQ(ai.useLevelBoost, 1) << "the target waits too";
    self.car->hasWheelsOnGround = true;
    ai.Step(sw, bo);
    EXPECT_EQ(bo, 0);
}

TEST_F(AIDriverTest, BoostDriverTogglesEveryFrameAndKeepsItsLane) {
    AIBoost ai(self.controller, self.car);
    // The switch begins pressed to show that this driver lets go of it; the boost then alternates
    // between pressed and released on each step, whatever the stock.
    sw = 0;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1);
    EXPECT_EQ(bo, 0);
    ai.Step(sw, bo);
    EXPECT_EQ(bo, -1);
    ai.Step(sw, bo);
    EXPECT_EQ(bo, 0);
}

TEST_F(AIDriverTest, RandomDriverHoldsBoostAndFlipsTheSwitchEveryTwoToTenSeconds) {
    AIRandom ai(self.controller, self.car);
    ai.Step(sw, bo);
    EXPECT_EQ(bo, 0);
    EXPECT_EQ(sw, 0) << "the first timer is 0";
    EXPECT_GE(ai.switchIn, 2);
    EXPECT_LE(ai.switchIn, 10);
    // Less than one frame of 0.0167 s is left, so the next step flips the switch back from pressed
    // to released.
    ai.switchIn = 0.01f;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1);
}

TEST_F(AIDriverTest, PadKeysFollowTheBaseCodeAndTheQuitKeyHandsOverToBoost) {
    auto* pad = dynamic_cast<AIPad*>(self.controller->SetAiType(AIType::Pad));
    ASSERT_NE(pad, nullptr);
    // The other keys lie at fixed distances after the base key in the key code order, so a base
    // near the end of the list can leave a key without a code.
    pad->SetBaseKeycode(engine::KeyCode::GamepadA);
    EXPECT_EQ(pad->GetMainKey(), engine::KeyCode::GamepadA);
    EXPECT_EQ(pad->boostKey, engine::KeyCode::GamepadStart);
    EXPECT_EQ(pad->quitKey, engine::KeyCode::DPadUp);
    pad->SetBaseKeycode(engine::KeyCode::DPadLeft);
    EXPECT_EQ(pad->boostKey, engine::KeyCode::None) << "past the last key";

    pad->SetBaseKeycode(engine::KeyCode::A);
    engine::Input::InjectKey(engine::KeyCode::A, true);
    rig.Frame();  // the controller steps the pad
    // The controller made this step, so the result is in its own fingers and not in the fixture's
    // sw and bo.
    EXPECT_GE(self.controller->m_switchFinger, 0);
    EXPECT_LT(self.controller->m_boostFinger, 0);
    engine::Input::InjectKey(engine::KeyCode::A, false);
    engine::Input::InjectKey(engine::KeyCode::I, true);  // A + 8: quit
    rig.Frame();
    // The controller now holds a boost driver in place of the pad, so the pad pointer from above
    // must not be used from here on.
    EXPECT_NE(dynamic_cast<AIBoost*>(self.controller->AiController.get()), nullptr);
    engine::Input::InjectKey(engine::KeyCode::I, false);
}

TEST_F(AIDriverTest, SwitchDriverSwervesIntoACarAlongside) {
    AISwitch ai(self.controller, self.car);
    auto alongside = rig.AddDriver({.x = 2, .z = 1.5f});
    ai.switchIn = 0;
    int pressed = 0;
    const int tries = 600;
    // Both the switch and the timer are reset on each try, which makes every step a separate draw.
    // The timer goes back to 1 s whether or not the driver swerves.
    for (int i = 0; i < tries; ++i) {
        sw = -1;
        ai.switchIn = 0;
        ai.Step(sw, bo);
        EXPECT_FLOAT_EQ(ai.switchIn, 1);
        pressed += sw >= 0 ? 1 : 0;
    }
    // With a chance of 0.3 over 600 tries the standard deviation is about 0.019, so 0.06 leaves
    // about three of them.
    EXPECT_NEAR(static_cast<double>(pressed) / tries, 0.3, 0.06);

    // A car 2 m or more away, or on the same side, is left alone.
    ControlRig::SetZ(*alongside.car, 2);
    ai.switchIn = 0;
    sw = -1;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1);
    EXPECT_LT(ai.switchIn, 0);
    // A pressed switch is released the next frame.
    sw = 0;
    // Half a second is left on the timer, so this release doesn't wait for it to run out.
    ai.switchIn = 0.5f;
    ai.Step(sw, bo);
    EXPECT_EQ(sw, -1);
}

// ---- AITakedown -----------------------------------------------------------------------------------------

struct TakedownCase {
    const char* name;
    int place;
    float ownZ;     // finish at 100
    float playerZ;  // the local car
    float speedFactor;
    float accFactor;
};

class AITakedownTest : public AIDriverTest, public ::testing::WithParamInterface<TakedownCase> {};

TEST_P(AITakedownTest, RescalesByPlaceAndProgress) {
    const TakedownCase& c = GetParam();
    rig.gameplay->endGameZ = 100;
    auto player = rig.AddDriver({.x = 2, .z = c.playerZ, .isLocalPlayer = true});
    // The base values must be in place before the driver is built, because its constructor already
    // changes the car: the weight of 2 becomes 0.1.
    self.car->carConvertedData.MaxSpeed = 40;
    self.car->carConvertedData.Acceleration = 20;
    self.car->carConvertedData.Weight = 2;
    AITakedown ai(self.controller, self.car);
    EXPECT_FLOAT_EQ(self.car->carConvertedData.Weight, 0.1f);
    ControlRig::SetZ(*self.car, c.ownZ);
    self.controller->playerPosition = c.place;
    // Stock, build-up time and switch begin at values other than the expected ones, so the checks
    // show that the step clears them.
    self.car->boostCurrentStock = 2.5f;
    self.car->aspirationBuildUpTime = 3;
    sw = 0;
    ai.Step(sw, bo);
    EXPECT_NEAR(self.car->carConvertedData.MaxSpeed, 40 * c.speedFactor, 1e-3) << c.name;
    EXPECT_NEAR(self.car->carConvertedData.Acceleration, 20 * c.accFactor, 1e-3) << c.name;
    EXPECT_EQ(self.car->boostCurrentStock, 0);
    EXPECT_EQ(self.car->aspirationBuildUpTime, 0);
    EXPECT_EQ(sw, -1);
    EXPECT_EQ(bo, -1);
    (void)player;
}

// Early in the race the speed factor is 0.65 divided by the place counted from one, plus 1.15: the
// first gets 1.8, so 40 becomes 72, and the fourth 1.3125, so 52.5. An unranked car counts as
// first. Later the player decides: the second place ahead of them gets 0.725, so 29, while a car
// behind or level gets 1.35, so 54. The early rule goes first, since those cars are also behind
// the player.
INSTANTIATE_TEST_SUITE_P(
    Cases, AITakedownTest,
    ::testing::Values(TakedownCase{"early, first", 0, 10, 50, 0.65f + 1.15f, 0.65f + 1.05f},
                      TakedownCase{"early, fourth", 3, 20, 50, 0.65f / 4 + 1.15f, 0.65f / 4 + 1.05f},
                      TakedownCase{"early, not ranked yet", -1, 10, 50, 0.65f + 1.15f, 0.65f + 1.05f},
                      TakedownCase{"ahead of the player, second", 1, 60, 40, 0.15f / 2 + 0.65f, 0.15f / 2 + 0.65f},
                      TakedownCase{"behind the player", 2, 60, 70, 1.35f, 1.35f},
                      TakedownCase{"level with the player", 0, 60, 60, 1.35f, 1.35f}));

}  // namespace
