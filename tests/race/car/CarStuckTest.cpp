// The stuck rule: a car scraping along a barrier, tilted on the road, or crawling with the road ahead free is put
// back on the road after CarStuckRespawnDelay, as the blocked and wrong-way rules do for a still or backward car.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/support/CarRig.h"
#include "race/track/LevelManager.h"
#include "tests/race/support/CarTestAccess.h"
#include "tests/support/CaseNames.h"

namespace cargame {
namespace {

using engine::Vector3;
using testing::CarRig;

constexpr float kDelay = 3;

struct StuckCase {
    const char* name;
    float x;           // lanes at -2 and 2, barriers at -4 and 4; the rig's car is 1.8 m wide, in lane 1
    float roll;        // degrees about the car's forward axis
    float speedShare;  // of the car's top speed
    float carAheadZ;   // another car this far ahead (0: none)
    float carAheadX;
    bool onRoad;  // wheels on the ground (else in the air, touching nothing)
    bool respawns;
};

class CarStuckTest : public ::testing::TestWithParam<StuckCase> {};

// The state is staged and held; the rule is stepped as the physics step calls it, for the delay and one step more.
TEST_P(CarStuckTest, PutsBackOnlyACarStuckForTheDelay) {
    const StuckCase& c = GetParam();
    CarRig rig;
    Car* car = rig.AddCar({.lane = 1, .z = 50, .settle = false});
    rig.UnderRace(*car);
    if (c.carAheadZ != 0)
        rig.AddCar({.lane = 1, .z = 50 + c.carAheadZ, .isLocalPlayer = false, .settle = false})
            ->transform()
            .SetPosition({c.carAheadX, 0.2f, 50 + c.carAheadZ});
    rig.Room().CarStuckRespawnDelay = kDelay;
    car->isRunning = true;
    car->transform().SetPosition({c.x, 0.2f, 50});
    car->transform().SetRotation(engine::math::AngleAxis(c.roll, engine::math::Forward()));
    car->hasWheelsOnGround = c.onRoad;
    CarTestAccess(*car).isCollidingWithGround = c.onRoad;
    car->velocityCurrentValue = {0, 0, c.speedShare * car->carConvertedData.MaxSpeed};
    // Moving on: the blocked rule, which wants a still car, stays out of it.
    CarTestAccess(*car).velocityDelta = 1;

    const int steps = static_cast<int>(std::lround(kDelay / engine::Time::fixedDeltaTime()));
    for (int i = 0; i < steps - 1; ++i) CarTestAccess(*car).CheckIfBlocked();
    EXPECT_FALSE(CarTestAccess(*car).IsRespawning()) << c.name << ": one step before the delay";
    CarTestAccess(*car).CheckIfBlocked();
    CarTestAccess(*car).CheckIfBlocked();
    EXPECT_EQ(CarTestAccess(*car).IsRespawning(), c.respawns) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarStuckTest,
    ::testing::Values(StuckCase{"in its lane at speed", 2, 0, 0.9f, 0, 0, true, false},
                      StuckCase{"scraping along the barrier", 3.3f, 0, 0.9f, 0, 0, true, true},
                      StuckCase{"off its lane but clear of the barrier", 2.8f, 0, 0.9f, 0, 0, true, false},
                      StuckCase{"tilted on the road", 2, 30, 0.9f, 0, 0, true, true},
                      StuckCase{"leaning less than the limit", 2, 20, 0.9f, 0, 0, true, false},
                      StuckCase{"crawling with the road free", 2, 0, 0.4f, 0, 0, true, true},
                      StuckCase{"crawling behind a car", 2, 0, 0.4f, 5, 2, true, false},
                      StuckCase{"crawling beside a car in the other lane", 2, 0, 0.4f, 5, -2, true, true},
                      StuckCase{"tilted in the air", 2, 30, 0.9f, 0, 0, false, false}),
    cargame::testing::CaseName<StuckCase>);

// A car that mounts the edge barrier rides along it, tilted, at 60 to 85 km/h, moving too much ever to count as
// blocked: without the stuck rule it is still up there eight seconds on. With the rule it is back in its lane.
TEST(CarStuck, ACarRidingTheBarrierIsPutBackInItsLane) {
    for (const float delay : {0.0f, kDelay}) {
        CarRig rig({.barriers = false});
        // The road's edge barrier: 0.4 m wide and 1.3 m high, outside x = 4.
        engine::GameObject* barrier = engine::GameObject::Create("Barrier");
        barrier->transform().SetPosition({4.2f, 0.65f, 450});
        barrier->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 1.3f, 1000});
        barrier->SetLayer(engine::Layers::NameToLayer("Road"));
        Car* car = rig.AddCar({.lane = 1, .settle = false});
        rig.UnderRace(*car);
        rig.Room().CarStuckRespawnDelay = delay;
        // Its right wheels up on the barrier, leaning 20 degrees, at 72 km/h.
        car->transform().SetPosition({3.8f, 0.9f, 0});
        car->transform().SetRotation(engine::math::AngleAxis(-20.0f, engine::math::Forward()));
        engine::Physics::SyncTransforms();
        car->mainRigidbody->SetVelocity({0, 0, 20});
        rig.SetRunning(true);

        rig.Steps(400);
        const Vector3 p = car->transform().position();
        if (delay == 0) {
            EXPECT_GT(p.x, 4.0f) << "still on the barrier";
            EXPECT_EQ(car->raceStats.respawns, 0);
            continue;
        }
        EXPECT_EQ(car->raceStats.respawns, 1);
        EXPECT_TRUE(car->alive);
        EXPECT_NEAR(p.x, 2.0f, 0.3f) << "back in its lane";
        EXPECT_GT(glm::dot(car->transform().up(), engine::math::Up()), 0.99f) << "upright";
        EXPECT_GT(car->velocityCurrentValue.z, 10.0f) << "driving on";
    }
}

// The spot a car records at a take-off may lie far behind by the time it gets stuck on the ground: the blocked,
// wrong-way and stuck respawns record a new one where the car is.
TEST(CarStuck, ACarStuckOnTheGroundComesBackWhereItStopped) {
    CarRig rig;
    Car* car = rig.AddCar({.lane = 0, .z = 150});
    rig.UnderRace(*car);
    LevelChunk* chunk = rig.AddRespawnPoints();
    // Its last take-off was at the start.
    CarTestAccess(*car).activeRespawnPoint = chunk->respawnPoints.front();
    car->carConvertedData.Acceleration = 0;  // it stays where it stands
    rig.SetRunning(true);
    ASSERT_TRUE(rig.StepUntil([&] { return car->raceStats.respawns == 1 && car->alive; }, 400));
    EXPECT_GT(car->transform().position().z, 140.0f);
    EXPECT_LT(car->transform().position().z, 185.0f);
}

}  // namespace
}  // namespace cargame
