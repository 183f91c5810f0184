#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "race/util/Rotate.h"

namespace cargame {
namespace {

// Angle between the object's forward and world forward, in degrees.
float TurnedDegrees(const engine::Transform& t) {
    const engine::Vector3 f = t.forward();
    return glm::degrees(std::acos(std::clamp(f.z, -1.0f, 1.0f)));
}

TEST(RotateTest, SpinsAtItsRateAndStopsWhereItIsWhenDisabled) {
    engine::World world;
    world.ForcePresentation(true);  // a bare spin is only seen
    auto* go = engine::GameObject::Create("Spinner");
    auto* spin = go->AddComponent<Rotate>();
    spin->x = 0;
    spin->y = 30;  // degrees per second about its own up axis
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    // The first frame takes the rate; 59 or 60 frames of 1/60 s have turned it by about 30 degrees.
    EXPECT_NEAR(TurnedDegrees(go->transform()), 30, 1.0);

    spin->SetEnabled(false);
    const float stopped = TurnedDegrees(go->transform());
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(TurnedDegrees(go->transform()), stopped);
}

TEST(RotateTest, DefaultsToNinetyDegreesPerSecondAboutX) {
    engine::World world;
    world.ForcePresentation(true);  // a bare spin is only seen
    auto* go = engine::GameObject::Create("Spinner");
    go->AddComponent<Rotate>();
    for (int i = 0; i < 31; ++i) world.Frame(1.0 / 60);
    EXPECT_NEAR(TurnedDegrees(go->transform()), 45, 2.0);
    EXPECT_NEAR(go->transform().right().x, 1, 1e-4);  // the spin axis stays put
}

// What a spin turns decides whether it runs with nobody watching: a collider under it is part of the race, a bare
// shape is only seen.
TEST(RotateTest, ASpinThatTurnsAColliderRunsWithoutAScreenABareOneWaitsForOne) {
    struct Case {
        bool collider;
        bool presenting;
        bool turns;
    };
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, true}}) {
        engine::World world;
        world.ForcePresentation(c.presenting);
        world.BeginConstruction();
        auto* go = engine::GameObject::Create("Spinner");
        if (c.collider) engine::GameObject::Create("Blade", go)->AddComponent<engine::BoxCollider>();
        auto* spin = go->AddComponent<Rotate>();
        spin->x = 0;
        spin->y = 30;
        world.EndConstruction(go);
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
        EXPECT_EQ(TurnedDegrees(go->transform()) > 20, c.turns)
            << "collider " << c.collider << ", presenting " << c.presenting;
    }
}

}  // namespace
}  // namespace cargame
