// The shipped car templates: every car row of the database has one, and each builds into a car the race code
// can drive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"
#include "race/car/BoostSelector.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

// Every car row's template path, "Cars/" + its name key, as the race manager builds it.
std::vector<std::string> CarTemplatePaths() {
    // Also called while GoogleTest registers CarOnRoadTest, before any fixture exists, so it
    // cannot rely on a fixture's asset root or world.
    std::vector<std::string> paths;
    const auto db = testing::LoadRealGameDB();  // held: the loop must not outlive the database
    for (const DBCar& row : db->DBCars) {
        paths.push_back("Cars/" + std::string(engine::EnumToName(row.name)));
    }
    return paths;
}

// Compares addresses, so two wheels with equal settings still count as different.
bool Contains(const std::vector<engine::Ref<Wheel>>& list, const Wheel* wheel) {
    return std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.get() == wheel; });
}

bool HasParameter(const engine::Animator& animator, const std::string& name) {
    // A parameter with the right name but another type does not count, since the race code has to
    // fire it as a trigger.
    const auto& params = animator.controller().parameters;
    auto it = params.find(name);
    return it != params.end() && it->second == engine::AnimatorParameterType::Trigger;
}

// Some transition of the power's state machine uses the trigger.
bool UsesTrigger(const engine::Animator& animator, const std::string& name) {
    // A transition can name the trigger directly or through one of its conditions, so both places
    // are searched. A trigger that is declared but used by no transition gives false.
    for (const auto& t : animator.controller().transitions) {
        if (t.trigger == name) return true;
        for (const auto& c : t.conditions) {
            if (c.parameter == name) return true;
        }
    }
    return false;
}

// Points the process-wide resource root at the source assets for one test and puts it back
// afterwards. It also loads the project settings into a fresh world, because the layer names the
// tests look up come from them.
class CarTemplateTest : public ::testing::Test {
protected:
    // The old root is saved in the initialiser list, before the body replaces it.
    CarTemplateTest() : savedRoot_(engine::Resources::Root()) {
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        std::string error;
        // ASSERT macros return from the function and cannot be used in a constructor, so a failed
        // load is only recorded here and the test body still runs.
        EXPECT_TRUE(engine::LoadProjectSettings(world, &error)) << error;
    }
    ~CarTemplateTest() override { engine::Resources::SetRoot(savedRoot_); }

    // Gives null when the template is missing, after recording the failure; callers must check the
    // result before using it. The caller also destroys the built object.
    engine::GameObject* Build(const std::string& path) {
        auto tpl = engine::Resources::Load<engine::Template>(path);
        EXPECT_NE(tpl, nullptr) << path;
        return tpl ? engine::Instantiate(*tpl) : nullptr;
    }

    engine::World world;

private:
    std::filesystem::path savedRoot_;
};

TEST_F(CarTemplateTest, EveryCarRowHasATemplateThatBuildsACompleteCar) {
    const engine::LayerMask roadAndGround = engine::LayerMask::GetMask({"Road", "Ground"});
    const engine::LayerMask cars = engine::LayerMask::GetMask({"Car"});
    const int carLayer = engine::Layers::NameToLayer("Car");
    const int wheelLayer = engine::Layers::NameToLayer("Wheel");
    const auto db = testing::LoadRealGameDB();
    // Adding a car row to the database means raising this number and the count of distinct tunings
    // in ModelsCoverEveryPowerAndDifferInTuning.
    ASSERT_EQ(db->DBCars.size(), 15u);

    for (const DBCar& row : db->DBCars) {
        const std::string path = "Cars/" + std::string(engine::EnumToName(row.name));
        // Adds the template's path to each failure below, since one loop covers all the cars.
        SCOPED_TRACE(path);
        engine::GameObject* root = Build(path);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), engine::EnumToName(row.name));

        auto* controller = root->GetComponent<CarController>();
        ASSERT_NE(controller, nullptr);
        // The controller sits on the root and the car on a child object, and each holds a
        // reference to the other; both directions are checked.
        Car* car = controller->m_playerCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->gameObject()->name(), "Car");
        EXPECT_EQ(car->gameObject()->transform().parent(), &root->transform());
        EXPECT_EQ(car->carID, row.id);
        EXPECT_EQ(car->controller.get(), controller);

        // Body.
        ASSERT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(car->mainRigidbody.get(), car->GetComponent<engine::Rigidbody>());
        EXPECT_GT(car->mainRigidbody->mass(), 0);
        std::vector<engine::Collider*> bodyColliders;
        car->gameObject()->GetComponents(bodyColliders);
        EXPECT_FALSE(bodyColliders.empty());
        EXPECT_EQ(car->gameObject()->layer(), carLayer);

        // Layers and masks.
        EXPECT_EQ(CarTestAccess(*car).roadMask, roadAndGround);
        EXPECT_EQ(CarTestAccess(*car).carMask, cars);
        EXPECT_EQ(CarTestAccess(*car).springLayer, roadAndGround);

        // Wheels: four, two driving and two guiding, each of this car, with a visual that can be torn off.
        ASSERT_EQ(CarTestAccess(*car).wheels.size(), 4u);
        EXPECT_EQ(car->drivingWheels.size(), 2u);
        EXPECT_EQ(CarTestAccess(*car).guidingWheels.size(), 2u);
        // Collects the wheels by address, so a template that lists one wheel twice ends with fewer
        // than four.
        std::set<const Wheel*> distinct;
        for (const auto& ref : CarTestAccess(*car).wheels) {
            const Wheel* wheel = ref.get();
            ASSERT_NE(wheel, nullptr);
            distinct.insert(wheel);
            EXPECT_EQ(wheel->car.get(), car);
            EXPECT_GT(wheel->resistance, 0);
            EXPECT_GT(wheel->wheelData.radius, 0);
            const bool driving = Contains(car->drivingWheels, wheel);
            const bool guiding = Contains(CarTestAccess(*car).guidingWheels, wheel);
            // For two booleans, not equal means exactly one is true: a wheel in both lists, or in
            // neither, fails.
            EXPECT_NE(driving, guiding) << wheel->gameObject()->name();
            EXPECT_EQ(wheel->wheelData.WheelType, driving ? WheelType::Driving : WheelType::Guiding);
            ASSERT_TRUE(wheel->wheelVisuals);
            EXPECT_EQ(wheel->wheelVisuals->parent(), &wheel->transform());
            auto* tyre = wheel->wheelVisuals->gameObject()->GetComponent<engine::SphereCollider>();
            ASSERT_NE(tyre, nullptr);
            // The tyre's collider stays switched off while the wheel is on the car; if it were on,
            // the tyre itself would touch the road as well as the spring.
            EXPECT_FALSE(tyre->enabled());
            EXPECT_EQ(wheel->wheelVisuals->gameObject()->layer(), wheelLayer);
            // The tyre that spins hangs inside the visual.
            EXPECT_NE(wheel->wheelVisuals->gameObject()->GetComponentInChildren<engine::MeshFilter>(), nullptr);
        }
        EXPECT_EQ(distinct.size(), 4u);
        // With the check above, this makes the two role lists split the same four wheels, with no
        // wheel from outside the main list.
        for (const auto& w : car->drivingWheels) EXPECT_TRUE(Contains(CarTestAccess(*car).wheels, w.get()));
        for (const auto& w : CarTestAccess(*car).guidingWheels)
            EXPECT_TRUE(Contains(CarTestAccess(*car).wheels, w.get()));

        // The other parts the race reads.
        ASSERT_TRUE(CarTestAccess(*car).wheelsHolderAndCenterOfMass);
        ASSERT_TRUE(car->Center);
        ASSERT_TRUE(CarTestAccess(*car).projector);
        EXPECT_NE(CarTestAccess(*car).projector->material, nullptr);
        ASSERT_TRUE(CarTestAccess(*car).ghost);
        // The ghost must start hidden, or it would show together with the normal body.
        EXPECT_FALSE(CarTestAccess(*car).ghost->activeSelf());
        ASSERT_TRUE(CarTestAccess(*car).boostFXSelector);
        EXPECT_EQ(CarTestAccess(*car).boostFXSelector->transformsToActivate.size(), 3u) << "one effect per boost level";
        for (const auto& level : CarTestAccess(*car).boostFXSelector->transformsToActivate) EXPECT_TRUE(level);
        EXPECT_NE(CarTestAccess(*car).carMat, nullptr);
        EXPECT_NE(CarTestAccess(*car).ghostMaterial, nullptr);
        ASSERT_FALSE(CarTestAccess(*car).meshAndMat.empty());
        for (const auto& part : CarTestAccess(*car).meshAndMat) {
            EXPECT_TRUE(part.meshRenderer);
            EXPECT_NE(part.material, nullptr);
        }
        // The body box and the roof region that wrecks the car.
        EXPECT_GT(CarTestAccess(*car).extents.x, 0.5f);
        EXPECT_GT(CarTestAccess(*car).extents.z, 1.5f);
        EXPECT_GT(CarTestAccess(*car).deathBounds.center.y, CarTestAccess(*car).center.y)
            << "the roof is above the body's centre";
        // The product is zero as soon as one side is, so a flat roof region fails on this one
        // check.
        EXPECT_GT(CarTestAccess(*car).deathBounds.size.x * CarTestAccess(*car).deathBounds.size.y *
                      CarTestAccess(*car).deathBounds.size.z,
                  0);
        EXPECT_EQ(car->carData.GlobalScale, 1.0f);
        // Removes this car before the next one is built, so that the cars do not pile up in one
        // world.
        engine::Destroy(root);
    }
}

// Each power has its own state machine, so the expected triggers depend on the car's BoostType.
// The comparisons work both ways: a power must use its own triggers, and the other powers must not
// use them.
TEST_F(CarTemplateTest, EachPowerHasItsPartsAndTriggers) {
    const int carOnly = engine::Layers::NameToLayer("CarOnly");
    for (const std::string& path : CarTemplatePaths()) {
        SCOPED_TRACE(path);
        engine::GameObject* root = Build(path);
        ASSERT_NE(root, nullptr);
        Car* car = root->GetComponent<CarController>()->m_playerCar.get();
        ASSERT_NE(car, nullptr);
        const BoostType power = car->carData.BoostType;
        ASSERT_TRUE(CarTestAccess(*car).powerAnimator);
        const engine::Animator& animator = *CarTestAccess(*car).powerAnimator;
        // Declared and used are checked apart: a declared trigger that no transition reads would
        // fire with no effect.
        EXPECT_TRUE(HasParameter(animator, "boostStart"));
        EXPECT_TRUE(UsesTrigger(animator, "boostStart"));
        // The cannon fires once and is never switched off.
        EXPECT_EQ(UsesTrigger(animator, "boostEnd"), power != BoostType::Cannon);
        EXPECT_EQ(UsesTrigger(animator, "boostHit"), power == BoostType::Rush);
        EXPECT_EQ(UsesTrigger(animator, "fire_L"), power == BoostType::Shoot);
        EXPECT_EQ(UsesTrigger(animator, "fire_R"), power == BoostType::Shoot);

        // Only a TakeOn car carries colliders that hit cars only; they wait switched off.
        std::vector<engine::Collider*> colliders;
        car->gameObject()->GetComponentsInChildren(colliders, true);
        int carOnlyColliders = 0;
        for (const engine::Collider* c : colliders) {
            // Other child colliders, such as those of the tyres, are passed over; only this layer
            // is limited to certain cars.
            if (c->gameObject()->layer() != carOnly) continue;
            ++carOnlyColliders;
            EXPECT_FALSE(c->enabled());
        }
        if (power == BoostType::TakeOn) {
            EXPECT_GT(carOnlyColliders, 0);
        } else {
            EXPECT_EQ(carOnlyColliders, 0);
        }
        engine::Destroy(root);
    }
}

TEST_F(CarTemplateTest, ModelsCoverEveryPowerAndDifferInTuning) {
    std::set<BoostType> powers;
    std::set<std::tuple<float, float, float>> tunings;
    for (const std::string& path : CarTemplatePaths()) {
        engine::GameObject* root = Build(path);
        ASSERT_NE(root, nullptr) << path;
        // Refers into the built car, so it must not be used after the Destroy at the end of the
        // loop.
        const CarBaseData& d = root->GetComponent<CarController>()->m_playerCar->carData;
        powers.insert(d.BoostType);
        // Only the top-level ends are compared, so two cars that differ only in their starting
        // values count as the same tuning.
        tunings.insert({d.MaxSpeedInterval.max, d.AccelerationInterval.max, d.WeightInterval.max});
        for (const FloatInterval* percent : {&d.MaxSpeedInterval, &d.AccelerationInterval, &d.WeightInterval,
                                             &d.BoostInterval, &d.DriftDistanceInterval, &d.DriftRecoveryInterval,
                                             &d.RotationSpeedInterval}) {
            // An interval may run downward, so its smaller and larger ends are found first. A
            // percent outside 0 to 100 would lead out of the game-wide range: 120 % of (10, 30) is
            // 34.
            EXPECT_GE(std::min(percent->min, percent->max), 0.0f) << path;
            EXPECT_LE(std::max(percent->min, percent->max), 100.0f) << path;
        }
        EXPECT_GE(d.MaxSpeedInterval.max, d.MaxSpeedInterval.min) << path << ": upgrades make a car faster";
        EXPECT_GE(d.AccelerationInterval.max, d.AccelerationInterval.min) << path;
        engine::Destroy(root);
    }
    // Compared with the enum's own list of names, so a new power fails here until some car carries
    // it.
    EXPECT_EQ(powers.size(), engine::EnumNames<BoostType>::entries.size()) << "every power is on some car";
    EXPECT_EQ(tunings.size(), 15u) << "no two models share speed, acceleration and weight";
}

// A car template dropped on the rig's flat road, through the race manager's own creation path.
class CarOnRoadTest : public ::testing::TestWithParam<std::string> {
protected:
    // The rig exists before this body runs, but the asset root is switched before any template is
    // loaded from it.
    CarOnRoadTest() : savedRoot_(engine::Resources::Root()) {
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        startGo = engine::GameObject::Create("Start0");
        // The middle of lane 0, slightly above the road, so the car drops onto its springs.
        startGo->transform().SetPosition({-2, 0.15f, 0});
        // The last argument of CreatePlayerFromTemplate, 0 in both tests, picks from this list, so
        // one entry is enough.
        rig.gameplay->startPoints = {&startGo->transform()};
    }
    ~CarOnRoadTest() override { engine::Resources::SetRoot(savedRoot_); }

    static bool Upright(const Car& car) {
        // 0.995 is the cosine of about 5.7 degrees, the largest tilt still taken as upright.
        return glm::dot(car.transform().up(), engine::math::Up()) > 0.995f;
    }

    testing::CarRig rig;
    engine::GameObject* startGo = nullptr;

private:
    std::filesystem::path savedRoot_;
};

// Leaves the race stopped, so that only the weight and the springs move the car during the three
// seconds.
TEST_P(CarOnRoadTest, SettlesUprightOnItsSprings) {
    CarController* controller = rig.gameplay->CreatePlayerFromTemplate(GetParam(), true, 0);
    ASSERT_NE(controller, nullptr);
    Car* car = controller->m_playerCar.get();
    ASSERT_NE(car, nullptr);
    rig.Steps(150);

    EXPECT_TRUE(Upright(*car));
    // A mean height or tilt could hide one wheel hanging free, so each wheel is checked by itself.
    for (const auto& wheel : CarTestAccess(*car).wheels) EXPECT_TRUE(wheel->isGrounded) << wheel->gameObject()->name();
    ASSERT_TRUE(car->mainRigidbody);
    EXPECT_LT(glm::length(car->mainRigidbody->velocity()), 0.05f) << "at rest";
    // The springs hold the body clear of the road: its colliders start well above the surface.
    const float y = car->transform().position().y;
    EXPECT_GT(y, -0.2f);
    EXPECT_LT(y, 0.2f);
    EXPECT_NEAR(car->transform().position().x, -2, 0.05f);
    // A body resting on the road could still be upright and still, so the checks above would miss
    // a spring that is too weak.
    EXPECT_FALSE(CarTestAccess(*car).isCollidingWithGround) << "only the wheels' springs touch the road";
}

TEST_P(CarOnRoadTest, DrivesStraightDownItsLane) {
    CarController* controller = rig.gameplay->CreatePlayerFromTemplate(GetParam(), true, 0);
    ASSERT_NE(controller, nullptr);
    Car* car = controller->m_playerCar.get();
    // Lets the drop onto the springs die out first, so the distance is measured from a car at
    // rest.
    rig.Steps(60);
    rig.SetRunning(true);
    car->isRunning = true;
    const float z0 = car->transform().position().z;
    rig.Steps(150);
    // Looser than Upright, at about 18 degrees, because a car under power pitches on its springs.
    EXPECT_GT(glm::dot(car->transform().up(), engine::math::Up()), 0.95f) << "it stays on its wheels";
    EXPECT_GT(car->transform().position().z - z0, 10) << "three seconds of driving move the car down the road";
    // The lane centres are 4 m apart, so 0.6 m allows some weaving but no change of lane.
    EXPECT_NEAR(car->transform().position().x, -2, 0.6f) << "it keeps its lane";
    EXPECT_TRUE(car->alive);
}

INSTANTIATE_TEST_SUITE_P(AllCars, CarOnRoadTest, ::testing::ValuesIn(CarTemplatePaths()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest does not allow a slash in a parameter name, so "Cars/"
                             // is cut off. Without a slash, find gives npos, npos + 1 wraps to 0,
                             // and the whole path is kept.
                             return info.param.substr(info.param.find('/') + 1);
                         });

}  // namespace
}  // namespace cargame
