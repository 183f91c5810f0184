/*
 * Checks ray casts and sphere overlaps against colliders placed at known spots, so that each
 * expected distance can be worked out by hand. The queries take no world argument; a test places
 * objects, changes them if needed, and asks. Some changes are expected to show at once, while
 * moved transforms, new parents and edited meshes are followed by a sync or a step before the
 * query. Most tests share a row of three boxes, and a second fixture moves a box through its
 * parents instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Three 1 m boxes on the x axis at 2, 5 and 8, on layers 8, 9 and 10; the middle one can be a trigger.
class PhysicsQueries : public PhysicsTest {
protected:
    // The boxes are centred on x = 2, 5 and 8 and reach half a metre each way, so a ray from the
    // origin meets near faces at 1.5, 4.5 and 7.5. No step is run here, so tests that do not step
    // query a world that has never been simulated.
    PhysicsQueries() {
        for (int i = 0; i < 3; ++i) {
            boxes[i] = Box("Box" + std::to_string(i), {2.0f + 3 * i, 0, 0}, {1, 1, 1});
            boxes[i]->SetLayer(8 + i);
        }
    }
    // Accepts null, so a comparison can fail with "none" in its message instead of crashing.
    std::string NameOf(const Collider* c) const { return c ? c->gameObject()->name() : "none"; }

    std::array<GameObject*, 3> boxes{};
};

TEST_F(PhysicsQueries, RaycastFindsTheClosestHitBeforeAnyStep) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, boxes[0]->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.point - Vector3(1.5f, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - Vector3(-1, 0, 0)), 0, 1e-4f);
    // The box has no body above it, so the rigidbody is null and the transform is the box's own.
    // With a body, both come from the body's object, as the car test below shows.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &boxes[0]->transform());
}

TEST_F(PhysicsQueries, RaycastRespectsTheMaximumDistanceAndTheDirection) {
    RaycastHit hit;
    // The near face is at 1.5, so a limit of 1.4 falls short and 1.6 reaches it. A zero direction
    // counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 1.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 1.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {10, 0, 0}, hit));  // any length of direction
    // The distance is in metres, not in multiples of the direction: 1.5, where a parameter along
    // the unscaled vector would be 0.15.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(PhysicsQueries, RaycastAllReturnsHitsSortedByDistance) {
    std::array<RaycastHit, 8> buffer;
    // Cast from the far end so that Bullet's own visiting order does not happen to be the right one.
    ASSERT_EQ(Physics::RaycastAll({11, 0, 0}, {-1, 0, 0}, buffer), 3);
    EXPECT_EQ(NameOf(buffer[0].collider), "Box2");
    EXPECT_EQ(NameOf(buffer[1].collider), "Box1");
    EXPECT_EQ(NameOf(buffer[2].collider), "Box0");
    // From x = 11 the faces met are the far ones at 8.5, 5.5 and 2.5, which gives 11 - 8.5 = 2.5,
    // then 5.5 and 8.5.
    EXPECT_NEAR(buffer[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(buffer[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(buffer[2].distance, 8.5f, 1e-4f);
}

TEST_F(PhysicsQueries, RaycastAllKeepsTheNearestHitsWhenTheBufferIsShort) {
    std::array<RaycastHit, 2> buffer;
    // Three boxes lie on the ray but two slots are given: the result is the number of hits
    // written, and Box2, the farthest, is dropped. An empty span gives 0.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, buffer), 2);
    EXPECT_EQ(NameOf(buffer[0].collider), "Box0");
    EXPECT_EQ(NameOf(buffer[1].collider), "Box1");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, std::span<RaycastHit>()), 0);
}

// What one mask should yield on the ray along the row: the name of the first box hit, or "none",
// and the number of hits in all.
struct MaskCase {
    LayerMask mask;
    const char* closest;
    int all;
};

class RaycastMasks : public PhysicsQueries, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMasks, SkipCollidersOnOtherLayers) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, INFINITY, c.mask);
    // The collider is read only after a hit, so nothing depends on what a miss leaves in the
    // result.
    EXPECT_EQ(found ? NameOf(hit.collider) : "none", c.closest);
    std::array<RaycastHit, 8> buffer;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, buffer, INFINITY, c.mask), c.all);
}

// Bits 8, 9 and 10 stand for the three boxes in order. With 8 and 10 set, the ray passes through
// the middle box and still counts two hits; bit 0 is a layer none of them is on.
INSTANTIATE_TEST_SUITE_P(Physics, RaycastMasks,
                         ::testing::Values(MaskCase{LayerMask::Everything(), "Box0", 3},
                                           MaskCase{LayerMask(1u << 9), "Box1", 1},
                                           MaskCase{LayerMask((1u << 9) | (1u << 10)), "Box1", 2},
                                           MaskCase{LayerMask((1u << 8) | (1u << 10)), "Box0", 2},
                                           MaskCase{LayerMask(1u << 0), "none", 0},
                                           MaskCase{LayerMask::Nothing(), "none", 0}));

TEST_F(PhysicsQueries, LayerChangeIsSeenByTheNextQuery) {
    RaycastHit hit;
    // Moves Box0 onto the layer Box1 already has. A stale layer would still give a hit, but on
    // Box1, so the name is what proves the change was seen, with no step or sync in between.
    boxes[0]->SetLayer(9);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, INFINITY, LayerMask(1u << 9)));
    EXPECT_EQ(NameOf(hit.collider), "Box0");
}

TEST_F(PhysicsQueries, TriggersAreIgnoredUnlessAskedFor) {
    boxes[0]->GetComponent<BoxCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    // By default the ray goes through the trigger and stops at the solid box behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(NameOf(hit.collider), "Box1");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, INFINITY, LayerMask::Everything(),
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(NameOf(hit.collider), "Box0");
    std::array<RaycastHit, 8> buffer;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, buffer), 2);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, buffer, INFINITY, LayerMask::Everything(),
                                  QueryTriggerInteraction::Collide),
              3);
}

TEST_F(PhysicsQueries, HitsOnTheCastersOwnBodyAreReported) {
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 3, 0});
    FloatingBody(car, 1000);
    GameObject* chassis = Box("Chassis", {0, 0, 0}, {1.8f, 1, 4}, car);
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    std::array<RaycastHit, 4> buffer;
    // Down from the roof, as a wheel probe would cast from above the body.
    ASSERT_EQ(Physics::RaycastAll({0, 4, 0}, {0, -1, 0}, buffer), 2);
    EXPECT_EQ(buffer[0].collider, chassis->GetComponent<BoxCollider>());
    EXPECT_NEAR(buffer[0].distance, 0.5f, 1e-4f);
    // The collider is the child that was struck, while the rigidbody and transform are those of
    // the car that owns it.
    EXPECT_EQ(buffer[0].rigidbody, car->GetComponent<Rigidbody>());
    EXPECT_EQ(buffer[0].transform, &car->transform());
    EXPECT_EQ(NameOf(buffer[1].collider), "Ground");
    EXPECT_NEAR(buffer[1].distance, 4, 1e-4f);
}

TEST_F(PhysicsQueries, MasksApplyToEachChildOfABody) {
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 3, 0});
    FloatingBody(car, 1);
    Box("Roof", {0, 0.5f, 0}, {1, 0.2f, 1}, car)->SetLayer(12);
    Box("Floor", {0, -0.5f, 0}, {1, 0.2f, 1}, car)->SetLayer(13);
    RaycastHit hit;
    // The ray meets the roof first, on layer 12, and must pass it although both belong to one
    // body. The floor's top is at 3 - 0.5 + 0.1 = 2.6, which is 2.4 below the start at 5.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, INFINITY, LayerMask(1u << 13)));
    EXPECT_EQ(NameOf(hit.collider), "Floor");
    EXPECT_NEAR(hit.distance, 2.4f, 1e-4f);
}

TEST_F(PhysicsQueries, BodiesAreHitWhereTheStepLeftThem) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 10, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    FloatingBody(ball, 1)->SetVelocity({0, -6, 0});
    // Ten steps of 1/60 s at 6 m/s bring the centre to y = 9. The ball's top is then at 9.5, which
    // is 10.5 below the ray's start.
    Step(10);  // one metre down
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
}

TEST_F(PhysicsQueries, TransformsMovedByCodeReachQueriesOnSync) {
    // Lifts Box0 clear of the ray; after the sync, without a step, Box1 must be the first hit.
    boxes[0]->transform().SetPosition({2, 5, 0});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(NameOf(hit.collider), "Box1");
}

// A static box under two plain parents, moved through any of the three levels, several times between syncs and
// with nobody reading the placements in between: every sync must put the box where its transforms say.
struct NestedMove {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char* name;
    std::vector<std::pair<int, float>> moves;  // level (0 = top parent, 2 = the box) and its new local x
};

class NestedStaticMoves : public PhysicsTest, public ::testing::WithParamInterface<NestedMove> {};

TEST_P(NestedStaticMoves, ReachQueriesOnTheNextSync) {
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid", top);
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, mid);
    std::array<GameObject*, 3> levels{top, mid, box};
    // Registers the box at its first place, so the moves below act on a collider that is already
    // in the world.
    Physics::SyncTransforms();
    float x[3] = {0, 0, 0};
    for (int round = 0; round < 3; ++round) {
        for (const auto& [level, value] : GetParam().moves) {
            // Shifting by 10 each round keeps every round's target away from the last. For
            // BoxThenTopTwice in round 1, the box goes to 11 and the top to 13, then 16, so the
            // box must be at 27.
            x[level] = value + 10.0f * round;
            levels[static_cast<size_t>(level)]->transform().SetLocalPosition({x[level], 0, 0});
        }
        Physics::SyncTransforms();
        const float expected = x[0] + x[1] + x[2];
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({expected, 10, 0}, {0, -1, 0}, hit)) << "round " << round;
        EXPECT_EQ(hit.collider->gameObject(), box);
        // The box reaches 0.5 m from its centre, so rays 1.5 m to either side must pass a metre
        // clear of it.
        EXPECT_FALSE(Physics::Raycast({expected - 1.5f, 10, 0}, {0, -1, 0}, hit)) << "round " << round;
        EXPECT_FALSE(Physics::Raycast({expected + 1.5f, 10, 0}, {0, -1, 0}, hit)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, NestedStaticMoves,
                         ::testing::Values(NestedMove{"Top", {{0, 3}}}, NestedMove{"Middle", {{1, 4}}},
                                           NestedMove{"Box", {{2, 5}}},
                                           NestedMove{"MiddleThenTop", {{1, 2}, {0, 3}}},
                                           NestedMove{"BoxThenTopTwice", {{2, 1}, {0, 3}, {0, 6}}},
                                           NestedMove{"TopThenMiddleThenBox", {{0, 3}, {1, -2}, {2, 4}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving a parent of a static collider out from under a body and back: the collider follows its owner.
TEST_F(PhysicsQueries, ColliderMovedUnderABodyBelongsToItFromTheNextSync) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* mid = GameObject::Create("Mid", holder);
    Box("Box", {0, 0, 0}, {1, 1, 1}, mid);
    GameObject* car = GameObject::Create("Car");
    // Far enough along z that a hit at z = 30 can only come from the box once it hangs under the
    // car.
    car->transform().SetPosition({0, 0, 30});
    FloatingBody(car, 1);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The local placement is kept, so the box jumps to the car's position, where the next ray
    // looks for it.
    mid->SetParent(car, false);
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 10, 30}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());

    mid->SetParent(holder, false);
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsQueries, OverlapSphereFindsCollidersOnTheMask) {
    // The facing sides of Box0 and Box1 are at 2.5 and 4.5, each 1 m from the centre at 3.5: a
    // radius of 1.1 touches both, 0.9 neither. Box2 begins 4 m away.
    std::vector<Collider*> found = Physics::OverlapSphere({3.5f, 0, 0}, 1.1f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(NameOf(found[0]), "Box0");
    EXPECT_EQ(NameOf(found[1]), "Box1");

    found = Physics::OverlapSphere({3.5f, 0, 0}, 1.1f, LayerMask(1u << 9));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(NameOf(found[0]), "Box1");

    EXPECT_TRUE(Physics::OverlapSphere({3.5f, 0, 0}, 0.9f).empty());  // between the boxes

    // This overload fills a caller's buffer; with one slot for two matches it returns 1.
    std::array<Collider*, 1> one{};
    EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 1.1f, one), 1);
    EXPECT_EQ(NameOf(one[0]), "Box0");
}

TEST_F(PhysicsQueries, OverlapSphereSeesTriggersOnlyWhenAskedAndEachColliderOnce) {
    boxes[1]->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The sphere spans x from 1.8 to 8.2, cutting into the outer boxes and holding the middle one,
    // now a trigger, whole.
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 3.2f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 3.2f, LayerMask::Everything(), QueryTriggerInteraction::Collide).size(),
              3u);
}

// A 10 x 10 quad of two triangles at y = 1, filled by hand.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}};
    // Both triangles are wound so that the cross product of their edges, (b - a) x (c - a), points
    // up; the expected hit normal relies on this.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

TEST_F(PhysicsQueries, MeshColliderIsHitAndCarriesBodies) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -20, 0});
    floor->AddComponent<MeshCollider>()->SetMesh(Quad());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 19, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - Vector3(0, 1, 0)), 0, 1e-4f);
    std::array<RaycastHit, 4> buffer;
    // The point x = 1, z = 1 lies on the diagonal shared by both triangles, yet the collider must
    // give one hit, not two.
    EXPECT_EQ(Physics::RaycastAll({1, 0, 1}, {0, -1, 0}, buffer), 1);

    GameObject* crate = Box("Crate", {0, -17, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    // Two seconds are enough for the crate to fall a metre and settle: the quad is at y = -19, so
    // its centre rests half a metre above, at -18.5.
    Step(120);
    EXPECT_NEAR(crate->transform().position().y, -18.5f, 0.03f);
}

TEST_F(PhysicsQueries, EditedMeshIsRebuiltOnceMarkedChanged) {
    GameObject* floor = GameObject::Create("Floor");
    auto mesh = Quad();
    floor->AddComponent<MeshCollider>()->SetMesh(mesh);
    // Lets the collider take in the mesh at y = 1 first. Had the edit not reached it, the ray from
    // y = 10 would report 9 instead of 12.
    Step();
    for (Vector3& v : mesh->vertices) v.y = -2;
    mesh->MarkChanged();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit, INFINITY, LayerMask(1u << 0)));
    EXPECT_NEAR(hit.distance, 12, 1e-3f);
}

TEST_F(PhysicsQueries, InactiveCollidersAreNotHit) {
    for (GameObject* box : boxes) box->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // With the boxes active this sphere would hold Box0 and reach Box1.
    EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, 5).empty());
}

}  // namespace
