/*
 * Loads the EngineShowcase scene into a real window and checks what reaches the screen, by reading
 * frames back and by following a click. For each test the fixture points Resources at the source
 * assets, opens the window, builds the world, loads settings and scene, and lets ten frames pass.
 * The tests take points from live objects, through the camera or from interface rectangles, and
 * compare the pixels there with the colours the components hold. Capture has to run before pixels
 * are read, because At looks at the picture it stored.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;
// At this window size the interface has scale 1; the resize test works out its expected scale from
// these two numbers.
constexpr int kWidth = 1136;
constexpr int kHeight = 640;

using Pixel = std::array<int, 3>;

// The shipped showcase scene in a real window, drawn by the software rasteriser and read back.
class ShowcaseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
        // Saved after the display check, so a skipped test leaves savedRoot_ empty and TearDown
        // does not touch the root.
        savedRoot_ = Resources::Root();
        Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        // Reopening the X connection right after the previous test closed it now and then finds no display.
        for (int attempt = 0; attempt < 5 && !window_; ++attempt) {
            // Only repeated attempts wait, 100 ms each.
            if (attempt > 0) SDL_Delay(100);
            window_ = Window::Create(options, error);
        }
        ASSERT_NE(window_, nullptr) << error;
        world_ = std::make_unique<World>();
        ASSERT_TRUE(LoadProjectSettings(*world_, &error)) << error;
        InstallContentSceneSource(*world_);
        ASSERT_TRUE(world_->scenes().LoadScene("EngineShowcase"));
        world_->GetSystem<RenderSystem>();
        // Layout and drawing settle here, before a test reads rectangles or pixels.
        Step(10);
    }

    void TearDown() override {
        // The world goes first, so that its objects are gone before the cached assets are dropped.
        // The window stays until the fixture itself is destroyed.
        world_.reset();
        Resources::ClearCache();
        if (!savedRoot_.empty()) Resources::SetRoot(savedRoot_);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Events are pumped before the frame, so a resize that has arrived is seen by the
            // frame that follows.
            window_->PumpEvents();
            world_->Frame(kFrame);
            window_->Present();
        }
    }

    // Renders one more frame and keeps its pixels; Present swaps buffers, so read before presenting.
    void Capture() {
        window_->PumpEvents();
        world_->Frame(kFrame);
        // Read after the events are pumped, since a resize may have changed the size since the
        // last capture.
        width_ = window_->width();
        height_ = window_->height();
        pixels_ = RenderSystem::ReadPixels(width_, height_);
        window_->Present();
        // Four bytes a pixel is the stride At relies on. A fatal failure here leaves this function
        // only, not the test that called it.
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    }

    // A pixel at a screen point given bottom-up, as the UI and cameras count; the read-back rows run top-down.
    Pixel At(Vector2 screen) const {
        // The clamps send a point on or past the border to the nearest edge pixel: with 640 rows,
        // y 0 is row 639, and y 640 gives -1, which becomes row 0. Capture must have run, because
        // with a zero size the upper bound would be below the lower one.
        const int x = std::clamp(static_cast<int>(screen.x), 0, width_ - 1);
        const int y = std::clamp(height_ - 1 - static_cast<int>(screen.y), 0, height_ - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    static int Distance(const Pixel& a, const Pixel& b) {
        // The largest difference in one channel, not a sum: (200, 40, 40) and (190, 70, 40) are 30
        // apart. A threshold is therefore a limit on each channel.
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    }

    static Pixel Bytes(const Color& c) {
        // Rounded rather than cut off, so 0.5 becomes 128 and not 127.
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }

    static int Brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }

    GameObject* Find(const std::string& path) {
        GameObject* go = GameObject::FindInScenes(path);
        // A missing object is recorded as a failure and returned as null; the test itself goes on.
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    Rect ScreenRect(const std::string& path) {
        GameObject* go = Find(path);
        if (!go) return {};
        return static_cast<RectTransform&>(go->transform()).screenRect();
    }

    Vector2 Project(const Camera& camera, const Vector3& world) const {
        const Vector3 p = camera.WorldToScreenPoint(world);
        // A point behind the camera can still project to believable screen coordinates, so its
        // depth is checked as well.
        EXPECT_GT(p.z, 0.0f) << "behind the camera";
        return {p.x, p.y};
    }

    // Pixels inside the rectangle whose colour is far from the given one.
    int CountDiffering(const Rect& r, const Pixel& colour, int threshold) const {
        int count = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                // Both ranges leave out their upper edge, and each whole-numbered point stands for
                // one pixel.
                if (Distance(At({static_cast<float>(x), static_cast<float>(y)}), colour) > threshold) ++count;
            }
        }
        return count;
    }

    std::filesystem::path savedRoot_;
    std::unique_ptr<Window> window_;  // declared before the world so the GL context outlives it
    std::unique_ptr<World> world_;
    // RGBA bytes, top row first, as the last Capture left them; Step does not refresh them.
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

TEST_F(ShowcaseWindowTest, TheSkyIsTheCameraBackground) {
    GameObject* cameraObject = Find("Main Camera");
    ASSERT_TRUE(cameraObject);
    const Camera* camera = cameraObject->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    Capture();
    // Above the horizon and clear of the title bar and the panels: the left margin, and under the title bar.
    for (const Vector2 point : {Vector2{6, kHeight - 40.0f}, Vector2{kWidth / 2.0f, kHeight - 110.0f}}) {
        const Pixel sky = At(point);
        EXPECT_LE(Distance(sky, Bytes(camera->backgroundColor)), 2)
            << point.x << "," << point.y << ": " << sky[0] << "," << sky[1] << "," << sky[2];
    }
}

TEST_F(ShowcaseWindowTest, TheSunLightsTheCarsFlankMoreThanItsTail) {
    GameObject* car = Find("Car");
    const Camera* camera = Find("Main Camera")->GetComponent<Camera>();
    ASSERT_TRUE(car && camera);
    Capture();
    const Transform& t = car->transform();
    // The red body spans local y 0.3..0.9 and z -2..2; the sun comes from the car's right and from behind the camera.
    const Pixel centre = At(Project(*camera, t.TransformPoint({0, 0.6f, 0})));
    // The first point lies out on the right-hand side and the second on the rear face at z -2, so
    // the two pixels show faces turned differently towards the sun.
    const Pixel flank = At(Project(*camera, t.TransformPoint({0.9f, 0.55f, 0.3f})));
    const Pixel tail = At(Project(*camera, t.TransformPoint({-0.3f, 0.5f, -2.0f})));
    const Pixel sky = Bytes(camera->backgroundColor);
    for (const Pixel& p : {flank, tail}) {
        EXPECT_GT(Distance(p, sky), 40) << "the car was not drawn there";
        // Red is compared with green and not with a fixed value, so that the shaded tail passes as
        // well as the lit flank.
        EXPECT_GT(p[0], p[1] + 20) << "not the red body: " << p[0] << "," << p[1] << "," << p[2];
    }
    EXPECT_GT(Distance(centre, sky), 40) << "the car was not drawn at its centre";
    // The margin applies to the sum of three channels, so 30 is about ten levels in each.
    EXPECT_GT(Brightness(flank), Brightness(tail) + 30)
        << "flank " << flank[0] << "," << flank[1] << "," << flank[2] << " tail " << tail[0] << "," << tail[1]
        << "," << tail[2];
}

TEST_F(ShowcaseWindowTest, TheTitleIsDrawnOnItsBar) {
    Capture();
    const Rect title = ScreenRect("Canvas/TitleBar/Title");
    ASSERT_GT(title.width, 100.0f);
    const Image* bar = Find("Canvas/TitleBar")->GetComponent<Image>();
    ASSERT_NE(bar, nullptr);
    // Sampled from the picture 6 pixels inside the title's left edge. It is first tied to the
    // bar's own colour and then serves as the background against which glyph pixels are counted.
    const Pixel barColour = At({title.xMin() + 6, title.center().y});
    EXPECT_LE(Distance(barColour, Bytes(bar->color)), 40);
    const int textPixels = CountDiffering(title, barColour, 100);
    EXPECT_GT(textPixels, 300) << "no glyphs in the title bar";
    // Glyphs cover less than half of their rectangle; more differing pixels would mean that the
    // sample was not the background.
    EXPECT_LT(textPixels, static_cast<int>(title.width * title.height) / 2) << "the bar itself is missing";
}

TEST_F(ShowcaseWindowTest, ThePanelShowsItsImageColour) {
    Capture();
    const Rect panel = ScreenRect("Canvas/InfoPanel");
    ASSERT_GT(panel.width, 100.0f);
    const Image* image = Find("Canvas/InfoPanel")->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    // Left margin beside the coin icon: inside the panel, away from every label.
    const Pixel p = At({panel.xMin() + 12, panel.yMax() - 196});
    EXPECT_LE(Distance(p, Bytes(image->color)), 24) << p[0] << "," << p[1] << "," << p[2];
}

TEST_F(ShowcaseWindowTest, AClickOnPlayReachesItsListener) {
    Button* play = Find("Canvas/InfoPanel/PlayButton")->GetComponent<Button>();
    ASSERT_NE(play, nullptr);
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    const Rect r = ScreenRect("Canvas/InfoPanel/PlayButton");
    ASSERT_GT(r.width, 0.0f);
    // Press and release each get a frame of their own, so the count can be checked between them.
    Input::InjectPointerDown(0, r.center());
    Step();
    EXPECT_EQ(clicks, 0) << "a button fires on release";
    Input::InjectPointerUp(0, r.center());
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShowcaseWindowTest, ResizingRescalesTheInterface) {
    const Rect before = ScreenRect("Canvas/TitleBar/Title");
    ASSERT_GT(before.width, 0.0f);
    EXPECT_NEAR(before.center().x, kWidth / 2.0f, 1.0f);

    window_->RequestSize(800, 600);
    // The new size arrives through window events some frames later, so the loop polls, for at most
    // 100 frames with a 10 ms pause after each.
    for (int i = 0; i < 100 && Input::screenWidth() != 800; ++i) {
        Step();
        SDL_Delay(10);
    }
    ASSERT_EQ(Input::screenWidth(), 800);
    ASSERT_EQ(Input::screenHeight(), 600);
    Step(3);
    Capture();

    const Rect after = ScreenRect("Canvas/TitleBar/Title");
    // Half width, half height matching: the scale is the geometric mean of the two ratios.
    const float scale = std::sqrt((800.0f / kWidth) * (600.0f / kHeight));
    EXPECT_NEAR(after.width, before.width * scale, 2.0f);
    EXPECT_NEAR(after.height, before.height * scale, 2.0f);
    EXPECT_NEAR(after.center().x, 400.0f, 1.0f);
    // The title's top edge lies 14 units below the top of the screen, here 14 * 0.8125 = 11.4
    // pixels, which puts it near y 588.6.
    EXPECT_NEAR(after.yMax(), 600.0f - 14.0f * scale, 2.0f);
    EXPECT_GT(CountDiffering(after, At({after.xMin() + 6, after.center().y}), 100), 200)
        << "the title was not redrawn at its new place";
}

}  // namespace
}  // namespace engine
