/*
 * Checks how a car controller turns button states, the finish line and the chosen AI driver into
 * actions on its car. The fixture builds one local driver in lane 0 on a ControlRig, and each test
 * sets inputs or car state by hand, runs frames and reads the outcome. The setters only record a
 * change and the next frame applies it, so a press and a release each need a frame of their own to
 * be seen. The car never moves by itself here, so a position or a wheel contact stays as the test
 * left it.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "race/ai/AIDefault.h"
#include "race/ai/AISmart.h"
#include "race/control/ControlRig.h"
#include "tests/race/support/CarTestAccess.h"

using namespace cargame;
using cargame::testing::ControlRig;

namespace {

// Gives each test a fresh rig with one driver whose first frame is already over.
class CarControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Name, country and AI choices are random, so the shared generator is seeded before the
        // driver exists to make each run repeat.
        engine::Random::Global().Seed(7);
        d = rig.AddDriver({.isLocalPlayer = true});
        car = d.car;
        controller = d.controller;
        // The rig does not fill the stock; the boost test needs enough for two boosts.
        car->boostCurrentStock = 2;
        rig.Frame();  // the controller's first frame
    }

    ControlRig rig;
    ControlRig::Driver d;
    Car* car = nullptr;
    CarController* controller = nullptr;
};

// Runs no frame of its own: what it reads was drawn in the frame at the end of SetUp.
TEST_F(CarControllerTest, FirstFrameNamesTheDriverAndDrawsNameAndCountry) {
    EXPECT_EQ(controller->gameObject()->name(), "Player_0");
    EXPECT_EQ(controller->GetName().size(), 1u);
    EXPECT_GE(controller->GetName()[0], 'A');
    EXPECT_LE(controller->GetName()[0], 'I');
    const std::string country = controller->GetCountryCode();
    EXPECT_TRUE(country == "us" || country == "fr" || country == "br" || country == "jp" || country == "it" ||
                country == "de" || country == "gb" || country == "ru")
        << country;
}

TEST_F(CarControllerTest, HoldingBoostFiresOnceAndANewPressFiresAgain) {
    controller->SetBoostInput(true);
    // Five frames with the button down still count one boost, because the press fires and not the
    // held state.
    rig.Frames(5);
    EXPECT_EQ(car->raceStats.boosts, 1);
    EXPECT_EQ(CarTestAccess(*car).boostLevel, 1);
    controller->SetBoostInput(false);
    // Without this frame the release and the next press would reach the controller together, not
    // as two separate frames.
    rig.Frame();
    EXPECT_EQ(car->raceStats.boosts, 1);
    controller->SetBoostInput(true);
    rig.Frame();
    EXPECT_EQ(car->raceStats.boosts, 2);
}

TEST_F(CarControllerTest, AChangeIsAppliedInTheFrameItHappens) {
    controller->SetSwitchInput(true);
    rig.Frame();
    EXPECT_TRUE(controller->inputSwitch);
    // An empty queue shows that the change was used up and cannot be applied again in a later
    // frame.
    EXPECT_TRUE(controller->inputQueue.empty());
    controller->SetSwitchInput(false);
    rig.Frame();
    EXPECT_FALSE(controller->inputSwitch);
}

TEST_F(CarControllerTest, SwitchHeldOnTheGroundChangesLaneOnce) {
    // The rig derives the lane from x: the default of -2 is below zero, hence lane 0.
    ASSERT_EQ(car->GetTargetLane(), 0);
    controller->SetSwitchInput(true);
    rig.Frames(6);
    // Six frames would flip the lane back and forth if the held button counted anew in each; lane
    // 1 shows a single change.
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 1);
    EXPECT_EQ(CarTestAccess(*car).ForcedLaneCount, 0);
}

// The car stands still, so lane 1 is still only a target when the second press comes, and the
// target goes from 1 back to 0.
TEST_F(CarControllerTest, ASecondPressBeforeTheLaneIsReachedSendsTheCarBack) {
    controller->SetSwitchInput(true);
    rig.Frame();
    controller->SetSwitchInput(false);
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 1);
    controller->SetSwitchInput(true);
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 0);
}

TEST_F(CarControllerTest, ACarDrivingBackwardsTurnsInsteadOfChangingLane) {
    CarTestAccess(*car).isBackward = true;
    controller->SetSwitchInput(true);
    rig.Frame();
    EXPECT_TRUE(CarTestAccess(*car).ManeuverForward);
    // -1 means that no lane change was asked for.
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, -1);
}

TEST_F(CarControllerTest, SwitchInTheAirTricksUntilReleasedAndAgainOnANewPress) {
    // Stays false until the test changes it, since the rig's car does not update its own wheel
    // contact.
    car->hasWheelsOnGround = false;
    controller->SetSwitchInput(true);
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Tricking);
    EXPECT_EQ(CarTestAccess(*car).nextTrick, TrickType::SwitchRight);
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, -1) << "no lane change in the air";
    controller->SetSwitchInput(false);
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Normal);
    controller->SetSwitchInput(true);
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Tricking);
}

// One press serves twice: it changes lane on the ground and, still held when the wheels leave it,
// starts a trick without a new press.
TEST_F(CarControllerTest, SwitchHeldFromTheGroundStartsATrickOnTakeOff) {
    controller->SetSwitchInput(true);
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 1);
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Normal);
    car->hasWheelsOnGround = false;
    rig.Frame();
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Tricking);
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 1) << "the held press changed lane only once";
}

TEST_F(CarControllerTest, AFinishedCarIgnoresItsInputs) {
    // Sets only the flag, so the inputs are seen to be blocked by it and not by anything EndOfRace
    // does.
    controller->raceIsOver = true;
    controller->SetBoostInput(true);
    controller->SetSwitchInput(true);
    rig.Frames(3);
    EXPECT_EQ(car->raceStats.boosts, 0);
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, -1);
}

// A car position and whether the controller must count it as finished with the line at z 100.
struct FinishCase {
    float z;
    bool finished;
};

class CarControllerFinishTest : public CarControllerTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(CarControllerFinishTest, FinishesAtOrBeyondTheFinishZ) {
    // Replaces the rig's 1000 before the frame, as the crossing is tested while the frame runs.
    rig.gameplay->endGameZ = 100;
    ControlRig::SetZ(*car, GetParam().z);
    rig.Frame();
    EXPECT_EQ(controller->GetRaceIsOver(), GetParam().finished);
    if (GetParam().finished) {
        // No time passes between the frame and this check, so the play time is still that of the
        // crossing.
        EXPECT_FLOAT_EQ(controller->GetRaceTime(), rig.gameplay->GetPlayTime());
    } else {
        EXPECT_EQ(controller->GetRaceTime(), 0);
    }
}

// Just short of the line, exactly on it, and well past it, as when a fast car jumps over the line
// within one frame.
INSTANTIATE_TEST_SUITE_P(Z, CarControllerFinishTest,
                         ::testing::Values(FinishCase{99.99f, false}, FinishCase{100, true}, FinishCase{140, true}));

TEST_F(CarControllerTest, TheRaceTimeStaysThatOfTheFirstCrossing) {
    rig.gameplay->endGameZ = 100;
    ControlRig::SetZ(*car, 100);
    rig.Frame();
    const float time = controller->GetRaceTime();
    // The car stays on the line while the play time runs on, so both these frames and the direct
    // EndOfRace call could overwrite the time.
    rig.Frames(10);
    controller->EndOfRace();
    EXPECT_FLOAT_EQ(controller->GetRaceTime(), time);
}

TEST_F(CarControllerTest, NoFinishLineBeforeTheTrackSetsIt) {
    // Zero stands for a line not yet set. Taken as a position, it would finish the car at z 5 at
    // once.
    rig.gameplay->endGameZ = 0;
    ControlRig::SetZ(*car, 5);
    rig.Frame();
    EXPECT_FALSE(controller->GetRaceIsOver());
}

TEST_F(CarControllerTest, ARivalWithoutDriverGetsNoInputs) {
    // With neither a local player nor an AI driver behind it, the controller must leave a recorded
    // press unused.
    controller->isLocalPlayer = false;
    controller->SetBoostInput(true);
    rig.Frames(2);
    EXPECT_EQ(car->raceStats.boosts, 0);
}

TEST_F(CarControllerTest, TheLocalCarMayHaveADriverAndStaysLocal) {
    controller->SetAiType(AIType::Default);
    ASSERT_TRUE(controller->IsLocalAI());
    rig.Frame();
    EXPECT_TRUE(controller->isLocalPlayer);
    EXPECT_EQ(car->raceStats.boosts, 1) << "the default driver fires at once";
    EXPECT_EQ(rig.gameplay->GetLocalPlayer(), controller);
}

// SetAiType returns the driver now in charge, or null when there is none. The order of the calls
// matters, because Tutorial depends on what was set before it.
TEST_F(CarControllerTest, SetAiTypeCreatesTheDriverOfTheTable) {
    EXPECT_EQ(controller->SetAiType(AIType::None), nullptr);
    EXPECT_FALSE(controller->IsLocalAI());

    auto* def = dynamic_cast<AIDefault*>(controller->SetAiType(AIType::Default));
    ASSERT_NE(def, nullptr);
    EXPECT_GE(def->switchIn, 0);
    EXPECT_LE(def->switchIn, 8);
    EXPECT_EQ(def->car.get(), car);
    EXPECT_EQ(def->controller.get(), controller);

    // Tutorial keeps the current driver.
    EXPECT_EQ(controller->SetAiType(AIType::Tutorial), def);

    auto* smart = dynamic_cast<AISmart*>(controller->SetAiType(AIType::Smart));
    ASSERT_NE(smart, nullptr);
    EXPECT_EQ(smart->difficulty, AISmart::Difficulty::Hard);

    // Unknown values drive as Default.
    EXPECT_NE(dynamic_cast<AIDefault*>(controller->SetAiType(static_cast<AIType>(42))), nullptr);

    // Clears the driver first, so Tutorial has nothing to keep and returns null, where it returned
    // the default driver above.
    EXPECT_EQ(controller->SetAiType(AIType::None), nullptr);
    EXPECT_EQ(controller->SetAiType(AIType::Tutorial), nullptr);
}

}  // namespace
