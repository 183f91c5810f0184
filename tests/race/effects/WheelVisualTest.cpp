#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/effects/SkidmarksManager.h"
#include "tests/race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

using namespace cargame;
using cargame::testing::CarRig;

namespace {

// The visible wheel follows the physics: it hangs by the spring travel, turns by the steering angle and spins
// with the car's speed; a slipping tyre leaves marks.
class WheelVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The visible wheels move only in a world whose frames are shown.
        rig.world.ForcePresentation(true);
        car = rig.AddCar();
        // The spinning part sits under the visual, as in the car templates.
        for (const auto& w : CarTestAccess(*car).wheels)
            engine::GameObject::Create("Tyre", w->wheelVisuals->gameObject());
    }
    static float QuatAngleDegrees(const engine::Quaternion& q) {
        return 2 * std::acos(std::min(1.0f, std::abs(q.w))) * engine::math::kRad2Deg;
    }

    CarRig rig;
    Car* car = nullptr;
};

TEST_F(WheelVisualTest, TheVisualHangsByTheSuspensionTravelAndTurnsWithTheSteering) {
    Wheel& wheel = *CarTestAccess(*car).wheels[0];
    wheel.steerAngle = 20;
    rig.Frames(1);
    for (const auto& w : CarTestAccess(*car).wheels) {
        EXPECT_TRUE(w->isGrounded);
        EXPECT_FLOAT_EQ(w->wheelVisuals->localPosition().y, -w->currentSuspensionHeight);
    }
    const engine::Quaternion expected = engine::math::AngleAxis(20, engine::math::Up());
    EXPECT_NEAR(std::abs(glm::dot(wheel.wheelVisuals->localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(WheelVisualTest, AGroundedWheelSpinsWithTheCarsSpeed) {
    rig.SetRunning(true);
    rig.Steps(60);
    Wheel& wheel = *CarTestAccess(*car).wheels[2];
    const engine::Quaternion before = wheel.wheelVisuals->GetChild(0)->localRotation();
    rig.Steps(1);
    const engine::Vector3 v = car->velocityCurrentValue;
    ASSERT_GT(glm::length(v), 3.0f);
    const float r = wheel.wheelData.radius * car->carData.GlobalScale;
    const float expected =
        glm::length(v) * 360.0f * glm::dot(glm::normalize(v), wheel.transform().forward()) / (r * 2 * engine::math::kPi);
    EXPECT_NEAR(wheel.currentRPS, expected, std::abs(expected) * 1e-4f);
    // The tyre turned by that rate times the frame time about its axle.
    const engine::Quaternion delta = glm::inverse(before) * wheel.wheelVisuals->GetChild(0)->localRotation();
    EXPECT_NEAR(QuatAngleDegrees(delta), wheel.currentRPS * CarRig::kStep, 0.05f);
}

TEST_F(WheelVisualTest, InTheAirAGuidingWheelRunsDownAndADrivingWheelFollowsTheBody) {
    CarRig::Place(*car, {-2, 30, 0});
    rig.Steps(2);
    for (const auto& w : CarTestAccess(*car).wheels) {
        ASSERT_FALSE(w->isGrounded);
        w->currentRPS = 500;
    }
    rig.Steps(1);
    for (const auto& w : CarTestAccess(*car).guidingWheels)
        EXPECT_NEAR(w->currentRPS, 500 * (1 - 5 * CarRig::kStep), 1e-3f);
    // A falling car's velocity is across the wheel's rolling direction: a driven wheel stops turning.
    for (const auto& w : car->drivingWheels) EXPECT_NEAR(w->currentRPS, 0.0f, 1.0f);
}

TEST_F(WheelVisualTest, ATornOffVisualIsLeftAlone) {
    Wheel& wheel = *CarTestAccess(*car).wheels[0];
    engine::GameObject* visual = wheel.wheelVisuals->gameObject();
    visual->SetParent(nullptr, true);
    visual->transform().SetLocalPosition({5, 5, 5});
    wheel.steerAngle = 30;
    rig.Frames(2);
    EXPECT_EQ(visual->transform().localPosition(), engine::Vector3(5, 5, 5));
}

TEST_F(WheelVisualTest, ACrosswiseSlideLeavesSkidMarksAndAStraightRollDoesNot) {
    auto* marks = engine::GameObject::Create("Skidmarks")->AddComponent<SkidmarksManager>();
    marks->maxMarks = 500;
    rig.Frames(1);
    rig.SetRunning(true);

    // Rolling straight at a steady speed: nothing slips.
    rig.Steps(150);
    const int straight = marks->numMarks;
    rig.Steps(20);
    EXPECT_EQ(marks->numMarks, straight);
    for (const auto& w : CarTestAccess(*car).wheels) EXPECT_EQ(w->skidmark, -1);

    // Crosswise at speed: drift smoke and marks under the grounded wheels.
    CarRig::Place(*car, car->transform().position(), 50);
    car->mainRigidbody->SetVelocity({0, 0, 15});
    rig.Steps(3);
    EXPECT_GT(marks->numMarks, straight);
    int marking = 0;
    for (const auto& w : CarTestAccess(*car).wheels) {
        if (!w->isGrounded) continue;
        EXPECT_GT(w->tireSmokeEmitDriftTimer, 0.0f);
        EXPECT_GT(w->finalSkidIntensity, 0.0f);
        if (w->skidmark >= 0) ++marking;
    }
    EXPECT_GT(marking, 0);
}

}  // namespace
