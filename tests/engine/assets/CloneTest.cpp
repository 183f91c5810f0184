/*
 * Checks that instantiating a live object copies its whole tree with its current state. Links to
 * objects inside the tree must lead to their counterparts in the copy, while links to objects
 * outside must stay as they are. Original and copy live in the same world, so the tests can
 * compare them directly by address. The test component types are registered before each test,
 * since copying a component of an unregistered type throws.
 */
#include <gtest/gtest.h>

#include "engine/assets/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine::testing {
namespace {

// Not registered anywhere here, so content has no name for it and copying it must fail.
struct Unlisted : Component {};

class ContentClone : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestComponents(); }
    void TearDown() override { Resources::ClearCache(); }

    ScopedAssetsRoot root{TemplateFixtures()};
    World world;
};

TEST_F(ContentClone, InternalReferencesPointIntoTheCopy) {
    GameObject* original = Instantiate(*Template::LoadAsset("Car"));
    ASSERT_TRUE(original);
    // Live state, not the template's, is what gets copied.
    original->FindChildPath("Body/Front/Left")->GetComponent<TestWheel>()->radius = 0.9f;
    original->FindChildPath("Body")->transform().SetLocalPosition({0, 2, 0});

    GameObject* copy = Instantiate(*original);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, original);
    // The original and its copy, both roots because no parent was given.
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 2);

    GameObject* left = copy->FindChildPath("Body/Front/Left");
    GameObject* right = copy->FindChildPath("Body/Front/Right");
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->GetComponent<TestWheel>()->radius, 0.9f);
    EXPECT_EQ(copy->FindChildPath("Body")->transform().localPosition(), Vector3(0, 2, 0));
    EXPECT_FALSE(right->FindChildPath("Tyre")->activeSelf());
    EXPECT_EQ(copy->tag(), "Player");

    auto* link = copy->GetComponent<TestLink>();
    // Compared by address: a link still leading to the original's wheel would show the same name
    // and values, but fails here.
    EXPECT_EQ(link->target.get(), left);
    EXPECT_EQ(link->wheel.get(), right->GetComponent<TestWheel>());
    // These links lead upwards, from a part to an object above it in the tree.
    EXPECT_EQ(left->FindChildPath("Rim")->GetComponent<TestLink>()->target.get(), left);
    EXPECT_EQ(left->FindChildPath("Rim/Cap")->GetComponent<TestLink>()->target.get(), copy->FindChildPath("Body"));
}

TEST_F(ContentClone, KeepsOutsideReferencesAndTellsSameNamedSiblingsApart) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    // Both children have the same path, so a copy that found link targets by name could pick the
    // wrong one. The link goes to the second twin, and the copy's link must lead to child 1.
    GameObject* first = GameObject::Create("Twin", root);
    GameObject* second = GameObject::Create("Twin", root);
    second->SetLayer(5);
    auto* toSecond = root->AddComponent<TestLink>();
    toSecond->target = second;
    auto* toOutside = first->AddComponent<TestLink>();
    toOutside->target = outside;
    toOutside->SetEnabled(false);

    // The second argument is the new parent. It is also the target of a link, but lies outside the
    // copied tree, so that link must keep it.
    GameObject* copy = Instantiate(*root, outside);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), outside);
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_EQ(copy->GetComponent<TestLink>()->target.get(), copy->GetChild(1));
    EXPECT_EQ(copy->GetChild(1)->layer(), 5);
    auto* copiedOutside = copy->GetChild(0)->GetComponent<TestLink>();
    EXPECT_EQ(copiedOutside->target.get(), outside);
    EXPECT_FALSE(copiedOutside->enabled());
    (void)first;
}

TEST_F(ContentClone, RefusesComponentsContentCannotName) {
    GameObject* root = GameObject::Create("Root");
    // The component sits on a child, so the failure comes from below the root.
    GameObject::Create("Child", root)->AddComponent<Unlisted>();
    EXPECT_THROW(Instantiate(*root), ContentError);
    // Just the original is left; the failed copy leaves no half-built object in the scene.
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 1);
}

}  // namespace
}  // namespace engine::testing
