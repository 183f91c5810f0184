/*
 * Draws a small offscreen frame and reads single pixels back to check where a camera's picture
 * lands among the interface canvases. SetUp builds the scene, a test may then change stage_, Draw
 * renders one frame into pixels_ and PixelIs looks there, so Draw has to run before a pixel check
 * and again after a change to the scene. Log, Screen and the renderers are reached through
 * process-wide calls, so TearDown resets them for the tests that follow.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "e2e/OffscreenGL.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Renderer3D.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kSize = 200;
constexpr int kStageLayer = 20;
// The colours differ by a full channel from one another, so one pixel tells which layer won. Blue
// is expected nowhere: it would show through if the menu were missing.
const Color kSky{0, 0, 1, 1};
const Color kMenu{1, 0, 0, 1};
const Color kStage{0, 1, 0, 1};
const Color kOnTop{1, 1, 1, 1};

// A frame drawn by the render system as the game draws it: a world camera, a menu canvas (order 10) over the
// whole screen, a stage camera that only sees its own layer, and a canvas of order 11 with a small square.
class CameraOverInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
        gl_ = std::make_unique<OffscreenGL>();
        std::string error;
        ASSERT_TRUE(gl_->Open("CameraOverInterfaceTest", kSize, kSize, true, error)) << error;
        // Errors are gathered here and judged in TearDown, so one logged in the middle of a frame
        // still fails the test.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
        });
        RenderSettings::Reset();
        world_ = std::make_unique<World>();
        Input::SetScreenSize(kSize, kSize);
        Screen::SetSize(kSize, kSize);

        Camera* sky = GameObject::Create("Main Camera")->AddComponent<Camera>();
        sky->gameObject()->SetTag(Camera::kMainCameraTag);
        sky->clearFlags = CameraClearFlags::SolidColor;
        sky->backgroundColor = kSky;

        GameObject* stageEye = GameObject::Create("Stage Camera");
        stageEye->transform().SetPosition({0, -2000, -5});
        stage_ = stageEye->AddComponent<Camera>();
        // Clearing depth alone keeps the colours already drawn, which is why the menu can stay
        // visible around the box.
        stage_->clearFlags = CameraClearFlags::Depth;
        stage_->depth = 5;
        stage_->cullingMask = LayerMask(1u << kStageLayer);
        GameObject* box = GameObject::Create("Chest");
        box->SetLayer(kStageLayer);
        box->transform().SetPosition({0, -2000, 0});
        // Unlit gives the plain material colour, so the comparison with kStage depends on no
        // light.
        box->AddComponent<MeshFilter>()->mesh = Mesh::Box({2, 2, 0.5f});
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Shader::Unlit, kStage));

        Canvas(10, {0, 0, kSize, kSize}, kMenu);
        Canvas(11, {90, 90, 20, 20}, kOnTop);
        world_->GetSystem<RenderSystem>();
    }

    void TearDown() override {
        // The world goes while the GL context still exists; left to the destructor, gl_ would go
        // first, being declared later.
        world_.reset();
        RenderSettings::Reset();
        Screen::SetSize(1136, 640);
        Log::SetSink(nullptr);
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        // TearDown also runs after a skipped or failed SetUp, when gl_ may be null or not open.
        if (gl_ && gl_->open()) {
            Renderer3D::Get().ResetContext();
            UIRenderer::Get().ReleaseGpuResources();
        }
        gl_.reset();
    }

    // A root canvas of this order with one image over `screen` (pixels from the lower left).
    void Canvas(int order, Rect screen, const Color& color) {
        GameObject* root = GameObject::CreateUI("Canvas" + std::to_string(order));
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->sortingOrder = order;
        // Equal to the screen size, so one canvas unit is one pixel: {90, 90, 20, 20} covers
        // pixels 90 to 109 both ways.
        canvas->referenceResolution = {kSize, kSize};
        canvas->ApplyScreenSize(kSize, kSize);
        GameObject* go = GameObject::CreateUI("Image", root);
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({screen.x, screen.y});
        rt.SetSizeDelta(screen.size());
        go->AddComponent<Image>()->color = color;
    }

    void Draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffer());
        world_->Frame(1.0 / 60);
        glFinish();
        pixels_.assign(kSize * kSize * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Rows start at the bottom, as glReadPixels delivers them: (70, 100) begins at byte (100 * 200
    // + 70) * 4 = 80280. Alpha is not compared.
    bool PixelIs(int x, int y, const Color& c) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
        const auto near = [](uint8_t v, float f) { return std::abs(v / 255.0f - f) < 3.0f / 255; };
        return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
    }

    std::unique_ptr<World> world_;
    Camera* stage_ = nullptr;
    std::vector<std::string> errors_;

private:
    std::unique_ptr<OffscreenGL> gl_;
    std::vector<uint8_t> pixels_;
};

TEST_F(CameraOverInterfaceTest, ByDefaultTheInterfaceCoversEveryCamera) {
    Draw();
    EXPECT_TRUE(PixelIs(5, 5, kMenu));
    EXPECT_TRUE(PixelIs(70, 100, kMenu)) << "the stage is under the menu";
    EXPECT_TRUE(PixelIs(100, 100, kOnTop));
}

TEST_F(CameraOverInterfaceTest, ACameraDrawsOverTheCanvasesBelowItsOrderAndUnderTheOthers) {
    // The limit is exclusive: order 10 is below 11 and goes under the stage, order 11 is not.
    stage_->drawAfterCanvasesBelow = 11;
    Draw();
    EXPECT_TRUE(PixelIs(5, 5, kMenu)) << "the menu is still drawn around the stage";
    EXPECT_TRUE(PixelIs(70, 100, kStage)) << "the stage is over the menu";
    EXPECT_TRUE(PixelIs(100, 100, kOnTop)) << "the canvas of order 11 stays on top";

    stage_->drawAfterCanvasesBelow = 12;
    Draw();
    EXPECT_TRUE(PixelIs(100, 100, kStage)) << "both canvases are below order 12";
}

}  // namespace
}  // namespace engine
