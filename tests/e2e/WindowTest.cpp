/*
 * Opens a real window, feeds it made-up SDL events and checks what arrives in Input, in the screen
 * size and in the rendered frame. A pushed event waits in SDL's queue until Step pumps it and then
 * steps the world, so the checks on Input come after a Step. Tests that look at pixels first ask
 * the world for a RenderSystem, which makes each step draw. The window system changes sizes in its
 * own time, so the resizing tests poll for the result with a limit.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 320;
        options.height = 200;
        // With vsync on, each Present could wait for the display.
        options.vsync = false;
        std::string error;
        window_ = Window::Create(options, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window_
        // without checking it.
        ASSERT_NE(window_, nullptr) << error << " (these tests need a display, e.g. Xvfb)";
    }

    // One frame as the game runs it: events, then the world (which renders when a RenderSystem exists).
    void Step() {
        window_->PumpEvents();
        world_.Frame(kFrame);
    }

    Camera* AddCamera(Color background) {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(Camera::kMainCameraTag);
        Camera* camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    // RGBA of a pixel counted from the top-left corner, read from the frame just rendered.
    static std::array<int, 4> PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
        // The coordinates are not checked. In a frame 320 wide, (319, 199) is pixel 63999 and
        // starts at byte 255996, the last four of the buffer.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    // SDL copies the event into its queue, so callers may change theirs and push it again. It
    // returns 1 when the event was queued and 0 when a filter dropped it, which fails here too.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    std::unique_ptr<Window> window_;  // declared first so the GL context outlives the world, as in the game
    World world_;
};

TEST_F(WindowTest, TheMainCameraBackgroundFillsTheFrame) {
    struct Case {
        Color background;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, {255, 0, 0, 255}},
        {{0, 1, 0, 1}, {0, 255, 0, 255}},
        {{0, 0, 1, 1}, {0, 0, 255, 255}},
    };
    Camera* camera = AddCamera(cases[0].background);
    // The result is not used; the call is there to have the system in the world before the first
    // step.
    world_.GetSystem<RenderSystem>();
    for (const Case& c : cases) {
        camera->backgroundColor = c.background;
        for (int frame = 0; frame < 3; ++frame) {
            // Presenting comes before the next step rather than after each one, so the last frame
            // is still in the back buffer when it is read. After a swap that buffer's contents are
            // undefined.
            if (frame > 0) window_->Present();
            Step();
        }
        const std::vector<uint8_t> pixels = RenderSystem::ReadPixels(window_->width(), window_->height());
        // PixelAt indexes without a check, so the size has to be right before it is called.
        ASSERT_EQ(pixels.size(), size_t{320} * 200 * 4);
        EXPECT_EQ(PixelAt(pixels, 320, 160, 100), c.expected);
        EXPECT_EQ(PixelAt(pixels, 320, 0, 0), c.expected);
        EXPECT_EQ(PixelAt(pixels, 320, 319, 199), c.expected);
    }
}

TEST_F(WindowTest, ResizingFollowsIntoInputScreenAndViewport) {
    // No step has run yet: creating the window is enough for Input to know its size.
    EXPECT_EQ(Input::screenWidth(), 320);
    EXPECT_EQ(Input::screenHeight(), 200);
    AddCamera({1, 0, 0, 1});
    world_.GetSystem<RenderSystem>();

    window_->RequestSize(400, 300);
    // The window system answers asynchronously; give it a generous second. Presenting lets the driver see the
    // new size of the drawable, as it does in the game.
    for (int i = 0; i < 100 && Input::screenWidth() != 400; ++i) {
        Step();
        window_->Present();
        SDL_Delay(10);
    }
    EXPECT_EQ(Input::screenWidth(), 400);
    EXPECT_EQ(Input::screenHeight(), 300);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);

    // The loop ends with a Present, so a new frame has to be drawn at the new size before reading.
    Step();
    const std::vector<uint8_t> pixels = RenderSystem::ReadPixels(400, 300);
    const std::array<int, 4> red{255, 0, 0, 255};
    EXPECT_EQ(PixelAt(pixels, 400, 200, 150), red);
    // The top right corner lies outside the old 320 x 200 area at the bottom left, so it is red
    // only if the viewport grew. The pixel checked before it lies inside the old area.
    EXPECT_EQ(PixelAt(pixels, 400, 399, 0), red) << "the viewport did not grow with the window";
}

TEST_F(WindowTest, KeyEventsReachInput) {
    struct Case {
        SDL_Scancode scancode;
        KeyCode key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, KeyCode::Space},   {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},           {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_1, KeyCode::Alpha1},      {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        // Only the scancode is filled in and the key symbol stays zero, so the mapping must go by
        // the physical key.
        event.key.keysym.scancode = c.scancode;
        Push(event);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetScancodeName(c.scancode);

        // The release is checked in a step of its own and leaves the key up before the next case.
        event.type = SDL_KEYUP;
        Push(event);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetScancodeName(c.scancode);
        EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(WindowTest, HeldKeyRepeatsAreNotNewPresses) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_W;
    Push(event);
    Step();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::W));
    // SDL marks the events of a held key this way. The key must still read as held but not as
    // newly pressed.
    event.key.repeat = 1;
    Push(event);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(WindowTest, ControllerButtonsReadAsKeys) {
    const std::pair<SDL_GameControllerButton, KeyCode> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::GamepadA},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::GamepadStart},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::GamepadRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::DPadLeft},
    };
    // The buttons are not released, which does not matter here as each case uses a different one.
    for (const auto& [button, key] : cases) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = static_cast<Uint8>(button);
        Push(event);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(key)) << SDL_GameControllerGetStringForButton(button);
    }
}

TEST_F(WindowTest, MouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    // The display's real pointer would move finger 0 wherever it happens to be.
    struct IgnoreRealMotion {
        IgnoreRealMotion() { SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE); }
        // The event state belongs to SDL as a whole, so it is restored in a destructor, which also
        // runs when an assertion leaves the test early.
        ~IgnoreRealMotion() { SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE); }
    } ignoreRealMotion;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    Push(down);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // SDL counts y from the top and Input from the bottom: 200 - 20 = 180.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 180));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 30;
    up.button.y = 199;
    Push(up);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Motion events are ignored here, so the new position must come from the button event itself;
    // y is 200 - 199 = 1.
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 1));
}

TEST_F(WindowTest, TouchesGetTheirOwnFingers) {
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 9001;
    touch.tfinger.x = 0.25f;
    touch.tfinger.y = 0.25f;
    Push(touch);
    touch.tfinger.fingerId = 42;
    touch.tfinger.x = 0.75f;
    Push(touch);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 0 is the mouse's, so a touch must get another number, and two touches must not share
    // one.
    EXPECT_NE(Input::GetTouch(0).fingerId, 0);
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    // SDL gives touches as fractions of the window from the top left: 0.25 * 320 = 80 and (1 -
    // 0.25) * 200 = 150.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(80, 150));
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(240, 150));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowTest, TypedTextReachesInput) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte less than the buffer is copied, so the text stays
    // terminated. The last two bytes are one UTF-8 character, which must arrive whole.
    std::strncpy(text.text.text, "h\xc3\xa9", sizeof(text.text.text) - 1);
    Push(text);
    Step();
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9");
}

TEST_F(WindowTest, ClosingTheWindowStopsTheLoop) {
    // This call also empties the queue of the window's opening events, so the false below comes
    // from the quit event.
    EXPECT_TRUE(window_->PumpEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window_->PumpEvents());
}

// A window with a minimum opens at least that big and keeps it when asked for less, side by side.
TEST(WindowMinimumTest, TheWindowNeverGetsSmallerThanItsMinimum) {
    WindowOptions options;
    options.width = 320;
    options.height = 200;
    options.minWidth = 800;
    options.minHeight = 500;
    options.vsync = false;
    std::string error;
    const std::unique_ptr<Window> window = Window::Create(options, error);
    ASSERT_NE(window, nullptr) << error << " (these tests need a display, e.g. Xvfb)";
    // The minimum already applies on creation: 320 x 200 was asked for.
    EXPECT_EQ(window->width(), 800);
    EXPECT_EQ(window->height(), 500);

    struct Case {
        int requestWidth, requestHeight;
        int width, height;
    };
    // Width and height are held to their minimums separately: 1000 x 400 keeps its width and only
    // the height is raised, to 500.
    const Case cases[] = {{400, 300, 800, 500}, {1000, 400, 1000, 500}, {640, 900, 800, 900}, {1136, 640, 1136, 640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.requestWidth << "x" << c.requestHeight);
        window->RequestSize(c.requestWidth, c.requestHeight);
        // The window system answers asynchronously, as in the resize test above.
        for (int i = 0; i < 100 && (window->width() != c.width || window->height() != c.height); ++i) {
            window->PumpEvents();
            window->Present();
            SDL_Delay(10);
        }
        EXPECT_EQ(window->width(), c.width);
        EXPECT_EQ(window->height(), c.height);
    }
}

}  // namespace
}  // namespace engine
