/*
 * Checks that the layer table decides which colliders touch, and that a change to it or to an
 * object's layer works while bodies are already in contact. The ground is put on one layer and
 * boxes on others, a pair is switched off, and the height of a body after some steps shows whether
 * it was held up. The later tests give one body two child colliders on different layers and show
 * that filtering goes by collider, not by body. The layer table is shared state, which the fixture
 * resets before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestWorld.h"

using namespace engine;
using namespace engine::testing;

namespace {

using PhysicsLayers = PhysicsTest;

// The tests need these layers only to be distinct. Pairs collide until a test switches them off.
constexpr int kCar = 8;
constexpr int kRoad = 9;
constexpr int kGhost = 10;

// Places a box of default size with its underside right at y = 0, so it is in contact with the
// ground from the start.
Rigidbody* RestingBox(int layer) {
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition({0, 0.5f, 0});
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>();
    return go->AddComponent<Rigidbody>();
}

// A change made while the box is resting on the road. It may alter the layer table, the box or
// both.
struct RuntimeChange {
    const char* name;
    std::function<void(GameObject& box)> apply;
};

class LayerChange : public PhysicsTest, public ::testing::WithParamInterface<RuntimeChange> {};

TEST_P(LayerChange, LetsTheBodyPassThroughFromTheNextStep) {
    Ground(kRoad);
    Rigidbody* body = RestingBox(kCar);
    Step(30);
    // Proves that the road carried the box before the change, otherwise the fall below would show
    // nothing.
    ASSERT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    GetParam().apply(*body->gameObject());
    Step(30);
    // Half a second of free fall is a little over 1.2 m, which takes the centre from 0.5 to about
    // -0.7.
    EXPECT_LT(body->transform().position().y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, LayerChange,
                         ::testing::Values(RuntimeChange{"MatrixChanged",
                                                         [](GameObject&) { Layers::SetCollision(kCar, kRoad, false); }},
                                           RuntimeChange{"ObjectMovedToAnotherLayer",
                                                         [](GameObject& box) {
                                                             // The pair is switched off before the box joins the
                                                             // layer. Both happen between two steps, so the
                                                             // simulation sees them together.
                                                             Layers::SetCollision(kGhost, kRoad, false);
                                                             box.SetLayer(kGhost);
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsLayers, LayerChangeBackRestoresCollisions) {
    Ground(kRoad);
    Rigidbody* body = RestingBox(kCar);
    Layers::SetCollision(kCar, kRoad, false);
    Step(10);
    // Ten steps of free fall are about 0.15 m, so the box is at roughly 0.35 and already inside
    // the road.
    EXPECT_LT(body->transform().position().y, 0.4f);
    Layers::SetCollision(kCar, kRoad, true);
    // The box is lifted out of the road before the next step, as the pair collides again. Its
    // falling speed is cleared too.
    body->transform().SetPosition({0, 2, 0});
    body->SetVelocity({0, 0, 0});
    Step(90);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
}

struct ChildLayers {
    bool upperCollides;  // upper child (layer kCar) against the road
    bool lowerCollides;  // lower child (layer kGhost), one metre below it
    float restingY;      // height at which the body object comes to rest
};

class ChildColliderLayers : public PhysicsTest, public ::testing::WithParamInterface<ChildLayers> {};

// A body whose two child colliders sit on different layers lands on whichever one the road collides with.
TEST_P(ChildColliderLayers, AreFilteredOneByOne) {
    const ChildLayers& c = GetParam();
    // Both pairs are set before the objects exist, so the layers apply from the first contact on.
    Layers::SetCollision(kCar, kRoad, c.upperCollides);
    Layers::SetCollision(kGhost, kRoad, c.lowerCollides);
    GameObject* road = Ground(kRoad);
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 4, 0});
    car->AddComponent<Rigidbody>();
    GameObject* upper = Box("Upper", {0, 0, 0}, {1, 1, 1}, car);
    upper->SetLayer(kCar);
    GameObject* lower = Box("Lower", {0, -1, 0}, {1, 1, 1}, car);
    lower->SetLayer(kGhost);
    auto* events = car->AddComponent<EventRecorder>();
    auto* upperEvents = upper->AddComponent<EventRecorder>();
    auto* lowerEvents = lower->AddComponent<EventRecorder>();
    Step(150);

    // The lower child's centre is 1 m below the car, so when it lands the car rests at 0.5 + 1 =
    // 1.5. When only the upper child collides, the car comes down to 0.5.
    EXPECT_NEAR(car->transform().position().y, c.restingY, 0.02f);
    const auto* enter = events->First("CollisionEnter");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->collision.gameObject, road);
    // If both children collide with the road, the lower one still gets there first and keeps the
    // upper one a metre above it.
    GameObject* touching = c.lowerCollides ? lower : upper;
    for (const ContactPoint& p : enter->collision.contacts) {
        EXPECT_EQ(p.thisCollider, touching->GetComponent<BoxCollider>());
    }
    // The child that touches hears it too; the other one does not.
    EXPECT_EQ((c.lowerCollides ? lowerEvents : upperEvents)->Count("CollisionEnter"), 1);
    // The other child must hear nothing at all, so the body's events are not simply passed to all
    // its children.
    EXPECT_EQ((c.lowerCollides ? upperEvents : lowerEvents)->entries.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, ChildColliderLayers,
                         ::testing::Values(ChildLayers{true, false, 0.5f},  // lower child sinks into the road
                                           ChildLayers{false, true, 1.5f},  // lower child carries the body
                                           ChildLayers{true, true, 1.5f}));

TEST_F(PhysicsLayers, ChildOnANonCollidingLayerStillHitsOtherBodies) {
    Layers::SetCollision(kGhost, kRoad, false);
    Ground(kRoad);
    GameObject* car = GameObject::Create("Car");
    // At this height the lower child spans y from 0 to 1 and the upper one from 1 to 2. The crate
    // spans 0.1 to 0.9, so only the lower child can meet it.
    car->transform().SetPosition({0, 1.5f, 0});
    car->AddComponent<Rigidbody>()->SetMass(100);
    Box("Upper", {0, 0, 0}, {1, 1, 1}, car)->SetLayer(kCar);
    Box("Lower", {0, -1, 0}, {1, 1, 1}, car)->SetLayer(kGhost);
    // A crate on the car's own layer group, in the path of the lower child only.
    GameObject* crate = Box("Crate", {0.8f, 0.5f, 0}, {0.6f, 0.8f, 0.6f});
    crate->SetLayer(kCar);
    auto* crateBody = crate->AddComponent<Rigidbody>();
    // Without gravity the crate hovers 0.1 m above the road, so friction with the road does not
    // hold it back.
    crateBody->SetUseGravity(false);
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    car->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Step(30);
    // The crate's near face starts at x = 0.5, right at the lower child's front. The car moves
    // about 0.5 m in 30 steps, and with a mass of 100 it hardly slows down, so the crate ends near
    // 0.8 + 0.5 = 1.3.
    EXPECT_GT(crate->transform().position().x, 1.2f);         // the lower child shoved it along
    EXPECT_NEAR(car->transform().position().y, 1.5f, 1e-3f);  // and never touched the road
}

}  // namespace
