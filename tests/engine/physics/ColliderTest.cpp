/*
 * Checks what a collider's shape, size, scale and place in the hierarchy do to the simulation. The
 * parameterised suite drops one shape after another on the ground and reads its resting height,
 * which reveals the size the physics really uses. The other tests look at world bounds, at which
 * body a collider belongs to as bodies and parents come and go, and at the inertia that follows
 * from the shapes. The last two go through the component registry, first for the field names and
 * then for values read from JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsTestWorld.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace engine::testing;

namespace {

using PhysicsCollider = PhysicsTest;

// One shape to drop. The build function adds the collider, and may scale the object, after it has
// been placed at y = 3 and before it gets its body.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject&)> build;
    float restingY;  // centre height on a floor at y = 0
};

class Shapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, RestAtTheHeightOfTheirSize) {
    Ground();
    GameObject* go = GameObject::Create("Shape");
    go->transform().SetPosition({0, 3, 0});
    GetParam().build(*go);
    go->AddComponent<Rigidbody>()->SetMaxAngularVelocity(0);  // no toppling: it is the size that is measured
    // 180 steps are three seconds. A free fall of 3 m takes about 0.8 s, which leaves time to
    // settle before the height is read.
    Step(180);
    EXPECT_NEAR(go->transform().position().y, GetParam().restingY, 0.02f);
}

// The name of the case becomes the suffix of the test name, so it has to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, Shapes,
    ::testing::Values(ShapeCase{"Box",
                                [](GameObject& go) {
                                    go.AddComponent<BoxCollider>()->SetSize({2, 0.6f, 2});
                                },
                                0.3f},
                      ShapeCase{"BoxOffCentre",
                                [](GameObject& go) {
                                    auto* box = go.AddComponent<BoxCollider>();
                                    box->SetSize({2, 0.6f, 2});
                                    // The box's underside is 0.5 + 0.3 = 0.8 below the object's
                                    // origin, so the origin rests at 0.8 although the box is only
                                    // 0.6 high.
                                    box->SetCenter({0, -0.5f, 0});
                                },
                                0.8f},
                      ShapeCase{"ScaledBox",
                                [](GameObject& go) {
                                    // The size stays at its default, so the expected 1.5 is half
                                    // the y scale of 3 times a default height of 1.
                                    go.AddComponent<BoxCollider>();
                                    go.transform().SetLocalScale({2, 3, 2});
                                },
                                1.5f},
                      ShapeCase{"Sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(0.25f); },
                                0.25f},
                      ShapeCase{"ScaledSphere",
                                [](GameObject& go) {
                                    go.AddComponent<SphereCollider>()->SetRadius(0.25f);
                                    // The scale multiplies the radius: 0.25 * 4 = 1.
                                    go.transform().SetLocalScale({4, 4, 4});
                                },
                                1.0f},
                      ShapeCase{"StandingCapsule",
                                [](GameObject& go) {
                                    auto* capsule = go.AddComponent<CapsuleCollider>();
                                    capsule->SetRadius(0.3f);
                                    // The height includes the round caps: half of 2 gives 1.0. If
                                    // the caps came on top, the capsule would rest at 1.3.
                                    capsule->SetHeight(2);
                                },
                                1.0f},
                      ShapeCase{"LyingCapsule",
                                [](GameObject& go) {
                                    auto* capsule = go.AddComponent<CapsuleCollider>();
                                    capsule->SetRadius(0.3f);
                                    capsule->SetHeight(2);
                                    // Direction 0 lays the long axis along x, so only the radius
                                    // of 0.3 holds the centre up.
                                    capsule->SetDirection(0);
                                },
                                0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsCollider, BoundsCoverTheShapeInTheWorld) {
    GameObject* go = Box("Box", {1, 2, 3}, {2, 4, 6});
    go->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    const Bounds b = go->GetComponent<BoxCollider>()->bounds();
    // The collider's centre offset is added to the object's position: (1, 2, 3) + (0, 1, 0) = (1,
    // 3, 3). Extents are half sizes, so {2, 4, 6} gives (1, 2, 3).
    EXPECT_NEAR(glm::length(b.center - Vector3(1, 3, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(b.extents - Vector3(1, 2, 3)), 0, 1e-4f);
}

TEST_F(PhysicsCollider, ChildColliderBelongsToTheBodyAboveAndMovesWithIt) {
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = FloatingBody(car, 1);
    GameObject* bumper = Box("Bumper", {0, 0, 2}, {2, 0.5f, 0.5f}, car);
    GameObject* post = Box("Post", {0, 0, 10}, {1, 1, 1});
    auto* bumperCollider = bumper->GetComponent<BoxCollider>();
    EXPECT_EQ(bumperCollider->attachedRigidbody(), body);
    // The post has no body on itself or above it, so it counts as static and reports null.
    EXPECT_EQ(post->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    body->SetVelocity({6, 0, 0});
    Step(10);
    // Ten steps at 6 m/s carry the car 1 m along x. The bumper has no body of its own, so its
    // bounds can only have moved with the parent, and its offset of 2 in z is kept.
    EXPECT_NEAR(bumperCollider->bounds().center.x, 1, 1e-4f);
    EXPECT_NEAR(bumperCollider->bounds().center.z, 2, 1e-4f);
}

TEST_F(PhysicsCollider, CollidersOfARemovedBodyStayWhereTheyAreAsStaticColliders) {
    Ground();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto* body = crate->AddComponent<Rigidbody>();
    Step(5);
    Destroy(body);
    Step();  // the body goes at the end of this frame
    // The height is read only after the body is gone. Read before that step, it would miss the
    // last bit of falling and the comparison below would fail.
    const float y = crate->transform().position().y;
    Step(30);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(crate->transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The ray comes from above the crate, so hitting the crate and not the ground shows that its
    // collider is still in the scene without a body.
    EXPECT_EQ(hit.collider, crate->GetComponent<BoxCollider>());
}

TEST_F(PhysicsCollider, ColliderAddedUnderABodyJoinsIt) {
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
    Rigidbody* body = FloatingBody(car, 2);
    Step();
    // The unit box alone gives 2 / 12 * (1 + 1), about 0.33. The value is kept for comparison with
    // the one after the wing is added.
    const float before = body->inertiaTensor().x;
    Box("Wing", {0, 0, 3}, {1, 1, 1}, car);
    EXPECT_GT(body->inertiaTensor().x, before);  // the bounding box grew to 1 x 1 x 4
    // Box inertia about x is m / 12 * (height² + depth²). The two boxes span z from -0.5 to 3.5,
    // so the depth is 4 and the result is about 2.83. No step runs in between, so the tensor has
    // to be up to date as soon as the child is there.
    EXPECT_NEAR(body->inertiaTensor().x, 2.0f / 12 * (1 + 16), 1e-4f);
}

TEST_F(PhysicsCollider, MeshUnderABodyIsLeftOut) {
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
    FloatingBody(car, 1);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}};
    // This order makes the triangle's normal, (v2 - v0) x (v1 - v0), point up towards the ray.
    mesh->indices = {0, 2, 1};
    GameObject* skin = GameObject::Create("Skin", car);
    skin->AddComponent<MeshCollider>()->SetMesh(mesh);
    Step();
    RaycastHit hit;
    // The point (4, -4) lies inside the triangle but well outside the 1 m car box, so only the
    // mesh could be hit here.
    EXPECT_FALSE(Physics::Raycast({4, 10, -4}, {0, -1, 0}, hit));
    skin->SetParent(nullptr);  // on its own it is static ground
    Step();
    ASSERT_TRUE(Physics::Raycast({4, 10, -4}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, skin->GetComponent<MeshCollider>());
}

TEST_F(PhysicsCollider, ComponentsAreRegisteredWithTheirContentFields) {
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "centerOfMass", "maxAngularVelocity"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "mesh"}},
        {"ConstantForce", {"force", "relativeForce", "torque", "relativeTorque"}},
    };
    for (const auto& [type, fields] : expected) {
        const ComponentType* registered = ComponentRegistry::Instance().Find(type);
        ASSERT_NE(registered, nullptr) << type;
        // Equal counts together with a successful lookup of every expected name mean that there
        // are no extra fields either. A field added to a component must be added to the table
        // above as well.
        ASSERT_EQ(registered->fields->fields.size(), fields.size()) << type;
        for (const char* field : fields) EXPECT_NE(registered->fields->Find(field), nullptr) << type << "." << field;
    }
}

// Values read from content go through the setters, so they reach the simulation.
TEST_F(PhysicsCollider, ContentValuesTakeEffect) {
    Ground();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 3, 0});
    // Takes the steps of loading a component from content: look up the type by name, let the
    // registry add it to the crate, then fill its fields from JSON through the target the type
    // supplies.
    auto read = [&](const char* type, const char* values) {
        const ComponentType* registered = ComponentRegistry::Instance().Find(type);
        Component* c = registered->add(*crate);
        ReadContext ctx;
        ctx.where = "test";
        ReadFields(*registered->fields, registered->fieldTarget(c), Json::parse(values), ctx, type);
        return c;
    };
    auto* box = static_cast<BoxCollider*>(read("BoxCollider", R"({"size": [1, 4, 1]})"));
    auto* body = static_cast<Rigidbody*>(read("Rigidbody", R"({"mass": 3, "useGravity": true, "drag": 0})"));
    Step(150);
    // A box 4 high rests with its centre at 2. With the default height it would come down to 0.5.
    EXPECT_NEAR(crate->transform().position().y, 2, 0.02f);
    EXPECT_FLOAT_EQ(box->size().y, 4);
    // About y only the x and z sizes count: 3 / 12 * (1 + 1) = 0.5, which needs both the mass and
    // the size from the JSON.
    EXPECT_NEAR(body->inertiaTensor().y, 3.0f / 12 * 2, 1e-5f);
}

}  // namespace
