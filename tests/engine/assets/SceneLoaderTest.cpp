/*
 * Checks loading scene files through the world's scene manager, both at once and in the
 * background. The fixture points the assets root at the test fixtures, registers the components
 * they name and installs the content source in the world before a test loads anything. A
 * background load reads on another thread but finishes during frames, so the tests mix frames with
 * short sleeps and then compare the active scene with one shared set of expectations.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine::testing {
namespace {

class ContentScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        InstallContentSceneSource(world);
    }
    void TearDown() override { Resources::ClearCache(); }

    // Steps frames until the load is done; the reading happens on another thread, so real time passes too.
    void FramesUntilDone(const AsyncOperation& op) {
        // Up to 500 rounds of at least 2 ms give the reader about a second or more. The cap ends a
        // stuck load, and the caller's own isDone check then reports it.
        for (int i = 0; i < 500 && !op.isDone(); ++i) {
            world.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void ExpectTestLevel() {
        Scene& scene = world.scenes().activeScene();
        EXPECT_EQ(scene.name(), "TestLevel");
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(scene.rootCount(), 3);
        GameObject* camera = scene.FindRoot("Camera");
        GameObject* spare = scene.FindRoot("Spare");
        GameObject* pointer = scene.FindRoot("Pointer");
        ASSERT_TRUE(camera && spare && pointer);
        // "/Name" names another object of the scene, before or after the one that writes it.
        EXPECT_EQ(camera->GetComponent<TestLink>()->target.get(), pointer);
        EXPECT_EQ(pointer->GetComponent<TestLink>()->target.get(), spare->FindChildPath("Rim"));
        EXPECT_EQ(pointer->GetComponent<TestLink>()->wheel.get(), spare->GetComponent<TestWheel>());
        // Inside the nested template, "." is still that template's root.
        EXPECT_EQ(spare->FindChildPath("Rim")->GetComponent<TestLink>()->target.get(), spare);
        EXPECT_EQ(spare->transform().position(), Vector3(2, 0, 0));
    }

    // Declared before the world, so it is destroyed after it: the world goes away while the
    // fixture root is still set.
    ScopedAssetsRoot root{TemplateFixtures()};
    World world;
};

TEST_F(ContentScene, LoadsAFileSceneAtOnceBetweenFrames) {
    ASSERT_TRUE(world.scenes().LoadScene("TestLevel"));
    ExpectTestLevel();
}

TEST_F(ContentScene, AMissingOrBrokenSceneLeavesTheCurrentOne) {
    ASSERT_TRUE(world.scenes().LoadScene("TestLevel"));
    // Failure is a false return, and the scene loaded before must still pass the full check below.
    EXPECT_FALSE(world.scenes().LoadScene("NoSuchScene"));
    // A template file is not a scene.
    EXPECT_FALSE(world.scenes().LoadScene("../Car"));
    ExpectTestLevel();
}

TEST_F(ContentScene, BackgroundLoadReportsProgressThenBuildsOnTheMainThread) {
    // Stands in the old scene; its absence at the end shows that the load replaced that scene and
    // did not add to it.
    GameObject::Create("FromBefore");
    auto op = world.scenes().LoadSceneAsync("TestLevel");
    ASSERT_TRUE(op);
    // No frame has run since the request, so the operation must still be open however quickly the
    // file was read.
    EXPECT_FALSE(op->isDone());
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_EQ(world.scenes().activeScene().FindRoot("Spare"), nullptr);

    FramesUntilDone(*op);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty()) << op->error();
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world.scenes().activeScene().FindRoot("FromBefore"), nullptr);
    ExpectTestLevel();
}

TEST_F(ContentScene, BackgroundLoadWaitsForActivation) {
    auto op = world.scenes().LoadSceneAsync("TestLevel");
    op->allowSceneActivation = false;
    // No frames run in this loop, so progress gets to 0.9 by the reading alone. The five frames
    // after it would finish the load if activation were not held back.
    for (int i = 0; i < 500 && op->progress() < 0.9f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.scenes().activeScene().FindRoot("Spare"), nullptr);

    op->allowSceneActivation = true;
    FramesUntilDone(*op);
    ASSERT_TRUE(op->isDone());
    ExpectTestLevel();
}

TEST_F(ContentScene, BackgroundLoadOfABrokenSceneReportsTheError) {
    // A missing scene still yields an operation; the failure arrives through error() once it is
    // done.
    auto op = world.scenes().LoadSceneAsync("NoSuchScene");
    FramesUntilDone(*op);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
}

}  // namespace
}  // namespace engine::testing
