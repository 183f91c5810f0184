/*
 * Checks how a car picks its lane, steers toward it and frees itself when stuck. ForcedLane holds
 * the lane being changed to, or -1 when no change is under way; a switch request sets it, the
 * steering aims at it, and crossing the midline or touching an obstacle between the lanes clears
 * it. Being pressed raises counters that first force a lane change and then a reverse drive
 * through ForcedDirection. Several tests write this state through CarTestAccess and call a single
 * update, so they must set up every input themselves; the others step the rig and watch the whole
 * manoeuvre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using engine::Vector3;
using testing::CarRig;

// For tests that place the car or write its state themselves and so gain nothing from letting it
// come to rest first.
CarRig::CarOptions Unsettled() {
    CarRig::CarOptions o;
    o.settle = false;
    return o;
}

// The quick test of "belongs to a car" that the lane and road reads use answers as a search up the hierarchy does.
TEST(CarLanes, APartOfACarIsWhatASearchUpTheHierarchyFinds) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    Car* gone = rig.AddCar(Unsettled());
    // The inner call runs first, so the chain is Deep under Mid under the car, which tests a
    // search over more than one level.
    engine::GameObject* deep = engine::GameObject::Create("Deep", engine::GameObject::Create("Mid", car->gameObject()));
    engine::GameObject* apart = engine::GameObject::Create("Apart");
    engine::GameObject* underGone = engine::GameObject::Create("UnderGone", gone->gameObject());
    // Destroys the Car component, not its game object, so UnderGone keeps its parent but no longer
    // belongs to a car. It was created while the car still existed, so an answer remembered from
    // that time would be wrong here. The pointer must not be used after this.
    engine::DestroyImmediate(gone);
    const std::pair<const engine::GameObject*, bool> cases[] = {
        {car->gameObject(), true}, {deep, true}, {deep->parent(), true}, {apart, false}, {underGone, false}};
    for (const auto& [object, expected] : cases) {
        EXPECT_EQ(Car::IsPartOfACar(*object), expected) << object->name();
        EXPECT_EQ(object->GetComponentInParent<Car>() != nullptr, expected) << object->name();
    }
}

// The lanes lie at x = -2 and x = 2, so x = 0 is equally far from both and the tie goes to lane 1.
// Positions beyond the lanes, such as 6, still map to the nearer one.
TEST(CarLanes, TheCurrentLaneIsTheNearestOneAndTheMidlineCountsAsLaneOne) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    const std::pair<float, int> cases[] = {{-2, 0}, {-3.5f, 0}, {-0.01f, 0}, {0, 1}, {0.01f, 1}, {2, 1}, {6, 1}};
    for (const auto& [x, lane] : cases) {
        car->transform().SetPosition({x, 1, 0});
        CarTestAccess(*car).UpdateCurrentLane();
        EXPECT_EQ(car->currentLane, lane) << "x " << x;
    }
}

TEST(CarLanes, ASecondSwitchBeforeArrivalSendsTheCarBack) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    car->currentLane = 0;
    CarTestAccess(*car).ForcedLane = -1;
    // Starts above zero so that the reset by the switch can be seen.
    CarTestAccess(*car).ForcedLaneCount = 12;
    car->SwitchLane();
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 1);
    EXPECT_EQ(CarTestAccess(*car).ForcedLaneCount, 0);
    // The target is now lane 1, so this press flips it to 0 instead of asking for lane 1 again.
    car->SwitchLane();
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, 0);
    EXPECT_EQ(car->GetTargetLane(), 0);

    // Facing backward the press asks to turn around instead.
    CarTestAccess(*car).ForcedLane = -1;
    CarTestAccess(*car).isBackward = true;
    car->SwitchLaneRPC();
    EXPECT_TRUE(CarTestAccess(*car).ManeuverForward);
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, -1);
}

TEST(CarLanes, ALaneChangeEndsWhenTheCarCrossesTheMidline) {
    CarRig rig;
    CarRig::CarOptions o;
    // Starts at x = 2, so the change runs toward negative x and is over once x drops below 0.
    o.lane = 1;
    Car* car = rig.AddCar(o);
    rig.SetRunning(true);
    rig.Steps(60);
    car->SwitchLane();
    ASSERT_EQ(CarTestAccess(*car).ForcedLane, 0);
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        // Taken before the step because the step judges the lane by where the car was when it
        // began. A step from 0.05 to -0.02 leaves the change running; the next one starts at -0.02
        // and ends it.
        const float xBefore = car->transform().position().x;
        rig.Steps(1);
        if (CarTestAccess(*car).ForcedLane == -1) {
            ended = true;
            // The step that ended it started beyond the midline.
            EXPECT_LT(xBefore, 0);
        } else {
            EXPECT_GE(xBefore, 0) << "still changing lane after crossing the midline";
        }
    }
    // The loop also stops after 200 steps, so a change that did not end has to be caught here.
    EXPECT_TRUE(ended);
    EXPECT_EQ(car->currentLane, 0);
}

TEST(CarLanes, ACarChangesLaneCleanlyAndSettlesInTheNewLane) {
    CarRig rig;
    Car* car = rig.AddCar();
    rig.SetRunning(true);
    rig.Steps(100);
    car->SwitchLane();
    // The car travels from x = -2 to x = 2, so the later limit of 2.6 leaves 0.6 m of overshoot.
    // The peak is needed because the final position would not show it.
    float lowestUp = 1, farthestX = -10;
    for (int i = 0; i < 150; ++i) {
        rig.Steps(1);
        lowestUp = std::min(lowestUp, car->transform().up().y);
        farthestX = std::max(farthestX, car->transform().position().x);
    }
    EXPECT_NEAR(car->transform().position().x, 2, 0.15f);
    EXPECT_LT(farthestX, 2.6f) << "overshoot";
    EXPECT_GT(lowestUp, 0.98f);
    // Within about 6 degrees of straight ahead: reaching the lane is not enough, the car must also
    // have straightened out.
    EXPECT_GT(car->transform().forward().z, 0.995f);
    EXPECT_EQ(CarTestAccess(*car).ForcedLane, -1);
    EXPECT_EQ(car->currentLane, 1);
}

TEST(CarLanes, ASecondPressHalfWayBringsTheCarBackToItsLane) {
    CarRig rig;
    Car* car = rig.AddCar();
    rig.SetRunning(true);
    rig.Steps(100);
    car->SwitchLane();
    rig.Steps(8);
    // The second press means something only if the car has already begun to move over.
    ASSERT_GT(car->transform().position().x, -2);
    car->SwitchLane();
    float farthestX = -10;
    for (int i = 0; i < 150; ++i) {
        rig.Steps(1);
        farthestX = std::max(farthestX, car->transform().position().x);
    }
    // Staying below 0 shows that the car turned back before the midline and did not visit the
    // other lane first.
    EXPECT_LT(farthestX, 0);
    EXPECT_NEAR(car->transform().position().x, -2, 0.15f);
    EXPECT_EQ(car->currentLane, 0);
}

// One pose with its limits and the steering angle wanted, in degrees. A positive off means the
// lane lies toward +x, and for a car facing straight ahead the wheels then turn by a positive
// angle.
struct SteerCase {
    float off;        // lane x minus the guiding wheels' mean x
    float yaw;        // heading, degrees about world up
    float maxSteer;
    float maxSwitch;
    float expected;
};

TEST(CarLanes, ForwardSteeringAimsAtTheTargetLane) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    // Fixed so that the aim is easy to work out: 1.5 m off gives atan(1.5 / 1.5) = 45 degrees, and
    // 3 m off gives atan(2), about 63.
    CarTestAccess(*car).progressiveSwitchDistance = 1.5f;
    const SteerCase cases[] = {
        {1.5f, 0, 90, 90, 45},      // atan(1.5 / 1.5)
        {-1.5f, 0, 90, 90, -45},
        {1.5f, 0, 90, 20, 20},      // the heading aimed at is limited
        {1.5f, 0, 10, 90, 10},      // the wheels' lock is limited
        {0, 0, 30, 20, 0},          // in the lane, straight: no steering
        {0, 10, 30, 20, -10},       // in the lane, turned: steered back
        {1.5f, 60, 120, 90, -105},  // turned past the wanted heading: back by the excess plus the aim
        {1.5f, 60, 90, 90, -90},
        {3, 0, 90, 90, std::atan(2.0f) * engine::math::kRad2Deg},
    };
    const float laneX = rig.gameplay->GetLaneXPos(0);
    for (const SteerCase& c : cases) {
        car->carData.MaxSteerAngle = c.maxSteer;
        car->carData.MaxSwitchAngle = c.maxSwitch;
        // Names the target outright, so the result does not depend on which lane the car is placed
        // nearest to.
        CarTestAccess(*car).ForcedLane = 0;
        // The guiding wheels sit 1.3 m ahead of the origin, so a turned car's wheels are off to its side.
        const float wheelsSide = CarRig::kWheelZ * std::sin(c.yaw * engine::math::kDeg2Rad);
        // Works back from the wheels to the origin. With the lane at -2, off 1.5 and yaw 60, the
        // wheels sit 1.13 m to the side, so the origin goes to -4.63 and the wheels' mean x is
        // -3.5, which is 1.5 from the lane.
        CarRig::Place(*car, {laneX - c.off - wheelsSide, 1, 0}, c.yaw);
        CarTestAccess(*car).UpdateForwardSteering();
        EXPECT_NEAR(CarTestAccess(*car).steerTargetValue, c.expected, 0.05f) << "off " << c.off << " yaw " << c.yaw;
        for (const auto& w : CarTestAccess(*car).guidingWheels)
            EXPECT_FLOAT_EQ(w->steerAngle, CarTestAccess(*car).steerTargetValue);
        // Steering must reach the guiding wheels alone; an angle on the driving wheels would turn
        // their push as well.
        for (const auto& w : car->drivingWheels) EXPECT_FLOAT_EQ(w->steerAngle, 0);
    }
}

TEST(CarLanes, BackwardSteeringUsesFullLockFarFromTheLaneAndAimsNearIt) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    car->carData.MaxSteerAngle = 30;
    // No step runs here to find the ground, and without this flag the method leaves the steering
    // as it was.
    car->hasWheelsOnGround = true;
    car->velocityCurrentValue = {0, 0, 0};
    struct Case {
        float x;
        int forcedLane;
        bool maneuverForward;
        float expected;
    };
    // The signs are the reverse of forward steering because the car faces the other way: a lane
    // toward +x needs a negative angle. With maneuverForward set, the target is the lane opposite
    // forcedLane, so forcing lane 1 aims at x = -2.
    const Case cases[] = {
        {-2, 1, false, -30},  // lane 1 lies 4 m to +x: full lock
        {2, 0, false, 30},    // lane 0 lies 4 m to -x
        {-1, 1, true, 30},    // turning around aims at the other lane, 1 m away: clamped aim
        {-2, 1, true, 0},     // ... and on it already: straight
    };
    for (const Case& c : cases) {
        CarTestAccess(*car).ForcedLane = c.forcedLane;
        CarTestAccess(*car).ManeuverForward = c.maneuverForward;
        CarRig::Place(*car, {c.x, 1, 0}, 180);
        CarTestAccess(*car).UpdateBackwardSteering();
        EXPECT_NEAR(CarTestAccess(*car).steerTargetValue, c.expected, 0.05f) << "x " << c.x;
    }
    // Nothing on the ground: the wheels keep their angle.
    car->hasWheelsOnGround = false;
    // Differs from the angles expected above, so any recalculation would show.
    CarTestAccess(*car).steerTargetValue = 7;
    CarTestAccess(*car).UpdateBackwardSteering();
    EXPECT_FLOAT_EQ(CarTestAccess(*car).steerTargetValue, 7);
}

// The count moves by one toward zero on each call, and from zero it swings between -1 and 0.
// Counts up to 19 either way clear the forced direction, large ones set it by their sign, and
// those in between keep it. This gap stops the direction from flickering: a car forced to reverse
// goes on until its count has dropped well below the trigger.
TEST(CarLanes, StuckDirectionFollowsTheCounterAndDecaysTowardZero) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    struct Case {
        int count;
        ForceDirection before;
        ForceDirection after;
        int countAfter;
    };
    const Case cases[] = {
        {0, ForceDirection::Forward, ForceDirection::None, -1},
        {-1, ForceDirection::None, ForceDirection::None, 0},
        {19, ForceDirection::Backward, ForceDirection::None, 18},
        {-19, ForceDirection::Forward, ForceDirection::None, -18},
        {80, ForceDirection::None, ForceDirection::Forward, 79},
        {-80, ForceDirection::None, ForceDirection::Backward, -79},
        {50, ForceDirection::Forward, ForceDirection::Forward, 49},      // between band and trigger: unchanged
        {-50, ForceDirection::None, ForceDirection::None, -49},
    };
    for (const Case& c : cases) {
        CarTestAccess(*car).ForcedDirectionCount = c.count;
        CarTestAccess(*car).ForcedDirection = c.before;
        CarTestAccess(*car).UpdateForcedDirection();
        EXPECT_EQ(CarTestAccess(*car).ForcedDirection, c.after) << c.count;
        EXPECT_EQ(CarTestAccess(*car).ForcedDirectionCount, c.countAfter) << c.count;
    }
}

TEST(CarLanes, APressedCarChangesLaneOnceThenReversesThenDrivesForwardAgain) {
    CarRig rig;
    Car* car = rig.AddCar();  // held at its start: it does not move while the counters run
    int laneChanges = 0;
    int lastForced = CarTestAccess(*car).ForcedLane;
    int switchStep = -1, reverseStep = -1;
    for (int step = 1; step <= 200 && reverseStep < 0; ++step) {
        // Called by hand to stand for a car pressed against something in each step; the rig step
        // that follows runs the car's own updates, including the decay.
        CarTestAccess(*car).UpdateStuckCounters();
        // Counts a newly chosen lane and skips the drop back to -1, which ends a change and does
        // not start one.
        if (CarTestAccess(*car).ForcedLane != lastForced && CarTestAccess(*car).ForcedLane >= 0) {
            ++laneChanges;
            switchStep = step;
        }
        lastForced = CarTestAccess(*car).ForcedLane;
        rig.Steps(1);
        if (CarTestAccess(*car).ForcedDirection == ForceDirection::Backward) reverseStep = step;
    }
    EXPECT_EQ(laneChanges, 1);
    EXPECT_EQ(switchStep, CarTestAccess(*car).ForcedDirectionTrigger);
    ASSERT_GT(reverseStep, 0);
    // The reverse needs about one more trigger length after the lane change, so the car tries the
    // other lane before it backs up.
    EXPECT_NEAR(reverseStep - switchStep, CarTestAccess(*car).ForcedDirectionTrigger, 3);
    EXPECT_FALSE(CarTestAccess(*car).DriveForward());

    // No longer pressed: the counter decays back into the band and the car drives forward again.
    int freeSteps = 0;
    // Without further presses the count loses one per step until it reaches 19. With a trigger of
    // 60 that would take about 41 steps. The limit of 200 keeps a count that does not decay from
    // hanging the test.
    while (CarTestAccess(*car).ForcedDirection != ForceDirection::None && freeSteps < 200) {
        rig.Steps(1);
        ++freeSteps;
    }
    EXPECT_NEAR(freeSteps, CarTestAccess(*car).ForcedDirectionTrigger - 19, 2);
    EXPECT_TRUE(CarTestAccess(*car).DriveForward());
}

TEST(CarLanes, StuckCountersIgnoreAFastCarAndCountOncePerStep) {
    CarRig rig;
    Car* car = rig.AddCar();
    // Written straight into the car's stored velocity, since no step runs to refresh it from the
    // rigidbody. At 0.3 of the top speed a touch must not count as being stuck.
    car->velocityCurrentValue = {0, 0, CarTestAccess(*car).GetInstantMaxSpeed() * 0.3f};
    CarTestAccess(*car).UpdateStuckCounters();
    EXPECT_EQ(CarTestAccess(*car).ForcedLaneCount, 0);

    car->velocityCurrentValue = {0, 0, 0};
    // Two calls with no step between them must add one in total, or a seam between two road
    // colliders would double the counting rate.
    CarTestAccess(*car).UpdateStuckCounters();
    CarTestAccess(*car).UpdateStuckCounters();  // a second road collider touched in the same step
    EXPECT_EQ(CarTestAccess(*car).ForcedLaneCount, 1);
}

TEST(CarLanes, AFacingBackwardCarPressedWhileForcedSwitchesToTurnAround) {
    CarRig rig;
    Car* car = rig.AddCar();
    CarTestAccess(*car).isBackward = true;
    CarTestAccess(*car).ForcedDirectionCount = 0;
    CarTestAccess(*car).ForcedDirection = ForceDirection::Backward;
    // Close enough to the trigger that the single call below sets off the reaction. As the car
    // faces backward, that reaction is a request to turn around, and the forced direction is
    // dropped.
    CarTestAccess(*car).ForcedLaneCount = CarTestAccess(*car).ForcedDirectionTrigger - 2;
    CarTestAccess(*car).ManeuverForward = false;
    CarTestAccess(*car).UpdateStuckCounters();
    EXPECT_EQ(CarTestAccess(*car).ForcedDirection, ForceDirection::None);
    EXPECT_EQ(CarTestAccess(*car).ForcedDirectionCount, 0);
    EXPECT_TRUE(CarTestAccess(*car).ManeuverForward);
}

TEST(CarLanes, AnObstacleBetweenTheLanesCancelsTheLaneChange) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    engine::GameObject* obstacle = engine::GameObject::Create("Obstacle");
    obstacle->SetLayer(engine::Layers::NameToLayer("Road"));
    auto* obstacleCollider = obstacle->AddComponent<engine::BoxCollider>();
    engine::GameObject* other = engine::GameObject::Create("OtherCar");
    other->SetLayer(engine::Layers::NameToLayer("Car"));
    auto* otherCollider = other->AddComponent<engine::BoxCollider>();

    // One touch and the ForcedLane expected after it. A contact strictly between the lane centres
    // cancels the change whichever lane is the target, so -1.9 cancels while -2 and 2.5 do not.
    // Touching an object on the Car layer leaves the change running.
    struct Case {
        engine::Collider* collider;
        float contactX;
        int forcedLane;
        int expected;
    };
    const Case cases[] = {
        {obstacleCollider, 0, 1, -1},   {obstacleCollider, -1.9f, 0, -1}, {obstacleCollider, -2, 1, 1},
        {obstacleCollider, 2.5f, 1, 1}, {otherCollider, 0, 1, 1},         {obstacleCollider, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // The collision is put together by hand, so its collider, object and transform must all
        // refer to the same obstacle.
        engine::Collision col;
        col.collider = c.collider;
        col.gameObject = c.collider->gameObject();
        col.transform = &col.gameObject->transform();
        engine::ContactPoint contact;
        contact.point = {c.contactX, 0.5f, 3};
        col.contacts.push_back(contact);
        // Set again for each case because a cancelled change leaves -1 behind.
        CarTestAccess(*car).ForcedLane = c.forcedLane;
        CarTestAccess(*car).CancelLaneChangeOnObstacle(col);
        EXPECT_EQ(CarTestAccess(*car).ForcedLane, c.expected) << "x " << c.contactX;
    }
}

}  // namespace
}  // namespace cargame
