/*
 * Checks what happens when bodies touch: where they come to rest, which events both sides hear
 * with what data, and how contacts end when a side is moved, resized, disabled, deactivated or
 * destroyed. A typical test builds a small scene, runs a number of fixed steps and then reads
 * positions or the journal of an EventRecorder. Such journals are compared by phase, with runs of
 * the same event collapsed, because the exact number of stay events depends on the step in which
 * contact begins. The final test runs a tumbling heap twice and compares the results bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace engine::testing;

namespace {

using PhysicsCollision = PhysicsTest;

// Makes a falling box with the default collider size and default gravity. The tests count on that
// box being one unit high, so it rests with its centre at 0.5 on a floor at y = 0.
Rigidbody* DroppedBox(const Vector3& position, float mass = 1) {
    GameObject* go = GameObject::Create("Falling");
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

TEST_F(PhysicsCollision, FallingBoxComesToRestOnTheGround) {
    Ground();
    Rigidbody* body = DroppedBox({0, 3, 0});
    // The underside falls 2.5 m, which takes about 0.7 s. The rest of the three seconds is for
    // settling, so that the speed can be checked as well.
    Step(180);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 0.05f);
}

TEST_F(PhysicsCollision, ScaledColliderRestsAtItsScaledHeight) {
    Ground();
    Rigidbody* body = DroppedBox({0, 3, 0});
    // The scale is set after the collider and the body were added, so it must still reach the
    // shape: a height of 3 puts the centre at 1.5.
    body->transform().SetLocalScale({1, 3, 1});
    Step(180);
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.02f);
}

TEST_F(PhysicsCollision, SphereRestsOnTheGround) {
    Ground();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 2, 0});
    // The radius is also the height at which the centre comes to rest.
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<Rigidbody>();
    Step(120);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsCollision, EnterStayExitWithImpulseAndRelativeVelocity) {
    GameObject* ground = Ground();
    auto* groundEvents = ground->AddComponent<EventRecorder>();
    Rigidbody* body = DroppedBox({0, 1, 0});
    auto* bodyEvents = body->gameObject()->AddComponent<EventRecorder>();
    // The gap under the box is 0.5 m, which takes about 19 steps to fall. Some 40 of the 60 steps
    // are then spent in contact, well above the 20 stay events asked for below.
    Step(60);
    body->transform().SetPosition({0, 5, 0});  // lift it clear
    Step();
    // Exit comes in the first step without contact, and only once.
    ASSERT_FALSE(bodyEvents->entries.empty());
    EXPECT_EQ(bodyEvents->entries.back().what, "CollisionExit");
    // The exit is the last entry at this point, at index seen - 1. The count also shows that the
    // following step adds nothing.
    const size_t seen = bodyEvents->entries.size();
    Step();
    EXPECT_EQ(bodyEvents->entries.size(), seen);

    EXPECT_EQ(bodyEvents->Phases(), (std::vector<std::string>{"CollisionEnter", "CollisionStay", "CollisionExit"}));
    EXPECT_EQ(groundEvents->Phases(), bodyEvents->Phases());
    EXPECT_EQ(bodyEvents->Count("CollisionEnter"), 1);
    EXPECT_EQ(bodyEvents->Count("CollisionExit"), 1);
    EXPECT_GT(bodyEvents->Count("CollisionStay"), 20);

    // This refers to an entry inside the recorder's vector. Another step could add entries and
    // move them, so no step may run while it is in use.
    const Collision& hit = bodyEvents->First("CollisionEnter")->collision;
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    // The ground has no Rigidbody, so the collision names only its collider, object and transform.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.transform, &ground->transform());
    EXPECT_GT(hit.impulse.y, 0);              // the ground pushed the box up
    // Relative velocity is the other side's minus one's own. The box lands at about -3.1 m/s on a
    // ground at rest, so it sees about +3.1.
    EXPECT_GT(hit.relativeVelocity.y, 1.0f);  // the ground came at the box from below
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);
        EXPECT_EQ(p.thisCollider, body->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
        // The contact points lie on the ground's top face, at y = 0.
        EXPECT_NEAR(p.point.y, 0, 0.05f);
    }

    // The same touch as told to the ground: the other side is now the box, and impulse, relative
    // velocity and normal change sign.
    const Collision& felt = groundEvents->First("CollisionEnter")->collision;
    EXPECT_EQ(felt.rigidbody, body);
    EXPECT_EQ(felt.gameObject, body->gameObject());
    EXPECT_LT(felt.impulse.y, 0);
    EXPECT_LT(felt.relativeVelocity.y, -1.0f);
    // The two impulses are equal and opposite, so their sum is zero.
    EXPECT_NEAR(glm::length(felt.impulse + hit.impulse), 0, 1e-4f);
    ASSERT_FALSE(felt.contacts.empty());
    EXPECT_NEAR(felt.contacts.front().normal.y, -1, 1e-3f);

    // Resting: the ground carries the box's weight, m g dt per step.
    const auto& resting = bodyEvents->entries[seen - 2];
    EXPECT_EQ(resting.what, "CollisionStay");
    // Entry seen - 2 is the last stay before the exit. With a mass of 1 the impulse is 9.81 / 60,
    // about 0.16 per step.
    EXPECT_NEAR(resting.collision.impulse.y, 9.81f / 60, 0.02f);
}

TEST_F(PhysicsCollision, TriggerReportsEnterAndExitToBothSidesAndPushesNothing) {
    GameObject* zone = Box("Zone", {3, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneEvents = zone->AddComponent<EventRecorder>();
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
    Rigidbody* body = FloatingBody(car, 1);
    auto* carEvents = car->AddComponent<EventRecorder>();
    body->SetVelocity({6, 0, 0});
    // The car covers 0.1 m per step. It overlaps the zone while its centre is between x = 1.5 and
    // 4.5, roughly steps 15 to 45, so 60 steps take it in and out again.
    Step(60);

    EXPECT_EQ(zoneEvents->Phases(), (std::vector<std::string>{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_EQ(carEvents->Phases(), zoneEvents->Phases());
    EXPECT_EQ(zoneEvents->First("TriggerEnter")->other, car->GetComponent<BoxCollider>());
    EXPECT_EQ(carEvents->First("TriggerEnter")->other, zone->GetComponent<BoxCollider>());
    EXPECT_EQ(carEvents->Count("CollisionEnter"), 0);
    // Gravity and drag are off, so a change of speed could only come from a push by the zone.
    EXPECT_NEAR(body->velocity().x, 6, 1e-5f);
    // Overlap of a 1 m box with a 2 m zone at 6 m/s lasts 3 m, half a second.
    EXPECT_NEAR(carEvents->Count("TriggerEnter") + carEvents->Count("TriggerStay"), 30, 2);
}

TEST_F(PhysicsCollision, TriggerOnAChildFollowsTheBody) {
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
    Rigidbody* body = FloatingBody(car, 1);
    GameObject* sensor = Box("Sensor", {0, 0, 2}, {1, 1, 1}, car);
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The recorder sits on the car, not on the sensor, so it hears these events only if a child's
    // trigger also reports to the object that holds the body.
    auto* carEvents = car->AddComponent<EventRecorder>();
    GameObject* wall = Box("Wall", {6, 0, 2}, {1, 1, 1});
    body->SetVelocity({6, 0, 0});
    // The car travels 8 m. The sensor overlaps the wall between x = 5 and x = 7, about steps 50 to
    // 70, so the exit also falls within the run.
    Step(80);
    // Only the sensor (2 m ahead in z) passes through the wall; the body itself misses it.
    EXPECT_EQ(carEvents->Phases(), (std::vector<std::string>{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_EQ(carEvents->First("TriggerEnter")->other, wall->GetComponent<BoxCollider>());
    EXPECT_NEAR(body->velocity().x, 6, 1e-5f);
}

TEST_F(PhysicsCollision, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Ground();
    Rigidbody* crate = DroppedBox({0, 0.5f, 0});
    // The underside is at y = 0.1, clear of the ground, so the crate is the only thing the pusher
    // meets.
    GameObject* pusher = Box("Pusher", {-1.5f, 0.6f, 0}, {1, 1, 1});
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Step(10);
    const float start = crate->transform().position().x;
    for (int i = 0; i < 60; ++i) {
        // The pusher is moved through its transform alone. Its velocity must be worked out from
        // the change in position: 2 / 60 m per step is 2 m/s.
        pusher->transform().SetPosition(pusher->transform().position() + Vector3(2.0f / 60, 0, 0));
        Step();
    }
    EXPECT_NEAR(kinematic->velocity().x, 2, 1e-3f);
    // The gap between the faces is 0.5 m, so the pusher needs 15 steps to reach the crate. The
    // other 45 steps push it about 1.5 m.
    EXPECT_GT(crate->transform().position().x, start + 1.0f);
    EXPECT_GT(crate->velocity().x, 1.0f);
    // Two unit boxes that touch have centres 1 m apart. A much smaller distance would mean that
    // the pusher had sunk into the crate.
    EXPECT_GT(crate->transform().position().x - pusher->transform().position().x, 0.9f);
    EXPECT_NEAR(pusher->transform().position().y, 0.6f, 1e-5f);  // the crate never moves the pusher
}

TEST_F(PhysicsCollision, KinematicMovePositionSweepsAndPushes) {
    Ground();
    Rigidbody* crate = DroppedBox({0, 0.5f, 0});
    GameObject* pusher = Box("Pusher", {-1.5f, 0.6f, 0}, {1, 1, 1});
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Step(10);
    for (int i = 1; i <= 60; ++i) {
        // The target is worked out from the start position each time, so rounding does not add up
        // over the loop. The last one is -1.5 + 2 = 0.5.
        kinematic->MovePosition({-1.5f + 2.0f * i / 60, 0.6f, 0});
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-4f);
    EXPECT_GT(crate->transform().position().x, 1.0f);
}

// Which side leaves the game, and how, seen from the object that carries the Reactor.
enum class Reaction { DeactivateOther, DestroyOther, DeactivateSelf };

// Takes a side out of the game on first touch, the way a pickup or a wreck does.
class Reactor : public Behaviour {
public:
    Reaction reaction = Reaction::DeactivateOther;
    // Runs while the collision is being reported, so the object or its partner goes away in the
    // middle of event delivery.
    void OnCollisionEnter(const Collision& c) override {
        switch (reaction) {
            case Reaction::DeactivateOther:
                c.gameObject->SetActive(false);
                break;
            case Reaction::DestroyOther:
                Destroy(c.gameObject);
                break;
            case Reaction::DeactivateSelf:
                gameObject()->SetActive(false);
                break;
        }
    }
};

// Runs the same scene once for each way of losing a side. The reaction is the test parameter.
class SideGoesOnTouch : public PhysicsTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(SideGoesOnTouch, OnlyTheSurvivorHearsTheExit) {
    GameObject* ground = Ground();
    auto* groundEvents = ground->AddComponent<EventRecorder>();
    // The box starts 0.1 m above the ground and touches it after about 9 steps, which leaves
    // roughly 50 steps to see what follows.
    Rigidbody* body = DroppedBox({0, 0.6f, 0});
    auto* bodyEvents = body->gameObject()->AddComponent<EventRecorder>();
    body->gameObject()->AddComponent<Reactor>()->reaction = GetParam();
    Step(60);

    switch (GetParam()) {
        case Reaction::DeactivateOther:
            EXPECT_EQ(bodyEvents->Phases(), (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
            EXPECT_EQ(bodyEvents->entries.back().collision.collider, ground->GetComponent<BoxCollider>());
            // The ground must hear nothing after it has been switched off. Whether it heard the
            // enter event is not checked here.
            EXPECT_EQ(groundEvents->Count("CollisionStay") + groundEvents->Count("CollisionExit"), 0);
            EXPECT_LT(body->transform().position().y, -1.0f);  // nothing holds it up any more
            break;
        case Reaction::DestroyOther:
            EXPECT_EQ(bodyEvents->Phases(), (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
            // The ground was freed at the end of its frame: the exit cannot name it.
            EXPECT_EQ(bodyEvents->entries.back().collision.collider, nullptr);
            // A handler for the exit event therefore has to expect null for the collider and the
            // object when the other side was destroyed.
            EXPECT_EQ(bodyEvents->entries.back().collision.gameObject, nullptr);
            EXPECT_LT(body->transform().position().y, -1.0f);
            break;
        case Reaction::DeactivateSelf:
            EXPECT_EQ(groundEvents->Phases(), (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
            // A deactivated box still exists, so the exit can name its body, unlike after a
            // destroy.
            EXPECT_EQ(groundEvents->entries.back().collision.rigidbody, body);
            EXPECT_EQ(bodyEvents->Phases(), (std::vector<std::string>{"CollisionEnter"}));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, SideGoesOnTouch,
                         ::testing::Values(Reaction::DeactivateOther, Reaction::DestroyOther,
                                           Reaction::DeactivateSelf));

TEST_F(PhysicsCollision, ColliderDestroyedMidContactEndsThePair) {
    GameObject* ground = Ground();
    Rigidbody* body = DroppedBox({0, 0.5f, 0});
    auto* bodyEvents = body->gameObject()->AddComponent<EventRecorder>();
    Step(10);
    // Only the collider goes while its object lives on, and that alone must end the contact.
    Destroy(ground->GetComponent<BoxCollider>());
    Step(10);
    EXPECT_EQ(bodyEvents->Phases(), (std::vector<std::string>{"CollisionEnter", "CollisionStay", "CollisionExit"}));
    // The support is gone after the first of these ten steps. Nine steps of free fall give about
    // -1.5 m/s.
    EXPECT_LT(body->velocity().y, -1.0f);
}

TEST_F(PhysicsCollision, DisabledColliderStopsColliding) {
    GameObject* ground = Ground();
    Rigidbody* body = DroppedBox({0, 0.5f, 0});
    Step(10);
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(30);
    // Half a second of free fall is about 1.2 m, so the centre is well below the old surface.
    EXPECT_LT(body->transform().position().y, 0);
    ground->GetComponent<BoxCollider>()->SetEnabled(true);
    body->transform().SetPosition({0, 2, 0});
    // Without this the box would start its second drop with the speed of nearly 5 m/s it gained
    // while falling.
    body->SetVelocity({0, 0, 0});
    Step(120);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsCollision, ResizedColliderTakesEffectAtTheNextStep) {
    GameObject* ground = Ground();
    Rigidbody* body = DroppedBox({0, 0.5f, 0});
    Step(30);
    ground->GetComponent<BoxCollider>()->SetSize({20, 3, 20});  // top face now at y = 1
    // The grown slab now fills the space where the box was resting, so the box is lifted out
    // before the next step. It then lands at 1 + 0.5 = 1.5.
    body->transform().SetPosition({0, 3, 0});
    Step(120);
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.02f);
}

TEST_F(PhysicsCollision, StaticColliderMovedByCodeCarriesTheChange) {
    GameObject* ground = Ground();
    Rigidbody* body = DroppedBox({0, 0.5f, 0});
    Step(30);
    // The box has been resting for half a second and is not touched by the test itself, so it has
    // to start falling just because its support went away. It comes to rest at -2.5 + 0.5 = -2.
    ground->transform().SetPosition({0, -3, 0});  // top face now at y = -2.5
    Step(90);
    EXPECT_NEAR(body->transform().position().y, -2.0f, 0.02f);
}

// Boxes dropped in a heap, spinning: any difference in order or state shows in the last bits.
std::vector<float> RunHeap() {
    std::vector<float> out;
    // The world is local, so each run starts from nothing. The two lines below set up what the
    // PhysicsTest fixture sets for the other tests.
    World world;
    Layers::Reset();
    Time::SetFixedDeltaTime(kStep);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("Box");
        // The x offset grows by 0.3 per box and z switches between 0 and 0.2, so the boxes land
        // off centre on each other and topple.
        go->transform().SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.2f * (i % 2)});
        go->transform().SetRotation(math::Euler({10.0f * i, 20.0f * i, 5.0f}));
        go->AddComponent<BoxCollider>()->SetSize({1, 0.5f + 0.1f * i, 1.5f});
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(1 + i);
        body->SetAngularVelocity({0.5f * i, 1, 0});
        bodies.push_back(body);
    }
    for (int i = 0; i < 240; ++i) world.Frame(1.0 / 60.0);
    for (Rigidbody* body : bodies) {
        const Vector3 p = body->transform().position();
        const Quaternion q = body->transform().rotation();
        // Seven floats per body, 42 in all, in the order in which the bodies were made.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

// Uses a plain TEST because the fixture would hold a world of its own beside the ones that RunHeap
// creates.
TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalResults) {
    const std::vector<float> first = RunHeap();
    const std::vector<float> second = RunHeap();
    // Must stop the test on a mismatch, since memcmp below reads the first run's length from both
    // buffers.
    ASSERT_EQ(first.size(), second.size());
    // Compares bits, not values, so even 0 and -0 count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Index 1 is the y position of the first box. Without this check, two runs that fell through
    // the floor in the same way would pass.
    EXPECT_GT(first[1], 0);  // the heap is standing on the ground
}

}  // namespace
