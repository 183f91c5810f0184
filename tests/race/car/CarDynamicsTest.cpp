/*
 * Runs a simulated car on a test road and checks its springs, tyre grip, drive force and speed
 * cap, along with its behaviour before the start and after the finish. Some tests advance the rig
 * step by step and then read the rigidbody and wheels, so they cover the whole chain of updates.
 * Others write the car's inner state through CarTestAccess and call one update method directly,
 * which keeps the inputs exact because no physics step alters them in between. Drive tests that
 * step the rig must first set it running, or the car is held at its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using engine::Vector3;
using testing::CarRig;

// Leaves out the vertical part, so bobbing on the springs does not count as speed: (3, 5, 4) gives
// 5.
float HorizontalSpeed(const Car& car) {
    const Vector3 v = car.mainRigidbody->velocity();
    return std::hypot(v.x, v.z);
}

TEST(CarDynamics, SuspensionHoldsACarAtRestAtTheExpectedHeight) {
    CarRig rig;
    Car* car = rig.AddCar();
    rig.Steps(100);
    // Four springs, each compressed by a quarter of its ray, carry the car.
    EXPECT_NEAR(car->transform().position().y, CarRig::kRestY, 0.01f);
    // The height could match while the body is still passing through it, so its speed must have
    // died down too.
    EXPECT_LT(glm::length(car->mainRigidbody->velocity()), 0.01f);
    EXPECT_EQ(CarTestAccess(*car).nbrOfWheelsOnGround, 4);
    for (const auto& wheel : CarTestAccess(*car).wheels) {
        EXPECT_TRUE(wheel->isGrounded);
        // The visible wheel hangs so that it just touches the road.
        const float wheelBottom = wheel->transform().position().y - wheel->currentSuspensionHeight - CarRig::kWheelRadius;
        EXPECT_NEAR(wheelBottom, 0, 0.01f);
    }
    EXPECT_GT(car->transform().up().y, 0.9999f);
}

TEST(CarDynamics, AWheelWithNothingUnderItHangsFullyExtended) {
    CarRig rig;
    Car* car = rig.AddCar();
    // High enough that the wheels find no ground below, so each spring takes its full length,
    // scaled with the car.
    CarRig::Place(*car, {0, 20, 0});
    rig.Steps(1);
    for (const auto& wheel : CarTestAccess(*car).wheels) {
        EXPECT_FALSE(wheel->isGrounded);
        EXPECT_FLOAT_EQ(wheel->currentSuspensionHeight,
                        CarTestAccess(*car).suspentionHeight * car->carData.GlobalScale);
    }
    // The ground state is read before the springs run: one more step until the car knows it flies.
    rig.Steps(1);
    EXPECT_FALSE(car->hasWheelsOnGround);
    EXPECT_EQ(CarTestAccess(*car).nbrOfWheelsOnGround, 0);
}

TEST(CarDynamics, TheSpeedCapHoldsAndTheDriveBrakesGentlyAtIt) {
    CarRig rig;
    Car* car = rig.AddCar();
    rig.SetRunning(true);
    const float cap = CarTestAccess(*car).GetInstantMaxSpeed();
    const float a = CarTestAccess(*car).GetInstantAcceleration();
    // The drive is shared among the driving wheels: with a = 20 and n = 2 the push is 10 below the
    // cap and -1 at it.
    const float n = static_cast<float>(car->drivingWheels.size());
    float highest = 0;
    int brakes = 0;
    for (int i = 0; i < 400; ++i) {
        rig.Steps(1);
        highest = std::max(highest, HorizontalSpeed(*car));
        const float push = glm::dot(CarTestAccess(*car).forwardStrength, car->transform().forward());
        if (push < 0) {
            ++brakes;
            EXPECT_NEAR(push, -a / (n * 10), 1e-3f);  // a tenth of the drive, backwards
        } else {
            EXPECT_NEAR(push, a / n, 1e-3f);
        }
    }
    // The cap is applied before the physics step, which still adds this step's push.
    EXPECT_LE(highest, cap + a * CarRig::kStep + 1e-3f);
    // Together with the peak check this pins the final speed to a narrow range around the cap, one
    // step's push to either side.
    EXPECT_GT(HorizontalSpeed(*car), cap - a * CarRig::kStep);
    // Shows that the cap was really reached; a car that stayed slower would pass the peak check
    // without testing the brake.
    EXPECT_GT(brakes, 50);
}

// Expected pushes are kept in units of a / n so that the table does not depend on the car's
// tuning.
struct DriveCase {
    float speedFraction;  // of the cap, along the car's forward axis
    ForceDirection forced;
    float expected;  // forwardStrength along the car's forward axis, in units of a / n
};

TEST(CarDynamics, DrivePushesBelowTheCapAndBrakesAtItInTheForcedDirection) {
    CarRig rig;
    Car* car = rig.AddCar();
    const DriveCase cases[] = {
        {0.5f, ForceDirection::None, 1},      {1.0f, ForceDirection::None, -0.1f},
        {1.2f, ForceDirection::None, -0.1f},  {0.5f, ForceDirection::Backward, -1},
        {1.0f, ForceDirection::Backward, 0.1f}, {0.5f, ForceDirection::Forward, 1},
        {-0.5f, ForceDirection::None, 1},     // the speed counts whatever its sign
    };
    const float cap = CarTestAccess(*car).GetInstantMaxSpeed();
    const float unit = CarTestAccess(*car).GetInstantAcceleration() / static_cast<float>(car->drivingWheels.size());
    for (const DriveCase& c : cases) {
        CarTestAccess(*car).ForcedDirection = c.forced;
        // The velocity follows the car's own axis, so a slight tilt left from settling does not
        // change the tested speed. At 1.2 times the cap the push must be the same gentle brake as
        // exactly at it.
        car->mainRigidbody->SetVelocity(car->transform().forward() * (cap * c.speedFraction));
        CarTestAccess(*car).UpdateAccelerate();
        EXPECT_NEAR(glm::dot(CarTestAccess(*car).forwardStrength, car->transform().forward()), c.expected * unit, 1e-3f)
            << c.speedFraction << " forced " << static_cast<int>(c.forced);
    }
}

// A forced direction wins over the facing, and isBackward decides when nothing is forced. The
// flags are written by hand and no step runs, so the car need not settle first.
TEST(CarDynamics, DriveForwardFollowsTheForcedDirectionThenTheFacing) {
    CarRig rig;
    Car* car = rig.AddCar(CarRig::CarOptions{.settle = false});
    struct Case {
        ForceDirection forced;
        bool backward;
        bool expected;
    };
    const Case cases[] = {{ForceDirection::None, false, true},      {ForceDirection::None, true, false},
                          {ForceDirection::Forward, true, true},    {ForceDirection::Forward, false, true},
                          {ForceDirection::Backward, false, false}, {ForceDirection::Backward, true, false}};
    for (const Case& c : cases) {
        CarTestAccess(*car).ForcedDirection = c.forced;
        CarTestAccess(*car).isBackward = c.backward;
        EXPECT_EQ(CarTestAccess(*car).DriveForward(), c.expected);
    }
}

TEST(CarDynamics, GripRemovesTheSidewaysSpeed) {
    CarRig rig;
    Car* car = rig.AddCar();
    car->mainRigidbody->SetVelocity({4, 0, 0});
    rig.Steps(40);
    EXPECT_LT(std::abs(car->mainRigidbody->velocity().x), 0.1f);
    // 0.99 allows a tilt of about 8 degrees: stopping the slide must not tip the car over.
    EXPECT_GT(car->transform().up().y, 0.99f);
    for (const auto& wheel : CarTestAccess(*car).wheels) EXPECT_TRUE(wheel->isGrounded);
}

TEST(CarDynamics, GripActsAlongEachWheelsSteeredSideAxis) {
    CarRig rig;
    Car* car = rig.AddCar();
    // Leftover spin would give each wheel point its own velocity, while the expected pushes follow
    // from the linear velocity alone.
    car->mainRigidbody->SetAngularVelocity({0, 0, 0});
    struct Case {
        Vector3 velocity;
        float steer;        // of the guiding wheels
        Vector3 guiding;    // expected grip push per unit of resistance
        Vector3 driving;
    };
    const Case cases[] = {
        {{3, 0, 0}, 0, {-3, 0, 0}, {-3, 0, 0}},   // a slide: every wheel opposes it
        {{0, 0, 2}, 0, {0, 0, 0}, {0, 0, 0}},     // rolling straight: no grip push
        {{0, 0, 2}, 90, {0, 0, -2}, {0, 0, 0}},   // wheels turned across the motion brake it
        {{2, 0, 0}, 90, {0, 0, 0}, {-2, 0, 0}},   // ... and roll freely along a slide
    };
    for (const Case& c : cases) {
        car->mainRigidbody->SetVelocity(c.velocity);
        for (const auto& w : CarTestAccess(*car).guidingWheels) w->steerAngle = c.steer;
        CarTestAccess(*car).UpdateWheelResistance();
        for (const auto& w : CarTestAccess(*car).wheels) {
            // The table is scaled by each wheel's own resistance: sliding at 3 with a resistance
            // of 5 must give a push of -15 along x.
            const Vector3 expected = (w->wheelData.WheelType == WheelType::Guiding ? c.guiding : c.driving) * w->resistance;
            EXPECT_NEAR(glm::length(w->instantResistance - expected), 0, 1e-3f) << w->wheelData.ID << " steer " << c.steer;
        }
    }
}

TEST(CarDynamics, BeforeTheStartTheCarSettlesButStaysAtItsStartZ) {
    CarRig rig;
    CarRig::CarOptions o;
    // A start away from zero tells holding the car at its start from resetting it to the origin.
    o.z = 5;
    Car* car = rig.AddCar(o);
    car->mainRigidbody->SetVelocity({0, 0, 12});
    rig.Steps(50);
    EXPECT_NEAR(car->transform().position().z, 5, 1e-3f);
    EXPECT_NEAR(car->mainRigidbody->velocity().z, 0, 1e-3f);
    EXPECT_NEAR(car->transform().position().y, CarRig::kRestY, 0.02f);
    EXPECT_EQ(CarTestAccess(*car).forwardStrength, Vector3(0, 0, 0));  // no drive ran
}

TEST(CarDynamics, AFinishedCarGetsNoSpringAndKeepsItsMomentum) {
    CarRig rig;
    Car* car = rig.AddCar();
    rig.SetRunning(true);
    rig.Steps(100);
    const float speed = car->mainRigidbody->velocity().z;
    // Stops the test if the car is slow, since the momentum check at the end would then prove
    // little.
    ASSERT_GT(speed, 5);
    car->controller->raceIsOver = true;
    rig.Steps(10);
    // Nothing holds the body up any more: it sinks onto its own collider.
    rig.Steps(60);
    EXPECT_LT(car->transform().position().y, CarRig::kRestY - 0.15f);
    EXPECT_GT(car->mainRigidbody->velocity().z, 0);
}

TEST(CarDynamics, ACarDrivesStraightDownTheRoadWithoutJitter) {
    CarRig rig;
    Car* car = rig.AddCar();
    rig.SetRunning(true);
    // Start values that the samples replace: up.y cannot exceed 1, and the two heights begin the
    // wrong way round. Tracking extremes at each step catches a brief jolt that the final pose
    // would hide.
    float lowestUp = 1, widestX = 0, lowestY = 10, highestY = -10;
    for (int i = 0; i < 500; ++i) {
        rig.Steps(1);
        const Vector3 p = car->transform().position();
        lowestUp = std::min(lowestUp, car->transform().up().y);
        widestX = std::max(widestX, std::abs(p.x - (-2.0f)));
        // The first 51 steps are left out of the height range, so the body's reaction to pulling
        // away does not count as jitter.
        if (i > 50) {
            lowestY = std::min(lowestY, p.y);
            highestY = std::max(highestY, p.y);
        }
    }
    EXPECT_GT(car->transform().position().z, 200);
    EXPECT_GT(lowestUp, 0.995f);
    EXPECT_LT(widestX, 0.05f);
    EXPECT_LT(highestY - lowestY, 0.1f);
    EXPECT_LT(glm::length(car->mainRigidbody->angularVelocity()), 0.05f);
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Normal);
}

TEST(CarDynamics, ProgressIsTheShareOfTheFinishZ) {
    CarRig rig;
    CarRig::CarOptions o;
    // 225 of 900 gives 0.25, so the share is counted from z = 0 and not from where the car was
    // placed.
    o.z = 225;
    o.settle = false;
    Car* car = rig.AddCar(o);
    rig.gameplay->SetEndGameZ(900);
    EXPECT_FLOAT_EQ(car->GetProgressPercentage(), 0.25f);
}

}  // namespace
}  // namespace cargame
