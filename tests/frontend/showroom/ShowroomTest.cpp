/*
 * Boots the shipped game without a window and checks the showroom that displays the player's cars:
 * its set of models, swapping them, switching the whole set on and off, the upgrade burst and the
 * framing on screen. ShowCar puts a model under the car root at once, but a replaced one leaves
 * only with a later frame, so tests step before counting children. The framing test joins the
 * parts: it moves the camera, shows every car and projects the mesh vertices to screen pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/boot/MyGame.h"
#include "frontend/showroom/ModelShowManager.h"
#include "progression/cars/CarData.h"
#include "support/ShippedGame.h"

namespace cargame {
namespace {

// The whole shipped game booted headless: the showroom of the first scene, kept into the menus scene.
class ShowroomTest : public ::testing::Test {
protected:
    // The pointers the tests rely on are asserted here, so the test bodies use them without
    // checking again.
    void SetUp() override {
        ASSERT_TRUE(testing::BootShippedGame(world, 7));
        showroom = ModelShowManager::Instance;
        ASSERT_NE(showroom, nullptr);
        ASSERT_NE(MyGame::cars, nullptr);
        ASSERT_NE(showroom->carRoot.get(), nullptr);
        ASSERT_NE(showroom->showCamera.get(), nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
    engine::GameObject* carRoot() const { return showroom->carRoot.get(); }
    // Looks at each child's own switch, so a replaced model that is hidden but still hangs under
    // the root is left out. childCount() would still include it until a frame has run.
    std::vector<engine::GameObject*> ActiveModels() const {
        std::vector<engine::GameObject*> models;
        for (int i = 0; i < carRoot()->childCount(); ++i)
            if (carRoot()->GetChild(i)->activeSelf()) models.push_back(carRoot()->GetChild(i));
        return models;
    }
    const std::string& ModelName(CarID id) const { return MyGame::cars->GetTemplateName(id); }

    // The screen rectangle (1136 x 640, y up) that the shown model's meshes cover.
    struct ScreenBox {
        // The box starts inside out, so the first vertex sets all four edges. If no vertex is
        // found the width stays hugely negative and fails the minimum width check.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    };
    // Takes every vertex from mesh space to world space and then to pixels, which gives the
    // model's true outline; projecting the corners of a bounding box would make it look larger.
    // The model must already be shown, since currentCar is used directly.
    ScreenBox ModelOnScreen() const {
        ScreenBox box;
        std::vector<engine::MeshFilter*> meshes;
        showroom->currentCar.get()->GetComponentsInChildren(meshes);
        const engine::Camera& camera = *showroom->showCamera->myCamera.get();
        for (const engine::MeshFilter* filter : meshes) {
            for (const engine::Vector3& vertex : filter->mesh->vertices) {
                const engine::Vector3 s =
                    camera.WorldToScreenPoint(filter->transform().TransformPoint(vertex), {1136, 640});
                box.left = std::min(box.left, s.x);
                box.right = std::max(box.right, s.x);
                box.bottom = std::min(box.bottom, s.y);
                box.top = std::max(box.top, s.y);
            }
        }
        return box;
    }

    // Declared before the world, so the content is still there while the world is destroyed.
    testing::ShippedContent content{"showroom_"};
    engine::World world;
    // Points to the game's own instance and does not own it.
    ModelShowManager* showroom = nullptr;
};

TEST_F(ShowroomTest, TheShippedSetHasOneDisplayModelPerCarNamedAsTheDatabaseNamesIt) {
    const std::vector<DBCar>& rows = MyGame::cars->GetCars();
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(showroom->cars.size(), rows.size());
    std::set<std::string> databaseNames;
    for (const DBCar& row : rows) {
        databaseNames.insert(row.templateName);
        const auto model = showroom->GetCarModel(row.id);
        ASSERT_NE(model, nullptr) << row.templateName;
        // Looks at the first root node inside the model, because a model filed under the right
        // name could still contain a differently named object.
        EXPECT_EQ(model->nodes()[model->roots().front()].name, row.templateName);
    }
    // Comparing whole sets catches errors both ways: a car without a model as well as a model that
    // no car uses.
    std::set<std::string> modelNames;
    for (const auto& [name, model] : showroom->carMap) modelNames.insert(name);
    EXPECT_EQ(modelNames, databaseNames);
    EXPECT_TRUE(showroom->gameObject()->scene() == &world.scenes().persistentScene()) << "kept through scene loads";
}

TEST_F(ShowroomTest, ShowCarLeavesExactlyOneModelUnderTheCarRoot) {
    const CarID first = MyGame::cars->GetCarIDByIndex(0);
    const CarID second = MyGame::cars->GetCarIDByIndex(14);
    // Two calls with no frame between them are the hard case: the first model has had no frame in
    // which to leave before the second arrives.
    showroom->ShowCar(first);
    showroom->ShowCar(second);
    ASSERT_EQ(ActiveModels().size(), 1u) << "the replaced model is hidden at once";
    Step();
    // Counted only after a frame, when the replaced model has gone from the root and is no longer
    // merely hidden.
    ASSERT_EQ(carRoot()->childCount(), 1);
    engine::GameObject* shown = carRoot()->GetChild(0);
    EXPECT_EQ(shown, showroom->currentCar.get());
    EXPECT_EQ(shown->name(), ModelName(second));
    // The model must sit on the root without any offset, turn or scale of its own, so that the
    // root alone decides its placement.
    EXPECT_EQ(shown->transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(shown->transform().localRotation(), engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(shown->transform().localScale(), engine::Vector3(1, 1, 1));

    std::vector<engine::MeshRenderer*> renderers;
    shown->GetComponentsInChildren(renderers);
    EXPECT_GE(renderers.size(), 5u) << "a body and four wheels";
    std::vector<engine::Collider*> colliders;
    shown->GetComponentsInChildren(colliders, true);
    std::vector<engine::Rigidbody*> bodies;
    shown->GetComponentsInChildren(bodies, true);
    EXPECT_TRUE(colliders.empty() && bodies.empty()) << "a display piece, nothing that drives";
}

TEST_F(ShowroomTest, ShowCarForAModelWithoutATemplateKeepsTheCurrentModel) {
    const CarID shownCar = MyGame::cars->GetCarIDByIndex(2);
    const CarID missing = MyGame::cars->GetCarIDByIndex(3);
    showroom->ShowCar(shownCar);
    Step();
    engine::GameObject* shown = showroom->currentCar.get();
    ASSERT_NE(shown, nullptr);
    // Removing the map entry imitates a car whose model was not shipped. GetCarModel then finds
    // nothing, and ShowCar has to notice that before it hides or replaces the current model.
    showroom->carMap.erase(ModelName(missing));
    EXPECT_EQ(showroom->GetCarModel(missing), nullptr);
    showroom->ShowCar(missing);
    Step();
    // The very same object must still be there after a frame, not a new copy of the same car; the
    // frame gives any delayed removal time to show.
    EXPECT_EQ(showroom->currentCar.get(), shown);
    ASSERT_EQ(carRoot()->childCount(), 1);
    EXPECT_EQ(carRoot()->GetChild(0)->name(), ModelName(shownCar));
    EXPECT_TRUE(shown->activeInHierarchy());
}

TEST_F(ShowroomTest, ViewSwitchesTheWholeSetWithItsCameraLightAndLook) {
    const engine::Camera* camera = showroom->showCamera->myCamera.get();
    // Searches the engine's list of cameras by address. The list is asked anew on each call, so
    // the same check serves before, during and after the switch.
    const auto hasCamera = [&] {
        const auto& all = engine::Camera::allCameras();
        return std::find(all.begin(), all.end(), camera) != all.end();
    };
    ASSERT_TRUE(hasCamera());
    ASSERT_NE(engine::Light::sun(), nullptr);
    EXPECT_TRUE(engine::Light::sun()->gameObject()->IsChildOf(showroom->gameObject())) << "its own sun lights it";
    EXPECT_TRUE(engine::RenderSettings::current().fog) << "the showroom's fog melts the floor into its sky";

    showroom->View(false);
    EXPECT_FALSE(showroom->gameObject()->activeSelf());
    EXPECT_FALSE(hasCamera());
    const engine::Light* sun = engine::Light::sun();
    // No sun at all and a sun belonging to something else are both fine here; only the showroom's
    // own may not remain.
    EXPECT_TRUE(!sun || !sun->gameObject()->IsChildOf(showroom->gameObject())) << "its light is off too";
    EXPECT_FALSE(engine::RenderSettings::current().fog) << "the look before the showroom is back";
    EXPECT_EQ(engine::RenderSettings::current().skybox, nullptr);
    // A frame passes while the set is off, so switching it on again starts from a settled state
    // and not from the same frame.
    Step();

    showroom->View(true);
    EXPECT_TRUE(showroom->gameObject()->activeInHierarchy());
    EXPECT_TRUE(hasCamera());
    ASSERT_NE(engine::Light::sun(), nullptr);
    EXPECT_TRUE(engine::Light::sun()->gameObject()->IsChildOf(showroom->gameObject()));
    EXPECT_TRUE(engine::RenderSettings::current().fog);
}

TEST_F(ShowroomTest, AnUpgradePlaysTheBurst) {
    engine::ParticleSystem* burst = showroom->particleLevelUp.get();
    ASSERT_NE(burst, nullptr);
    // Checked first, because a burst already playing from the start would make the last check pass
    // without the upgrade doing anything.
    EXPECT_FALSE(burst->isPlaying()) << "it waits for an upgrade";
    showroom->ShowLevelUpEffect();
    EXPECT_TRUE(burst->isPlaying());
}

// The main menu keeps the left column, the bottom strip and the top bar, so the model sits in the middle;
// the garage's list takes the right half, so there the model sits in the left half.
TEST_F(ShowroomTest, EveryModelIsFramedInTheMiddleForTheMenuAndOnTheLeftForTheGarage) {
    struct Framing {
        ModelShowCamera::DIRECTION direction;
        float left, right, bottom, top;
    };
    // Limits in pixels on the 1136 x 640 screen, whose middle is x = 568. The first range, 330 to
    // 800, is centred on 565; the second ends at 560 and so stays within the left half.
    const Framing framings[] = {
        {ModelShowCamera::DIRECTION::Left, 330, 800, 170, 470},
        {ModelShowCamera::DIRECTION::Right, 80, 560, 170, 470},
    };
    ModelShowCamera& camera = *showroom->showCamera.get();
    for (const Framing& framing : framings) {
        showroom->MoveCamera(framing.direction);
        // Runs until the camera reports that it has arrived, but at most 600 frames, which is 10
        // seconds at 1/60 each. The assertion after it turns a camera that never arrives into a
        // failure instead of an endless loop.
        for (int frame = 0; frame < 600 && camera.isMove; ++frame) Step();
        ASSERT_FALSE(camera.isMove);
        EXPECT_LE(glm::distance(camera.transform().localPosition(), camera.GetTargetPos(framing.direction)), 0.1f);
        for (const DBCar& row : MyGame::cars->GetCars()) {
            showroom->ShowCar(row.id);
            // The new model gets a frame to settle before it is measured.
            Step();
            const ScreenBox box = ModelOnScreen();
            EXPECT_GE(box.left, framing.left) << row.templateName;
            EXPECT_LE(box.right, framing.right) << row.templateName;
            EXPECT_GE(box.bottom, framing.bottom) << row.templateName;
            EXPECT_LE(box.top, framing.top) << row.templateName;
            // The limits above would also accept a tiny model, so a minimum width is needed: 0.6 *
            // 470 = 282 pixels for the menu and 0.6 * 480 = 288 for the garage.
            EXPECT_GE(box.right - box.left, 0.6f * (framing.right - framing.left))
                << row.templateName << ": large enough to admire";
        }
    }
}

}  // namespace
}  // namespace cargame
