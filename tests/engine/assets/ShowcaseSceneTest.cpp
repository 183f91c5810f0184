/*
 * Loads the EngineShowcase scene from the source tree's assets and checks that its objects are
 * wired as the engine needs them. SetUp applies the project settings, installs the content scene
 * source and then loads the scene by name, and the tests look objects up by path. Still properties
 * are read straight after loading, while smoke, layout and clicks need frames, which Step runs at
 * a fixed 1/60 second. Clicks go in through Input, so they take the same way through the interface
 * as a real pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

// The shipped showcase scene, loaded the way the game loads it, on a 1136 x 640 screen.
class ShowcaseScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene loads, so the interface is never laid out for another size.
        Input::SetScreenSize(1136, 640);
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-loaded world.
        ASSERT_TRUE(LoadProjectSettings(world, &error)) << error;
        // Must come before LoadScene, which is given only a name and needs a source to find the
        // content.
        InstallContentSceneSource(world);
        ASSERT_TRUE(world.scenes().LoadScene("EngineShowcase"));
    }
    void TearDown() override { Resources::ClearCache(); }

    GameObject* Find(const std::string& path) {
        // A missing object is reported here with its path, and null is still returned, so a caller
        // that goes on to use the pointer asserts it first.
        GameObject* go = GameObject::FindInScenes(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
    }

    // Press and release are given a frame each, so the interface sees the pointer down before it
    // sees it come up.
    void Click(Vector2 p) {
        Input::InjectPointerDown(0, p);
        Step();
        Input::InjectPointerUp(0, p);
        Step();
    }

    // Declared before the world: the root is in place when the world is built and outlasts it on
    // the way down.
    ScopedAssetsRoot root{CARGAME_SOURCE_ASSETS};
    World world;
};

TEST_F(ShowcaseScene, HasACameraASunAndLitVertexColouredMeshes) {
    GameObject* cameraObject = Find("Main Camera");
    ASSERT_TRUE(cameraObject);
    EXPECT_TRUE(cameraObject->CompareTag("MainCamera"));
    ASSERT_NE(cameraObject->GetComponent<Camera>(), nullptr);

    GameObject* sun = Find("Sun");
    ASSERT_TRUE(sun);
    const Light* light = sun->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Directional);

    for (const char* name : {"Ground", "Car", "Ramp", "Pillar"}) {
        GameObject* go = Find(name);
        ASSERT_TRUE(go);
        const MeshFilter* filter = go->GetComponent<MeshFilter>();
        const MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
        ASSERT_TRUE(filter && renderer) << name;
        ASSERT_NE(filter->mesh, nullptr) << name;
        EXPECT_FALSE(filter->mesh->indices.empty()) << name;
        ASSERT_NE(renderer->sharedMaterial(), nullptr) << name;
        EXPECT_EQ(renderer->sharedMaterial()->shader, Shader::Lit) << name;
    }
    // The car is one mesh of coloured parts: every vertex carries its part's colour.
    const Mesh& car = *Find("Car")->GetComponent<MeshFilter>()->mesh;
    // Equal counts matter because colours are matched to vertices by index.
    EXPECT_EQ(car.colors.size(), car.vertices.size());
}

TEST_F(ShowcaseScene, TheCarCastsABlobShadowDownwards) {
    GameObject* shadow = Find("Car/BlobShadow");
    ASSERT_TRUE(shadow);
    const Projector* projector = shadow->GetComponent<Projector>();
    ASSERT_NE(projector, nullptr);
    ASSERT_NE(projector->material, nullptr);
    EXPECT_EQ(projector->material->shader, Shader::Projector);
    // The value is looked up by name in the material.
    EXPECT_GT(projector->material->GetFloat("_shadowfactor"), 0.0f);
    // The projector throws along its forward axis, so the object itself must be turned to face
    // straight down.
    EXPECT_NEAR(shadow->transform().forward().y, -1.0f, 1e-4f);
}

TEST_F(ShowcaseScene, TheExhaustSmokesAfterHalfASecond) {
    world.ForcePresentation(true);  // smoke is simulated on a shown screen
    GameObject* exhaust = Find("Car/Exhaust");
    ASSERT_TRUE(exhaust);
    const ParticleSystem* particles = exhaust->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // 30 frames of 1/60 second make the half second.
    Step(30);
    EXPECT_GT(particles->particleCount(), 0);
}

TEST_F(ShowcaseScene, TheInterfaceShowsAClippedListRichTextAndAField) {
    GameObject* canvas = Find("Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_NE(canvas->GetComponent<Canvas>(), nullptr);

    const ScrollRect* scroll = Find("Canvas/TrackList/Scroll")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Both references are asserted before use, since the checks below go through them to the
    // objects they sit on.
    ASSERT_TRUE(scroll->content && scroll->viewport);
    // The mask sits on the viewport, the parent area, so that rows of the longer content are cut
    // off at its edge.
    EXPECT_NE(scroll->viewport->gameObject()->GetComponent<RectMask2D>(), nullptr);
    GameObject* content = scroll->content->gameObject();
    EXPECT_NE(content->GetComponent<VerticalLayoutGroup>(), nullptr);
    EXPECT_EQ(content->childCount(), 12);
    // The rows overflow the viewport, so the list has something to scroll.
    Step();
    // Heights are compared only after a frame has run, because the layout group sizes the content
    // from its rows.
    EXPECT_GT(scroll->content->rect().height, scroll->viewport->rect().height);

    const Text* accent = Find("Canvas/InfoPanel/Accent")->GetComponent<Text>();
    ASSERT_NE(accent, nullptr);
    EXPECT_TRUE(accent->richText);
    // text() keeps the markup as written; the tags are not stripped from the stored string.
    EXPECT_NE(accent->text().find("<color=#ff8800>"), std::string::npos);

    const InputField* field = Find("Canvas/InfoPanel/NameField")->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->textComponent && field->placeholder);
}

TEST_F(ShowcaseScene, AClickOnEachButtonReachesOnlyItsListeners) {
    struct Case {
        const char* button;
        const char* other;
    };
    // Both directions are tried, so a click that always landed on the same button would fail one
    // of the rounds.
    for (const Case& c : {Case{"Canvas/InfoPanel/PlayButton", "Canvas/InfoPanel/ShopButton"},
                          Case{"Canvas/InfoPanel/ShopButton", "Canvas/InfoPanel/PlayButton"}}) {
        SCOPED_TRACE(c.button);
        Button* button = Find(c.button)->GetComponent<Button>();
        Button* other = Find(c.other)->GetComponent<Button>();
        ASSERT_TRUE(button && other);
        Text* title = Find("Canvas/TitleBar/Title")->GetComponent<Text>();
        ASSERT_NE(title, nullptr);
        int clicks = 0, otherClicks = 0;
        // The listeners capture this round's counters by reference, so they have to be removed
        // before the round ends. Left in place, they would write to dead variables on the next
        // click.
        const auto id = button->onClick.AddListener([&] {
            ++clicks;
            title->SetText("Clicked");
        });
        const auto otherId = other->onClick.AddListener([&] { ++otherClicks; });
        Step();

        // The cast relies on interface objects having a RectTransform as their transform. The
        // screen rectangle is in the same coordinates the injected pointer uses.
        const Rect r = static_cast<RectTransform&>(button->gameObject()->transform()).screenRect();
        // An empty rectangle would give a centre that hits nothing, so a layout failure shows up
        // here and not as a lost click.
        ASSERT_GT(r.width, 0.0f);
        Click(r.center());
        // Press and release together count as one click.
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(otherClicks, 0);
        // Shows that a listener may change another element's text while the click is being
        // delivered.
        EXPECT_EQ(title->text(), "Clicked");

        button->onClick.RemoveListener(id);
        other->onClick.RemoveListener(otherId);
        // Puts the title back, so that the next round's check cannot pass on the text this round
        // left behind.
        title->SetText("Engine Showcase");
    }
}

}  // namespace
}  // namespace engine::testing
