/*
 * Checks the camera that glides between two showroom positions. Move stores the target and raises
 * isMove; each frame then covers a share of the remaining distance, until the camera is within 0.1
 * of the target and isMove drops. The showroom manager forwards its MoveCamera call to the camera
 * assigned to it, and the last test covers that link with and without a camera.
 */
#include "frontend/showroom/ModelShowCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "frontend/showroom/ModelShowManager.h"

namespace cargame {
namespace {

class ModelShowCameraTest : public ::testing::Test {
protected:
    ModelShowCameraTest() {
        engine::GameObject* go = engine::GameObject::Create("ShowCamera");
        go->AddComponent<engine::Camera>();
        camera = go->AddComponent<ModelShowCamera>();
        camera->LEFT_POS = {0, 2, -10};
        camera->RIGHT_POS = {4, 2, -10};
        // Starting on LEFT_POS makes the way to RIGHT_POS exactly 4 units along x, the distance
        // behind the numbers in the glide test.
        go->transform().SetLocalPosition(camera->LEFT_POS);
    }

    engine::Vector3 Position() const { return camera->transform().localPosition(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    // Being a member, the world exists before the constructor body creates objects.
    engine::World world;
    ModelShowCamera* camera = nullptr;
};

TEST_F(ModelShowCameraTest, FindsItsCameraAndNamesTheTargetOfEachDirection) {
    EXPECT_EQ(camera->myCamera.get(), camera->gameObject()->GetComponent<engine::Camera>());
    EXPECT_EQ(camera->GetTargetPos(ModelShowCamera::DIRECTION::Left), camera->LEFT_POS);
    EXPECT_EQ(camera->GetTargetPos(ModelShowCamera::DIRECTION::Right), camera->RIGHT_POS);
    // A value outside the enum falls back to the origin.
    EXPECT_EQ(camera->GetTargetPos(static_cast<ModelShowCamera::DIRECTION>(7)), engine::Vector3(0, 0, 0));
}

TEST_F(ModelShowCameraTest, TheGlideSlowsDownAndEndsWithinATenthOfTheTarget) {
    Step();
    EXPECT_EQ(Position(), camera->LEFT_POS) << "no glide before Move";

    camera->Move(ModelShowCamera::DIRECTION::Right);
    EXPECT_TRUE(camera->isMove);
    EXPECT_EQ(camera->targetPos, camera->RIGHT_POS);
    Step();
    const float dt = 1.0f / 60.0f;
    // The first frame covers 4 x 2 / 60, about 0.133 units.
    EXPECT_NEAR(Position().x, 4 * 2 * dt, 1e-4f) << "a blend by 2 x frame time";
    EXPECT_NEAR(Position().y, 2, 1e-5f);

    float previousStep = 4 * 2 * dt;
    int frames = 1;
    // Each frame leaves 29/30 of the distance, so 4 units shrink to 0.1 after about 109 frames;
    // the cap of 600 only stops a glide that never ends from hanging the test.
    while (camera->isMove && frames < 600) {
        const float before = Position().x;
        Step();
        ++frames;
        const float moved = Position().x - before;
        // The frame that ends the glide is left out of the comparison, as isMove has already
        // dropped by then.
        if (camera->isMove) {
            EXPECT_LT(moved, previousStep) << "each frame covers less than the one before";
            previousStep = moved;
        }
    }
    ASSERT_FALSE(camera->isMove) << "the glide ended";
    const float left = glm::distance(Position(), camera->RIGHT_POS);
    EXPECT_LE(left, 0.1f);
    EXPECT_GT(left, 0.0f) << "it stops short of the exact target";
    const engine::Vector3 stopped = Position();
    Step(30);
    EXPECT_EQ(Position(), stopped) << "it stays where the glide ended";

    camera->Move(ModelShowCamera::DIRECTION::Left);
    // 600 frames are far more than the way back needs, so the camera must have come to rest.
    Step(600);
    EXPECT_FALSE(camera->isMove);
    EXPECT_LE(glm::distance(Position(), camera->LEFT_POS), 0.1f);
}

TEST_F(ModelShowCameraTest, TheShowroomMovesOnlyTheCameraItWasGiven) {
    ModelShowManager* manager = engine::GameObject::Create("Showroom")->AddComponent<ModelShowManager>();
    ASSERT_EQ(ModelShowManager::Instance, manager);
    manager->MoveCamera(ModelShowCamera::DIRECTION::Right);
    // Several frames pass so that a glide started by mistake would show in the position too.
    Step(10);
    EXPECT_FALSE(camera->isMove) << "without a camera MoveCamera does nothing";
    EXPECT_EQ(Position(), camera->LEFT_POS);

    manager->showCamera = camera;
    manager->MoveCamera(ModelShowCamera::DIRECTION::Right);
    EXPECT_TRUE(camera->isMove);
    EXPECT_EQ(camera->targetPos, camera->RIGHT_POS);
}

}  // namespace
}  // namespace cargame
