/*
 * Pushes, spins and moves single rigid bodies and compares their velocities and positions with
 * values worked out by hand for steps of 1/60 s. The bodies come from FloatingBody, which leaves
 * gravity off, so what a test applies is all that acts on them. Many checks read a value before a
 * step and again after it, because some calls act at once and others wait for the next step.
 * Parameterized suites cover the force modes and drag; the remaining tests deal with the centre of
 * mass, limits, teleports and deactivation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using namespace engine::testing;

namespace {

// One push and the velocities it should give. The two readings tell apart the modes that act at
// once from those that are saved up for the step.
struct PushCase {
    ForceMode mode;
    float mass;
    float right;  // velocity right after the push
    float later;  // velocity after one step, and after a second one
};

class PushModes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

// A push of 6 along x on a free body, with a step of 1/60 s.
TEST_P(PushModes, ChangeTheVelocityByTheirRule) {
    const PushCase& c = GetParam();
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {1, 1, 1}), c.mass);
    body->AddForce({6, 0, 0}, c.mode);
    // Read before any step: Impulse and VelocityChange must show already, while Force and
    // Acceleration must still read 0.
    EXPECT_NEAR(body->velocity().x, c.right, 1e-5f);
    Step();
    EXPECT_NEAR(body->velocity().x, c.later, 1e-5f);
    Step();
    EXPECT_NEAR(body->velocity().x, c.later, 1e-5f);  // a push acts once
    EXPECT_FLOAT_EQ(body->velocity().y, 0);
    EXPECT_FLOAT_EQ(body->velocity().z, 0);
}

// Each mode runs with masses of 2 and 3. Force and Impulse give different results for the two,
// while Acceleration and VelocityChange must give the same.
INSTANTIATE_TEST_SUITE_P(Physics, PushModes,
                         ::testing::Values(PushCase{ForceMode::Force, 2, 0, 0.05f},        // 6 / 2 / 60
                                           PushCase{ForceMode::Force, 3, 0, 0.0333333f},   // 6 / 3 / 60
                                           PushCase{ForceMode::Acceleration, 2, 0, 0.1f},  // 6 / 60
                                           PushCase{ForceMode::Acceleration, 3, 0, 0.1f},  //
                                           PushCase{ForceMode::Impulse, 2, 3, 3},          // 6 / 2
                                           PushCase{ForceMode::Impulse, 3, 2, 2},          // 6 / 3
                                           PushCase{ForceMode::VelocityChange, 2, 6, 6},   //
                                           PushCase{ForceMode::VelocityChange, 3, 6, 6}));

// The same split as for linear pushes, with the moment of inertia in the place of the mass.
struct TorqueCase {
    ForceMode mode;
    float right;  // angular velocity about y right after the push
    float later;  // after one step
};

class TorqueModes : public PhysicsTest, public ::testing::WithParamInterface<TorqueCase> {};

// A torque of 2 about y on a 2 x 1 x 4 box of 3 kg: its inertia about y is 3 / 12 * (4 + 16) = 5.
TEST_P(TorqueModes, ChangeTheSpinByTheirRule) {
    const TorqueCase& c = GetParam();
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {2, 1, 4}), 3);
    body->AddTorque({0, 2, 0}, c.mode);
    EXPECT_NEAR(body->angularVelocity().y, c.right, 1e-5f);
    Step();
    EXPECT_NEAR(body->angularVelocity().y, c.later, 1e-5f);
}

// With an inertia of 5, Force gives 2 / 5 / 60 after a step and Impulse gives 2 / 5 = 0.4 at once.
// The other two modes leave the inertia out.
INSTANTIATE_TEST_SUITE_P(Physics, TorqueModes,
                         ::testing::Values(TorqueCase{ForceMode::Force, 0, 2.0f / 5 / 60},
                                           TorqueCase{ForceMode::Acceleration, 0, 2.0f / 60},
                                           TorqueCase{ForceMode::Impulse, 0.4f, 0.4f},
                                           TorqueCase{ForceMode::VelocityChange, 2, 2}));

using PhysicsRigidbody = PhysicsTest;

TEST_F(PhysicsRigidbody, InertiaComesFromTheBoundingBoxOfTheColliders) {
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {2, 1, 4}), 1);
    // For a solid box each axis uses the two other edges: x is (1 + 16) / 12, y is (4 + 16) / 12
    // and z is (4 + 1) / 12, times a mass of 1 kg.
    const Vector3 inertia = body->inertiaTensor();
    EXPECT_NEAR(inertia.x, 17.0f / 12, 1e-5f);
    EXPECT_NEAR(inertia.y, 20.0f / 12, 1e-5f);
    EXPECT_NEAR(inertia.z, 5.0f / 12, 1e-5f);
}

TEST_F(PhysicsRigidbody, PushAtAPointOffTheCentreSpinsTheBody) {
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {2, 1, 4}), 1);
    // r = (1, 0, 0), J = (0, 0, 1): torque (0, -1, 0) against an inertia about y of 20 / 12.
    body->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().z, 1, 1e-6f);
    EXPECT_NEAR(body->angularVelocity().x, 0, 1e-6f);
    // The spin is the torque over the inertia: -1 / (20 / 12) = -0.6.
    EXPECT_NEAR(body->angularVelocity().y, -0.6f, 1e-5f);
    EXPECT_NEAR(body->angularVelocity().z, 0, 1e-6f);
    // A point's velocity is v + w x r. With w = (0, -0.6, 0) and r = (1, 0, 0) the cross product
    // adds 0.6 along z.
    EXPECT_NEAR(body->GetPointVelocity({1, 0, 0}).z, 1 + 0.6f, 1e-5f);
}

TEST_F(PhysicsRigidbody, ForceAtAPointSpinsOverTheNextStep) {
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {2, 1, 4}), 1);
    // A force of 60 over 1/60 s amounts to an impulse of 1, so after the step the numbers match
    // those of the test above. Until then the spin stays 0.
    body->AddForceAtPosition({0, 0, 60}, {1, 0, 0}, ForceMode::Force);
    EXPECT_FLOAT_EQ(body->angularVelocity().y, 0);
    Step();
    EXPECT_NEAR(body->velocity().z, 1, 1e-5f);
    EXPECT_NEAR(body->angularVelocity().y, -0.6f, 1e-5f);
}

TEST_F(PhysicsRigidbody, MovedCentreOfMassChangesTheSpinAndKeepsTheObjectInPlace) {
    GameObject* go = Box("Body", {3, 1, 0}, {2, 1, 4});
    Rigidbody* body = FloatingBody(go, 1);
    Step();
    body->SetCenterOfMass({0.5f, 0, 0});
    // The centre is given in the object's own space: 0.5 along x from the object at (3, 1, 0) is
    // (3.5, 1, 0) in the world.
    EXPECT_NEAR(glm::length(body->worldCenterOfMass() - Vector3(3.5f, 1, 0)), 0, 1e-6f);
    Step();
    // The body now has its centre away from the object's origin, and the offset must be taken out
    // again when the pose is written back, or the object would jump by half a metre.
    EXPECT_NEAR(glm::length(go->transform().position() - Vector3(3, 1, 0)), 0, 1e-6f);

    // Pushed at the centre of mass it does not turn.
    body->AddForceAtPosition({0, 0, 1}, {3.5f, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-6f);
    // Half a metre off the centre it turns half as fast as the same push a metre off.
    body->AddForceAtPosition({0, 0, 1}, {4, 1, 0}, ForceMode::Impulse);
    // The arm is 0.5, so the spin is -0.5 / (20 / 12) = -0.3. The earlier push adds nothing, and
    // the inertia is the same as before the centre was moved.
    EXPECT_NEAR(body->angularVelocity().y, -0.3f, 1e-5f);
}

TEST_F(PhysicsRigidbody, BodyTurnsAboutItsCentreOfMass) {
    GameObject* go = Box("Body", {0, 0, 0}, {2, 1, 4});
    Rigidbody* body = FloatingBody(go, 1);
    body->SetCenterOfMass({0.5f, 0, 0});
    body->SetAngularVelocity({0, 1, 0});
    // Half a second at 1 rad/s turns the body by 0.5 rad. Its origin, on a circle of radius 0.5
    // about the centre of mass, ends 2 * 0.5 * sin(0.25), or about 0.25, from where it began.
    Step(30);
    EXPECT_NEAR(glm::length(body->worldCenterOfMass() - Vector3(0.5f, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(go->transform().position() - Vector3(0.5f, 0, 0)), 0.5f, 1e-4f);
    EXPECT_GT(glm::length(go->transform().position()), 0.2f);  // it did swing round
}

struct DragCase {
    float drag, angularDrag;
    float velocity;         // from 10 along x, after one step of 1/60 s
    float angularVelocity;  // from 2 about y
};

class Drag : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, ShrinksVelocitiesEveryStep) {
    const DragCase& c = GetParam();
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {1, 1, 1}), 1);
    body->SetDrag(c.drag);
    body->SetAngularDrag(c.angularDrag);
    body->SetVelocity({10, 0, 0});
    body->SetAngularVelocity({0, 2, 0});
    Step();
    EXPECT_NEAR(body->velocity().x, c.velocity, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().y, c.angularVelocity, 1e-5f);
    Step();
    // Every step multiplies by the same factor, c.velocity / 10, so two steps give 10 times its
    // square. With drag 60 that is 10, then 5, then 2.5.
    EXPECT_NEAR(body->velocity().x, c.velocity * c.velocity / 10, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().y, c.angularVelocity * c.angularVelocity / 2, 1e-5f);
}

// The expected values follow v / (1 + drag / 60): a drag of 3 divides by 1.05, one of 60 by 2. The
// rows with a single drag set show that the two do not affect each other.
INSTANTIATE_TEST_SUITE_P(Physics, Drag,
                         ::testing::Values(DragCase{0, 0, 10, 2},              //
                                           DragCase{3, 0, 9.5238095f, 2},      // 10 / 1.05
                                           DragCase{0, 6, 10, 1.8181818f},     // 2 / 1.1
                                           DragCase{60, 30, 5, 1.3333333f}));  // 10 / 2, 2 / 1.5

TEST_F(PhysicsRigidbody, AngularSpeedIsCappedAtTheMaximum) {
    Rigidbody* body = FloatingBody(Box("Body", {0, 0, 0}, {1, 1, 1}), 1);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 7);
    body->SetAngularVelocity({0, 0, 20});
    Step();
    EXPECT_NEAR(body->angularVelocity().z, 7, 1e-5f);
    body->SetMaxAngularVelocity(50);
    // The spin has to be set again, since the step above cut it down to 7; raising the limit does
    // not bring the lost speed back.
    body->SetAngularVelocity({0, 0, 20});
    Step();
    EXPECT_NEAR(body->angularVelocity().z, 20, 1e-5f);
}

TEST_F(PhysicsRigidbody, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody* falling = FloatingBody(Box("Falling", {0, 10, 0}, {1, 1, 1}), 2);
    Rigidbody* floating = FloatingBody(Box("Floating", {5, 10, 0}, {1, 1, 1}), 2);
    falling->SetUseGravity(true);
    Step();
    // The mass of 2 plays no part: gravity adds 9.81 / 60 per step to any body that uses it.
    EXPECT_NEAR(falling->velocity().y, -9.81f / 60, 1e-5f);
    EXPECT_FLOAT_EQ(floating->velocity().y, 0);
}

TEST_F(PhysicsRigidbody, ConstantForcePushesEveryStep) {
    GameObject* go = Box("Body", {0, 0, 0}, {1, 1, 1});
    go->transform().SetRotation(math::Euler({0, 90, 0}));  // local forward is world +x
    FloatingBody(go, 2);
    auto* push = go->AddComponent<ConstantForce>();
    push->force = {0, 6, 0};
    push->relativeForce = {0, 0, 3};
    Step(3);
    const Vector3 v = go->GetComponent<Rigidbody>()->velocity();
    // The force acts anew in each of the three steps: 3 * 6 / 2 / 60 = 0.15. The relative force is
    // turned with the object, so its 3 along local z shows up on world x.
    EXPECT_NEAR(v.y, 3 * 6.0f / 2 / 60, 1e-5f);
    EXPECT_NEAR(v.x, 3 * 3.0f / 2 / 60, 1e-5f);
    EXPECT_NEAR(v.z, 0, 1e-5f);
}

TEST_F(PhysicsRigidbody, TransformFollowsTheBodyAndCodeCanTeleportIt) {
    GameObject* go = Box("Body", {0, 0, 0}, {1, 1, 1});
    Rigidbody* body = FloatingBody(go, 1);
    body->SetVelocity({6, 0, 0});
    Step(10);
    EXPECT_NEAR(go->transform().position().x, 1, 1e-4f);
    go->transform().SetPosition({-5, 2, 0});
    Step();
    // The step picks up the new position first and then moves on from it by 6 / 60 = 0.1.
    EXPECT_NEAR(go->transform().position().x, -5 + 0.1f, 1e-4f);
    EXPECT_NEAR(go->transform().position().y, 2, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 6, 1e-5f);  // a teleport keeps the motion
}

TEST_F(PhysicsRigidbody, MovePositionPlacesTheBodyAtTheNextStep) {
    GameObject* go = Box("Body", {0, 0, 0}, {1, 1, 1});
    Rigidbody* body = FloatingBody(go, 1);
    Step();
    body->MovePosition({2, 3, 4});
    body->MoveRotation(math::Euler({0, 90, 0}));
    Step();
    EXPECT_NEAR(glm::length(go->transform().position() - Vector3(2, 3, 4)), 0, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), math::Euler({0, 90, 0}))), 1, 1e-5f);
}

TEST_F(PhysicsRigidbody, DeactivatedBodyStopsAndIgnoresPushes) {
    GameObject* go = Box("Body", {0, 0, 0}, {1, 1, 1});
    Rigidbody* body = FloatingBody(go, 1);
    body->SetVelocity({1, 0, 0});
    Step();
    go->SetActive(false);
    // A push on an inactive body is dropped, not kept for later. Were it kept, y would read 100
    // after reactivation.
    body->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Step();
    go->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(body->velocity().y, 0);
    // The speed from before the deactivation is gone too: the body comes back at rest.
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

}  // namespace
