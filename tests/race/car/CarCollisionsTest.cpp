/*
 * Exercises how cars handle collisions: pushes between cars, wrecks on the road, takedown credit,
 * respawning, blocked or wrong-way cars, and the clean-up of detached parts. Each test builds a
 * CarRig, adds cars, sets tuning values through rig.Room() or carConvertedData, and then checks
 * the car's state and raceStats. Contacts come either from hand-built Collision values passed
 * straight to OnCollisionEnter or OnCollisionStay, or from real stepping of the physics.
 * CarTestAccess reaches the car's internal state and calls such as Explode, StartRespawn and
 * MarkPosition. Time passes only through the rig's steps of 0.02 s, so delays are checked by
 * counting steps, often just before and just after a limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using engine::Vector3;
using testing::CarRig;

// Tolerance for values that should match exactly apart from float rounding. Results that depend on
// simulated motion use wider margins of their own.
constexpr float kTol = 1e-3f;

// Returns the first collider on the car's own object, not one on a child such as a wheel. The
// pointer stays owned by that object.
engine::Collider* BodyCollider(const Car& car) {
    return car.gameObject()->GetComponent<engine::Collider>();
}

// What the physics reports to `self` when it touches `other`'s body.
engine::Collision CarHit(Car& self, Car& other, const Vector3& point, const Vector3& normal, float impulse) {
    // The normal has to point from `other` towards `self`, because the impulse is built along it.
    // With normal {-1, 0, 0} and impulse 10000, `self` is reported as being pushed with {-10000,
    // 0, 0}. relativeVelocity keeps its default.
    engine::Collision col;
    col.collider = BodyCollider(other);
    col.rigidbody = other.mainRigidbody.get();
    col.gameObject = other.gameObject();
    col.transform = &other.transform();
    col.contacts.push_back({point, normal, BodyCollider(self), col.collider, -0.01f});
    col.impulse = normal * impulse;
    return col;
}

// Builds a road contact as seen by the car, with one contact for each given point and an upward
// normal throughout. The points are in world space, so a caller that thinks in car coordinates
// must transform them first. The rigidbody field is not filled in, unlike in CarHit.
engine::Collision RoadHit(Car& self, CarRig& rig, const std::vector<Vector3>& points) {
    engine::Collision col;
    col.collider = rig.road->GetComponent<engine::Collider>();
    col.gameObject = rig.road;
    col.transform = &rig.road->transform();
    for (const Vector3& p : points) col.contacts.push_back({p, {0, 1, 0}, BodyCollider(self), col.collider, -0.01f});
    col.impulse = {0, 5000, 0};
    col.relativeVelocity = {0, -5, 0};
    return col;
}

// Adds a piece of road without a rigidbody, so it stays where it is put. `center` is the middle of
// the box and `size` its full lengths: a center y of -0.5 with a height of 1 puts the surface at y
// 0. The "Road" layer marks it as ground.
engine::GameObject* StaticBox(const std::string& name, const Vector3& center, const Vector3& size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->SetLayer(engine::Layers::NameToLayer("Road"));
    return go;
}

// Gives the car a hidden ghost as a child object. Starting as an inactive child matters to the
// tests that later check that it was detached, shown or hidden.
engine::GameObject* AddGhost(Car& car) {
    engine::GameObject* ghost = engine::GameObject::Create("Ghost", car.gameObject());
    ghost->SetActive(false);
    CarTestAccess(car).ghost = ghost;
    return ghost;
}

// Tells whether the whole car has switched layer, as it does when wrecked ("RoadOnly") and when
// restored ("Car"). Inactive children are searched too, and colliders on the "Wheel" layer are
// skipped because they do not take part in the switch. A car with no collider at all gives false,
// so an empty search cannot pass as success.
bool AllCollidersOn(const Car& car, const char* layer) {
    std::vector<engine::Collider*> cols;
    car.gameObject()->GetComponentsInChildren(cols, true);
    const int wheel = engine::Layers::NameToLayer("Wheel");
    for (engine::Collider* c : cols) {
        if (c->gameObject()->layer() == wheel) continue;
        if (c->gameObject()->layer() != engine::Layers::NameToLayer(layer)) return false;
    }
    return !cols.empty();
}

// Takes away the drive so that a running car does not accelerate by itself and blur the speeds and
// positions being measured. The value lives in this car's data, so it must be called for each car
// that has to stay put.
void HoldStill(Car& car) {
    car.carConvertedData.Acceleration = 0;
}

// Sets both halves of the boost state, the level and the boost being used, so that they agree. The
// last BoostData entry goes with the top level, so the list must not be empty.
void RunMaxBoost(Car& car) {
    CarTestAccess(car).boostLevel = car.GetMaxBoost();
    CarTestAccess(car).boostInUse = std::make_unique<Car::BoostInUse>(car.carConvertedData.BoostData.back());
}

// ---- side and tail hits -----------------------------------------------------------------------------------

struct SideCase {
    // Printed with a failed expectation, since the generated test names carry only an index.
    const char* name;
    float weightA, weightB;
    bool boostA;
    // Whether each car is expected to gain forward speed (z) from the hit.
    bool aMoves, bMoves;
};

class CarSideHit : public ::testing::TestWithParam<SideCase> {};

TEST_P(CarSideHit, PushesTheLighterCarByTheWeightDifference) {
    const SideCase& c = GetParam();
    CarRig rig;
    Car* a = rig.AddCar({.lane = 0});
    Car* b = rig.AddCar({.lane = 1, .isLocalPlayer = false});
    rig.SetRunning(true);
    HoldStill(*a);
    HoldStill(*b);
    // One step runs before the weights and speeds are set, so that the start of the run is already
    // behind when the baseline velocities are read.
    rig.Steps(1);
    a->carConvertedData.Weight = c.weightA;
    b->carConvertedData.Weight = c.weightB;
    if (c.boostA) {
        // The boost is switched on by hand at level 1 with the first BoostData entry, the lowest
        // boost rather than the top one.
        CarTestAccess(*a).boostLevel = 1;
        CarTestAccess(*a).boostInUse = std::make_unique<Car::BoostInUse>(a->carConvertedData.BoostData.front());
    }
    // Sideways speed towards the other car: lane 0 lies at x -2 and lane 1 at x 2, which also puts
    // the contact at x 0 midway between them.
    a->velocityCurrentValue = {3, 0, 0};
    const float vzA = a->mainRigidbody->velocity().z;
    const float vzB = b->mainRigidbody->velocity().z;

    // Only `a` is told about the hit, so a change in `b` must come from `a`'s handler. The step
    // afterwards lets the push show up in the rigidbody velocities.
    a->OnCollisionEnter(CarHit(*a, *b, {0, 0.5f, 0}, {-1, 0, 0}, 10000));
    rig.Steps(1);

    const float dA = a->mainRigidbody->velocity().z - vzA;
    const float dB = b->mainRigidbody->velocity().z - vzB;
    // The gap between the two limits is deliberate: a push must add more than 0.3, while an
    // unpushed car may drift by up to 0.05 during the step. A result in between fails either way.
    if (c.aMoves) {
        EXPECT_GT(dA, 0.3f) << c.name;
    } else {
        EXPECT_NEAR(dA, 0, 0.05f) << c.name;
    }
    if (c.bMoves) {
        EXPECT_GT(dB, 0.3f) << c.name;
    } else {
        EXPECT_NEAR(dB, 0, 0.05f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(CarCollisions, CarSideHit,
                         ::testing::Values(SideCase{"equal weights exchange nothing", 2, 2, false, false, false},
                                           SideCase{"the lighter car is pushed", 1, 3, false, true, false},
                                           SideCase{"the heavier car pushes", 3, 1, false, false, true},
                                           SideCase{"a boosting car pushes even when lighter", 1, 3, true, false,
                                                    true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Calls the handler for a hit on the tail of the car ahead and reads the speed at once, without a
// step, so drag or drive cannot change the numbers. With a loss setting of 0.2 the hitting car
// goes from 20 to 20 * 0.2 = 4, while at the top boost level it keeps 20. The car in front must
// keep its velocity in each case.
TEST(CarCollisions, ATailHitCostsTheHittingCarSpeedUnlessItRunsTheTopBoostLevel) {
    struct Case {
        int boostLevel;  // 0 none, -1 the top level
        // Share of the forward speed that is left after the hit, not the share that is lost.
        float expectedFactor;
    };
    for (const Case& c : {Case{0, 0.2f}, Case{1, 0.2f}, Case{-1, 1.0f}}) {
        CarRig rig;
        Car* a = rig.AddCar({.lane = 0, .z = 0});
        Car* b = rig.AddCar({.lane = 0, .z = 5, .isLocalPlayer = false});
        rig.SetRunning(true);
        rig.Room().CarToCarColHeadToTailSpeedLoss = 0.2f;
        if (c.boostLevel == -1) {
            RunMaxBoost(*a);
        } else if (c.boostLevel > 0) {
            CarTestAccess(*a).boostLevel = c.boostLevel;
            CarTestAccess(*a).boostInUse = std::make_unique<Car::BoostInUse>(a->carConvertedData.BoostData.front());
        }
        // The rigidbody's velocity and the car's own record of it are set together, so the handler
        // sees the same 20 whichever one it reads.
        a->mainRigidbody->SetVelocity({0, 0, 20});
        a->velocityCurrentValue = {0, 0, 20};
        const Vector3 bVelocity = b->mainRigidbody->velocity();

        a->OnCollisionEnter(CarHit(*a, *b, {-2, 0.5f, 3}, {0, 0, -1}, 5000));

        EXPECT_NEAR(a->mainRigidbody->velocity().z, 20 * c.expectedFactor, kTol) << "level " << c.boostLevel;
        EXPECT_NEAR(glm::length(b->mainRigidbody->velocity() - bVelocity), 0, kTol);
    }
}

// ---- road wrecks --------------------------------------------------------------------------------------------

TEST(CarCollisions, ACarLandingOnItsRoofIsWreckedAndAnUprightOneIsNot) {
    for (const bool flipped : {true, false}) {
        CarRig rig;
        Car* car = rig.AddCar({.lane = 0, .settle = false});
        rig.SetRunning(true);
        HoldStill(*car);
        rig.Room().CarToRoadCollisionKillAngle = 0.2f;
        CarTestAccess(*car).deathBounds = Bounds{{0, 0.8f, 0}, {2.0f, 0.2f, 4.2f}};  // the whole roof, corners included
        // The drop is done by moving the parent of the car body, which carries the body along with
        // its local placement unchanged. At a height of 2.5 the car starts clear of the road.
        engine::Transform& root = *car->transform().parent();
        root.SetPositionAndRotation({-2, 2.5f, 0},
                                    engine::math::AngleAxis(flipped ? 180.0f : 0.0f, engine::math::Forward()));
        // The pose was changed through the transform, so the physics must take it over before
        // stepping; otherwise the first step could start from the old place.
        engine::Physics::SyncTransforms();

        // Wrecked in the very step the body first touches the road.
        rig.StepUntil([&] { return CarTestAccess(*car).isCollidingWithGround || !car->alive; }, 100);
        // The upright car gets another second of contact, so a wreck that comes late would still
        // be caught.
        if (!flipped) rig.Steps(50);

        EXPECT_EQ(car->alive, !flipped) << (flipped ? "flipped" : "upright");
        EXPECT_EQ(CarTestAccess(*car).IsWrecked(), flipped);
        EXPECT_EQ(AllCollidersOn(*car, "RoadOnly"), flipped);
        // Exactly one wreck, even though the roof may touch the road at several points.
        EXPECT_EQ(car->raceStats.wrecks, flipped ? 1 : 0);
    }
}

// Feeds a single ongoing contact to the car instead of a landing. A wreck needs both conditions:
// the car upside down and the point inside the death bounds. The second case fails on the point
// (local y 0.2 rather than 0.8), the third on the roll. Ground contact is noted in all three,
// wreck or not.
TEST(CarCollisions, ASlidingContactInsideTheDeathBoundsWrecksAnUpsideDownCar) {
    struct Case {
        float roll;
        Vector3 localPoint;
        bool wrecked;
    };
    const Case cases[] = {{180, {0, 0.8f, 0}, true}, {180, {0, 0.2f, 0}, false}, {0, {0, 0.8f, 0}, false}};
    for (const Case& c : cases) {
        CarRig rig;
        Car* car = rig.AddCar({.lane = 0});
        rig.SetRunning(true);
        rig.Room().CarToRoadCollisionKillAngle = 0.2f;
        car->transform().SetRotation(engine::math::AngleAxis(c.roll, engine::math::Forward()));
        car->velocityCurrentValue = {0, 0, 8};
        // Must come after the rotation, so that the world point lies at the intended spot in the
        // car's own coordinates. At a roll of 180 degrees, local y 0.8 ends up below the car's
        // origin.
        const Vector3 world = car->transform().TransformPoint(c.localPoint);

        car->OnCollisionStay(RoadHit(*car, rig, {world}));

        EXPECT_EQ(!car->alive, c.wrecked) << "roll " << c.roll << " y " << c.localPoint.y;
        EXPECT_TRUE(CarTestAccess(*car).isCollidingWithGround);
    }
}

// ---- takedown credit ------------------------------------------------------------------------------------------

struct CreditCase {
    // Wheels touching the ground at the moment of contact; fewer than two means that the contact
    // is not recorded.
    int wheelsOnGround;
    int stepsAfterContact;
    // True ends the wait with a respawn, false with an explosion. The two have different time
    // limits for the credit.
    bool byRespawn;
    bool credited;
};

class CarTakedownCredit : public ::testing::TestWithParam<CreditCase> {};

// Records a contact, lets some time go by, and then ends `a`'s run by wreck or respawn. The paired
// cases put the limits between 1.9 and 2.1 s for a wreck and between 3.9 and 4.1 s for a respawn.
// At 0.02 s a step, 95 steps are 1.9 s.
TEST_P(CarTakedownCredit, FollowsTheContactWindow) {
    const CreditCase& c = GetParam();
    CarRig rig;
    Car* a = rig.AddCar({.lane = 0});
    Car* b = rig.AddCar({.lane = 1, .isLocalPlayer = false});
    rig.UnderRace(*a);

    // The car runs only while the contact is delivered. It is switched off again before the wait,
    // so the steps that follow serve to let the contact age.
    a->isRunning = true;
    CarTestAccess(*a).nbrOfWheelsOnGround = c.wheelsOnGround;
    // Kept in agreement with the wheel count, because both describe the same ground contact.
    a->hasWheelsOnGround = c.wheelsOnGround > 0;
    a->velocityCurrentValue = {0, 0, 5};
    a->OnCollisionEnter(CarHit(*a, *b, {0, 0.5f, 0}, {-1, 0, 0}, 100));
    a->isRunning = false;
    // Checks the recording by itself first, so that a missing credit later can be put down to the
    // time window rather than to the contact.
    EXPECT_EQ(CarTestAccess(*a).lastContact.car.get() == b, c.wheelsOnGround >= 2);

    rig.Steps(c.stepsAfterContact);
    if (c.byRespawn) {
        CarTestAccess(*a).StartRespawn(1);
    } else {
        CarTestAccess(*a).Explode({0, 0, 0}, a->transform().position());
    }

    // A credit has to show in three places: the other car's takedown count, its trick value, and
    // the flag on the victim. The victim itself never gains a takedown.
    EXPECT_EQ(b->raceStats.takedowns, c.credited ? 1 : 0);
    EXPECT_EQ(CarTestAccess(*b).GetTricksValue(Tricks::Takedown) > 0, c.credited);
    EXPECT_EQ(CarTestAccess(*a).wasTakenDown, c.credited);
    EXPECT_EQ(a->raceStats.takedowns, 0);
}

INSTANTIATE_TEST_SUITE_P(CarCollisions, CarTakedownCredit,
                         ::testing::Values(CreditCase{4, 95, false, true},    // wreck 1.9 s after the contact
                                           CreditCase{4, 105, false, false},  // wreck 2.1 s after
                                           CreditCase{4, 195, true, true},    // respawn 3.9 s after
                                           CreditCase{4, 205, true, false},   // respawn 4.1 s after
                                           CreditCase{2, 10, false, true},    // two wheels still count
                                           CreditCase{1, 10, false, false}),  // one wheel records nothing
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A car can be hit by several wreck and respawn calls in a row. The first one uses up the credit,
// so the repeated explosion and the respawn request add neither a takedown nor a second wreck.
TEST(CarCollisions, OneWreckCreditsOneTakedown) {
    CarRig rig;
    Car* a = rig.AddCar({.lane = 0});
    Car* b = rig.AddCar({.lane = 1, .isLocalPlayer = false});
    rig.UnderRace(*a);
    // The contact is written directly with the current time, which puts it well inside the window
    // without staging a collision.
    CarTestAccess(*a).lastContact = Car::Contact{b, engine::Time::timeSinceLevelLoad()};
    CarTestAccess(*a).Explode({0, 0, 0}, a->transform().position());
    CarTestAccess(*a).Explode({0, 0, 0}, a->transform().position());
    CarTestAccess(*a).StartRespawn(1);
    EXPECT_EQ(b->raceStats.takedowns, 1);
    EXPECT_EQ(a->raceStats.wrecks, 1);
}

// ---- respawn ------------------------------------------------------------------------------------------------

TEST(CarCollisions, AWreckComesBackOnTheRespawnPointAfterTheExplosionDelay) {
    CarRig rig;
    rig.AddRespawnPoints();
    Car* car = rig.AddCar({.lane = 0, .z = 0});
    rig.UnderRace(*car);
    engine::GameObject* ghost = AddGhost(*car);
    // Known starting values, so that the burnt look can be told apart from the restored one:
    // glossiness goes 0.7, 0, 0.7 and the emission offset 0, -0.15, 0.
    CarTestAccess(*car).carMat = engine::Material::Create();
    CarTestAccess(*car).carMat->SetFloat("_Glossiness", 0.7f);
    CarTestAccess(*car).carMat->SetFloat("_EmissionAdd", 0);
    rig.SetRunning(true);
    HoldStill(*car);
    rig.Room().CarExplosionRespawnDelay = 2;
    rig.Room().CarRespawnTeleportTime = 0.5f;

    // The blast is centred on the front left wheel. That one is near enough to be torn off, while
    // the rear right one stays attached, which shows that distance decides.
    Wheel* front = CarTestAccess(*car).wheels[0].get();  // front left
    Wheel* rear = CarTestAccess(*car).wheels[3].get();   // rear right, 3.05 m from the impact
    // Fetched before the explosion, so that the same object can be followed while it is detached
    // and after it is put back.
    engine::Transform* frontVisual = front->wheelVisuals.get();
    CarTestAccess(*car).Explode({0, 0, 0}, front->transform().position());

    EXPECT_FALSE(car->alive);
    EXPECT_TRUE(CarTestAccess(*car).IsRespawning());
    EXPECT_TRUE(AllCollidersOn(*car, "RoadOnly"));
    EXPECT_FLOAT_EQ(CarTestAccess(*car).carMat->GetFloat("_EmissionAdd"), -0.15f);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).carMat->GetFloat("_Glossiness"), 0);
    // The wreck look must not add this property to a material that does not have it.
    EXPECT_FALSE(CarTestAccess(*car).carMat->HasProperty("_SpecularPower"));
    // A torn wheel visual becomes a loose object: no parent, a light rigidbody of its own, and its
    // collider switched on. The respawn reverses all three.
    EXPECT_EQ(frontVisual->parent(), nullptr);
    ASSERT_NE(frontVisual->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(frontVisual->gameObject()->GetComponent<engine::Rigidbody>()->mass(), 0.01f);
    EXPECT_TRUE(frontVisual->gameObject()->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(rear->wheelVisuals->parent(), &rear->transform());

    // The spot ahead: the lane's respawn point nearest to the road 10 m ahead.
    ASSERT_TRUE(CarTestAccess(*car).activeRespawnPoint);
    const Vector3 point = CarTestAccess(*car).activeRespawnPoint->position();
    EXPECT_NEAR(point.x, -2, kTol);
    EXPECT_NEAR(point.z, 5, kTol);
    EXPECT_EQ(ghost->parent(), nullptr);
    EXPECT_NEAR(glm::length(ghost->transform().position() - point), 0, kTol);
    EXPECT_FALSE(ghost->activeSelf());

    int steps = 0;
    bool ghostShown = false;
    // The ghost is shown and hidden again before the car is back, so the loop has to remember
    // having seen it. The cap of 400 steps (8 s) keeps a car that never returns from hanging the
    // test.
    while (!car->alive && steps < 400) {
        rig.Steps(1);
        ++steps;
        ghostShown = ghostShown || ghost->activeSelf();
    }
    ASSERT_TRUE(car->alive);
    // The wreck's wait, the camera glide and the short pause before the free-spot check.
    EXPECT_GE(steps, (2.0f + 0.5f) / CarRig::kStep);
    EXPECT_LE(steps, (2.0f + 0.5f + 0.1f) / CarRig::kStep + 3);
    EXPECT_TRUE(ghostShown);
    EXPECT_FALSE(ghost->activeSelf());

    // The car is set above the point by half its height plus 0.1, so that it starts clear of the
    // road instead of inside it.
    const Vector3 expected = point + Vector3(0, CarTestAccess(*car).extents.y + 0.1f, 0);
    EXPECT_NEAR(glm::length(car->transform().position() - expected), 0, kTol);
    EXPECT_NEAR(glm::length(car->transform().forward() - Vector3(0, 0, 1)), 0, kTol);
    EXPECT_NEAR(glm::length(car->mainRigidbody->velocity() - Vector3(0, 0, 15)), 0, kTol);
    EXPECT_NEAR(glm::length(car->mainRigidbody->angularVelocity()), 0, kTol);
    EXPECT_TRUE(AllCollidersOn(*car, "Car"));
    EXPECT_FALSE(CarTestAccess(*car).IsRespawning());
    EXPECT_FALSE(CarTestAccess(*car).IsWrecked());
    // The last contact now names the car itself, so a wreck after the return cannot credit whoever
    // touched it before.
    EXPECT_EQ(CarTestAccess(*car).lastContact.car.get(), car);
    EXPECT_FALSE(CarTestAccess(*car).wasTakenDown);
    EXPECT_EQ(car->raceStats.respawns, 1);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).carMat->GetFloat("_Glossiness"), 0.7f);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).carMat->GetFloat("_EmissionAdd"), 0);
    EXPECT_EQ(frontVisual->parent(), &front->transform());
    EXPECT_EQ(frontVisual->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(frontVisual->gameObject()->GetComponent<engine::Collider>()->enabled());
}

// Both later calls arrive 0.2 s into a respawn that is already pending. The car must come back
// once and intact, without the wreck state or its collision layer.
TEST(CarCollisions, ASecondStartDuringAPendingRespawnDoesNothing) {
    CarRig rig;
    rig.AddRespawnPoints();
    Car* car = rig.AddCar({.lane = 0});
    rig.UnderRace(*car);
    rig.SetRunning(true);
    HoldStill(*car);
    CarTestAccess(*car).StartRespawn(1);
    rig.Steps(10);
    CarTestAccess(*car).Explode({0, 0, 0}, car->transform().position());
    CarTestAccess(*car).StartRespawn(1);
    rig.StepUntil([&] { return car->alive; }, 400);
    ASSERT_TRUE(car->alive);
    EXPECT_FALSE(CarTestAccess(*car).IsWrecked());
    EXPECT_TRUE(AllCollidersOn(*car, "Car"));
    // Another 6 s, long enough for a second respawn to show up in the count if one had been
    // queued.
    rig.Steps(300);
    EXPECT_EQ(car->raceStats.respawns, 1);
}

// The two delays are far apart so that the step count shows which one applied. With the sea delay
// of 1 s the limit is 1.6 / 0.02 + 5 = 85 steps, whereas the explosion delay of 5 s alone would
// take 250.
TEST(CarCollisions, ASunkenWreckWaitsOnlyTheSeaDelay) {
    CarRig rig;
    Car* car = rig.AddCar({.lane = 0});
    rig.UnderRace(*car);
    rig.SetRunning(true);
    rig.Room().CarExplosionRespawnDelay = 5;
    rig.Room().CarWaterRespawnDelay = 1;
    CarTestAccess(*car).Explode({0, 0, 0}, car->transform().position());
    // Moved beside the road and far below it after the explosion, so the wreck is already waiting
    // when it sinks.
    CarRig::Place(*car, {12, -9, 0});
    int steps = 0;
    while (!car->alive && steps < 400) {
        rig.Steps(1);
        ++steps;
    }
    ASSERT_TRUE(car->alive);
    EXPECT_LE(steps, (1.0f + 0.5f + 0.1f) / CarRig::kStep + 5);
}

struct BlockerCase {
    const char* name;
    enum { Living, Wrecked, Respawning } state;
    // Whether the waiting car is held back as long as the other one stays near the spot.
    bool blocks;
};

class CarRespawnSpot : public ::testing::TestWithParam<BlockerCase> {};

// The respawn point is at z 5 and the other car at z 7 in the same lane. The assertion on the
// distance guards the set-up: were the safe distance smaller, the non-blocking cases would pass
// without proving anything.
TEST_P(CarRespawnSpot, WaitsWhileALivingCarIsNear) {
    const BlockerCase& c = GetParam();
    CarRig rig;
    rig.AddRespawnPoints();
    Car* car = rig.AddCar({.lane = 0, .z = 0});
    Car* blocker = rig.AddCar({.lane = 0, .z = 7, .isLocalPlayer = false});
    rig.UnderRace(*car);
    rig.UnderRace(*blocker);
    rig.Room().CarExplosionRespawnDelay = 1;
    CarTestAccess(*car).Explode({0, 0, 0}, car->transform().position());
    ASSERT_TRUE(CarTestAccess(*car).activeRespawnPoint);
    ASSERT_LT(glm::length(blocker->transform().position() - CarTestAccess(*car).activeRespawnPoint->position()),
              rig.Room().CarRespawnSafeDistance);
    if (c.state == BlockerCase::Wrecked)
        CarTestAccess(*blocker).Explode({0, 0, 0}, blocker->transform().position() + Vector3(0, 5, 0));
    if (c.state == BlockerCase::Respawning) CarTestAccess(*blocker).StartRespawn(100);

    // 6 s are well past the 1 s delay, so a car that is still down is being held back by the other
    // car.
    rig.Steps(300);
    EXPECT_EQ(car->alive, !c.blocks) << c.name;

    if (c.blocks) {
        // Once the spot is free the car must be back within three steps, so the check has to be
        // repeated while waiting rather than made once.
        CarRig::Place(*blocker, {2, CarRig::kRestY, 80});
        rig.Steps(3);
        EXPECT_TRUE(car->alive) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(CarCollisions, CarRespawnSpot,
                         ::testing::Values(BlockerCase{"a living car blocks", BlockerCase::Living, true},
                                           BlockerCase{"a wreck does not", BlockerCase::Wrecked, false},
                                           BlockerCase{"a respawning car does not", BlockerCase::Respawning, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// With no spot chosen beforehand, leaving the track has to pick one on the way out. The car leaves
// at z 50, the aim is z 60, and the point at z 65 is taken. It returns to lane 1 at x 2, although
// it left at x 12.
TEST(CarCollisions, ACarLeavingTheTrackBeforeAnySpotRecordsOneWhereItLeft) {
    CarRig rig;
    rig.AddRespawnPoints();
    Car* car = rig.AddCar({.lane = 1, .z = 50});
    rig.UnderRace(*car);
    rig.SetRunning(true);
    HoldStill(*car);
    ASSERT_FALSE(CarTestAccess(*car).activeRespawnPoint);
    CarRig::Place(*car, {12, 1, 50});
    rig.Steps(1);
    ASSERT_FALSE(car->alive);
    ASSERT_TRUE(CarTestAccess(*car).activeRespawnPoint);
    EXPECT_NEAR(CarTestAccess(*car).activeRespawnPoint->position().z, 65, kTol);
    rig.StepUntil([&] { return car->alive; }, 200);
    ASSERT_TRUE(car->alive);
    EXPECT_NEAR(car->transform().position().z, 65, kTol);
    EXPECT_NEAR(car->transform().position().x, 2, kTol);
}

// The fallback for when neither a respawn point nor road can be found ahead. MarkPosition first
// stores a spot 10 m ahead in the car's lane and 1 above the road. The later failed search at z
// 5000 must leave that spot intact, since it is where the car returns.
TEST(CarCollisions, WithNoRoadAheadTheCarComesBackAtTheLastRecordedSpot) {
    CarRig rig;  // a road without respawn points
    Car* car = rig.AddCar({.lane = 0, .z = 0});
    rig.UnderRace(*car);
    rig.SetRunning(true);
    HoldStill(*car);
    CarTestAccess(*car).MarkPosition();
    const Vector3 recorded = car->lastRecordedPosition;
    EXPECT_NEAR(glm::length(recorded - Vector3(-2, 1, 10)), 0, kTol);

    CarRig::Place(*car, {12, -3, 5000});  // beyond the end of the road and beside it
    rig.Steps(1);
    ASSERT_FALSE(car->alive);
    EXPECT_FALSE(CarTestAccess(*car).activeRespawnPoint);
    rig.StepUntil([&] { return car->alive; }, 200);
    ASSERT_TRUE(car->alive);
    EXPECT_NEAR(
        glm::length(car->transform().position() - (recorded + Vector3(0, CarTestAccess(*car).extents.y + 0.1f, 0))), 0,
        kTol);
}

// Shows that the spot is chosen again before the return. The explosion first selects z 45 from the
// car's own place, but in last position it is brought forward to follow the third car: 72 - 10 =
// 62, so the point at z 65 wins.
TEST(CarCollisions, TheLastCarComesBackBehindTheThirdOne) {
    CarRig rig;
    rig.AddRespawnPoints();
    std::vector<Car*> cars;
    for (int i = 0; i < 4; ++i) {
        const float z[] = {100, 85, 72, 30};
        // Lanes alternate, so the last car is in lane 1 and the third in lane 0. This tells apart
        // whose lane is used for the return.
        Car* c = rig.AddCar({.lane = i % 2, .z = z[i], .isLocalPlayer = i == 3, .playerId = i});
        rig.UnderRace(*c);
        cars.push_back(c);
    }
    rig.Steps(2);  // the race order is ranked every frame
    Car* last = cars[3];
    // Positions count from zero, so 3 is the last of four.
    ASSERT_EQ(last->controller->GetPlayerPosition(), 3);
    CarTestAccess(*last).Explode({0, 0, 0}, last->transform().position());
    EXPECT_NEAR(CarTestAccess(*last).activeRespawnPoint->position().z, 45, kTol);  // its own spot, 10 m ahead of it
    rig.StepUntil([&] { return last->alive; }, 400);
    ASSERT_TRUE(last->alive);
    // The third car is at z 72: the respawn point nearest to the road 10 m behind it, in the last car's lane.
    EXPECT_NEAR(last->transform().position().z, 65, kTol);
    EXPECT_NEAR(last->transform().position().x, 2, kTol);
}

// ---- respawn spot probes ------------------------------------------------------------------------------------

struct ProbeCase {
    // Extent of the added road: its left and right edges and the z where it begins. It runs on for
    // 100 m from there.
    float roadX0, roadX1, roadZ0;
    int lane;
    Vector3 expected;
};

class CarMarkPosition : public ::testing::TestWithParam<ProbeCase> {};

// Leaves a gap in the road and checks which probe finds ground first. From z 5 the distances are
// 10, 10, 20, 40, 70 and 110, each gap growing by the increment of 10. With road from z 46 the
// probe at 45 just misses and the one at 75 hits.
TEST_P(CarMarkPosition, ProbesAheadInWideningSteps) {
    const ProbeCase& c = GetParam();
    CarRig rig(CarRig::Options{.roadLength = 60, .barriers = false});  // the rig's road ends at z 10
    StaticBox("Ahead", {(c.roadX0 + c.roadX1) / 2, -0.5f, c.roadZ0 + 50}, {c.roadX1 - c.roadX0, 1, 100});
    rig.Room().CarRespawnDistanceIncrement = 10;
    Car* car = rig.AddCar({.lane = c.lane, .z = 5, .settle = false});
    engine::GameObject* ghost = AddGhost(*car);
    // Shown on purpose, so that the test can see MarkPosition hide it as well as move it.
    ghost->SetActive(true);

    CarTestAccess(*car).MarkPosition();  // probes at z 15, 15, 25, 45, 75, 115 ...

    EXPECT_NEAR(glm::length(car->lastRecordedPosition - c.expected), 0, kTol)
        << car->lastRecordedPosition.x << " " << car->lastRecordedPosition.z;
    // The recorded position is 1 above the road, while the ghost is placed on the surface itself.
    EXPECT_NEAR(glm::length(ghost->transform().position() - (c.expected - Vector3(0, 1, 0))), 0, kTol);
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_FALSE(CarTestAccess(*car).activeRespawnPoint);
}

INSTANTIATE_TEST_SUITE_P(CarCollisions, CarMarkPosition,
                         ::testing::Values(ProbeCase{-4, 4, 20, 0, {-2, 1, 25}}, ProbeCase{-4, 4, 44, 0, {-2, 1, 45}},
                                           ProbeCase{-4, 4, 46, 1, {2, 1, 75}}, ProbeCase{-4, 4, 80, 0, {-2, 1, 115}},
                                           // Lane 1 has no road: lane 0 is tried at each probe.
                                           ProbeCase{-4, 0, 46, 1, {-2, 1, 75}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- blocked cars -------------------------------------------------------------------------------------------

TEST(CarCollisions, ACarOnItsSideTouchingTheRoadIsBlocked) {
    struct Case {
        float roll;
        bool wheelsOnGround;
        bool touching;
        float speed;
        bool blocked;
    };
    const Case cases[] = {{90, false, true, 15, true},   {-90, false, true, 15, true},  {0, false, true, 15, false},
                          {90, true, true, 15, false},   {90, false, false, 15, false}, {45, false, true, 15, false},
                          {90, false, true, 0.5f, false}};
    std::vector<std::string> lines;
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    // The sink copies each line into a local vector that it holds by reference, so it has to be
    // removed before the function ends.
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (const Case& c : cases) {
        CarRig rig;
        Car* car = rig.AddCar({.lane = 0, .settle = false});
        car->isRunning = true;
        car->transform().SetRotation(engine::math::AngleAxis(c.roll, engine::math::Forward()));
        car->hasWheelsOnGround = c.wheelsOnGround;
        CarTestAccess(*car).isCollidingWithGround = c.touching;
        car->velocityCurrentValue = {0, 0, c.speed};
        CarTestAccess(*car).velocityDelta = 0;
        // A slow car leaves the flag alone; otherwise it is written either way.
        car->isBlocked = c.speed < 1 ? false : !c.blocked;
        // Drops anything logged while the rig and the car were being built, so that only
        // CheckIfBlocked is counted.
        lines.clear();

        CarTestAccess(*car).CheckIfBlocked();

        EXPECT_EQ(car->isBlocked, c.blocked) << "roll " << c.roll << " speed " << c.speed;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "UNBLOCK ME!"), c.blocked ? 1 : 0);
        EXPECT_EQ(CarTestAccess(*car).blockedTime > 0, c.speed < 1);
    }
    // Log settings are shared by the whole process, so they are put back for the tests that
    // follow.
    engine::Log::SetSink(nullptr);
    engine::Log::SetMinLevel(engine::LogLevel::Info);
}

// The limit of 3 s is 150 steps. The car must still be alive after 145 (2.9 s) and respawning
// after 155 (3.1 s). The idle timer has to be back at zero by then, or the time already counted
// would carry over to the restored car.
TEST(CarCollisions, ACarSlowAndStillForTheIdleDelayIsRespawned) {
    CarRig rig;
    Car* car = rig.AddCar({.lane = 0});
    rig.UnderRace(*car);
    rig.SetRunning(true);
    HoldStill(*car);
    rig.Room().CarIdleKillDelay = 3;
    rig.Steps(145);
    EXPECT_TRUE(car->alive);
    rig.Steps(10);
    EXPECT_FALSE(car->alive);
    EXPECT_TRUE(CarTestAccess(*car).IsRespawning());
    EXPECT_FLOAT_EQ(CarTestAccess(*car).blockedTime, 0);
    rig.StepUntil([&] { return car->alive; }, 200);
    EXPECT_TRUE(car->alive);
    EXPECT_EQ(car->raceStats.respawns, 1);
}

// Facing backward on the ground for the wrong-way delay puts the car back facing forward; with no delay set it
// keeps driving the wrong way.
TEST(CarCollisions, ACarDrivingTheWrongWayIsPutBackAfterTheDelay) {
    // At 2 s the limit is 100 steps, so the checks at 90 and 110 lie on either side of it. The
    // zero case runs the same steps and must count no respawn.
    for (const float delay : {2.0f, 0.0f}) {
        CarRig rig;
        Car* car = rig.AddCar({.lane = 0, .z = 50});
        rig.UnderRace(*car);
        rig.Room().CarWrongWayRespawnDelay = delay;
        rig.Room().CarIdleKillDelay = 1000;
        // The car body itself turns round (the root keeps its placement, as in a race).
        car->transform().SetRotation(engine::math::Euler({0, 180, 0}));
        // Without drive it cannot turn round on its own; the idle rule is kept out of the way.
        HoldStill(*car);
        rig.SetRunning(true);
        rig.Steps(90);
        EXPECT_TRUE(CarTestAccess(*car).isBackward);
        EXPECT_TRUE(car->alive);
        rig.Steps(20);
        EXPECT_EQ(CarTestAccess(*car).IsRespawning(), delay > 0) << "delay " << delay;
        rig.StepUntil([&] { return car->alive && !CarTestAccess(*car).IsRespawning(); }, 300);
        EXPECT_EQ(car->raceStats.respawns, delay > 0 ? 1 : 0);
        if (delay > 0) {
            // The dot product is 1 when facing straight along the track and -1 at the start of the
            // test, so more than 0.99 means that the car was truly turned round.
            EXPECT_GT(glm::dot(car->transform().forward(), engine::math::Forward()), 0.99f);
        }
    }
}

// ---- clean-up -----------------------------------------------------------------------------------------------

TEST(CarCollisions, TornWheelsAndTheGhostGoWithTheCar) {
    CarRig rig;
    Car* car = rig.AddCar({.lane = 0});
    rig.UnderRace(*car);
    AddGhost(*car);
    CarTestAccess(*car).Explode({0, 0, 0}, car->transform().position());
    // An engine::Ref turns false once its object is destroyed, which lets the test ask about
    // objects that may be gone. A raw pointer could not be checked that way.
    engine::Ref<engine::GameObject> ghost = CarTestAccess(*car).ghost;
    std::vector<engine::Ref<engine::GameObject>> visuals;
    for (const auto& w : CarTestAccess(*car).wheels) visuals.emplace_back(w->wheelVisuals->gameObject());
    ASSERT_TRUE(ghost);
    ASSERT_EQ(ghost->parent(), nullptr);
    ASSERT_EQ(visuals.front()->parent(), nullptr);

    engine::Destroy(car->controller->gameObject());
    // Gives the destruction time to be carried out before the references are examined.
    rig.Steps(2);

    EXPECT_FALSE(ghost);
    for (const auto& v : visuals) EXPECT_FALSE(v);
}

}  // namespace
}  // namespace cargame
