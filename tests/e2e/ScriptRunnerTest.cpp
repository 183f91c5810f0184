/*
 * Runs game scripts end to end, once inside the test process and otherwise through RunGame. The
 * first test steps a world and a real window itself, so it can count the button's callbacks and
 * compare the screenshot with the live layout. The others write a script into a scratch folder,
 * pass its name with --script, and judge the run by its exit status, its output and the files it
 * leaves behind.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <stb_image.h>

namespace cargame::testing {
namespace {

using engine::GameObject;
using engine::ScriptRunner;

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a game started next reads the whole text.
    std::ofstream(file) << text;
}

// Width and height of a PNG, or {0, 0} when it cannot be read.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // stbi_info reads only the header: no pixels are decoded and nothing has to be freed.
    if (!stbi_info(file.string().c_str(), &w, &h, &channels)) return {0, 0};
    return {w, h};
}

// True when DISPLAY is set; the tests that open a window skip themselves when it is false.
bool NeedsDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

// A script playing in a real window: the click goes through the window's frame like a mouse click, and the
// screenshot is the frame the window showed.
TEST(ScriptRunnerTest, AScriptClicksAndTakesScreenshotsInARealWindow) {
    if (!NeedsDisplay()) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    engine::WindowOptions options;
    options.width = 640;
    options.height = 400;
    options.vsync = false;
    std::string error;
    std::unique_ptr<engine::Window> window;
    // Reopening the X connection right after the previous test closed it now and then finds no display.
    for (int attempt = 0; attempt < 5 && !window; ++attempt) {
        // The first attempt is immediate and the other four wait 100 ms each, so a missing display
        // costs about 400 ms before the assertion reports the last error.
        if (attempt > 0) SDL_Delay(100);
        window = engine::Window::Create(options, error);
    }
    ASSERT_NE(window, nullptr) << error;
    const auto dir = ScratchDir("script-window");
    {
        // The inner block destroys the world and its systems while the window declared outside it
        // still exists.
        engine::World world;
        world.GetSystem<engine::RenderSystem>();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* play = GameObject::CreateUI("Play", canvas);
        play->AddComponent<engine::Image>()->color = engine::Color(0.9f, 0.1f, 0.1f, 1);
        auto& rect = static_cast<engine::RectTransform&>(play->transform());
        rect.SetSizeDelta({200, 120});
        int clicks = 0;
        // The listener recolours the button as well as counting, so the screenshot can prove that
        // the click had run before the picture was taken.
        play->AddComponent<engine::Button>()->onClick.AddListener([&] {
            ++clicks;
            play->GetComponent<engine::Image>()->color = engine::Color(0.1f, 0.9f, 0.1f, 1);
        });

        const auto shot = dir / "after-click.png";
        auto script = engine::ParseScript(
            "frames 2\nexpect-visible Canvas/Play\nclick Canvas/Play\nframes 2\n"
            "screenshot " +
                shot.string() + "\n",
            "window.txt", engine::ScriptCommands::Standard(), error);
        ASSERT_TRUE(script) << error;
        ScriptRunner& runner = world.GetSystem<ScriptRunner>();
        runner.Start(std::move(*script));
        // The cap of 120 frames turns a script that never ends into a failed state check instead
        // of a hang.
        for (int frame = 0; frame < 120 && runner.running(); ++frame) {
            window->PumpEvents();
            world.Frame(1.0 / 60);
            window->Present();
        }
        EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
        EXPECT_EQ(clicks, 1);
        // Compared with the window's own size rather than the 640 x 400 asked for, in case it
        // opened at another size.
        ASSERT_EQ(PngSize(shot), std::make_pair(window->width(), window->height()));
        // The picture shows the button in the colour the click gave it (screen y counts up, PNG rows down).
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
        ASSERT_NE(pixels, nullptr);
        const engine::Vector2 middle = rect.screenRect().center();
        // In a picture of 400 rows, a y of 200 is row 400 - 1 - 200 = 199.
        const size_t row = static_cast<size_t>(h - 1 - static_cast<int>(middle.y));
        const stbi_uc* centre = pixels + (row * static_cast<size_t>(w) + static_cast<size_t>(middle.x)) * 3;
        // The click's colour is about (26, 230, 26) in bytes and the earlier one (230, 26, 26), so
        // both limits fail on a picture taken too early.
        EXPECT_GT(centre[1], 200) << "green after the click";
        EXPECT_LT(centre[0], 60);
        stbi_image_free(pixels);
    }
    // After a failure the folder stays, so that the screenshot can be looked at.
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

TEST(ScriptRunnerTest, AFailingStepOfTheGameNamesItsLineAndEndsTheGameWithStatusFour) {
    if (!NeedsDisplay()) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("script-fails");
    Write(dir / "steps.txt",
          "frames 3\nscreenshot shots/start.png   # relative to the folder the game runs in\n"
          "expect-visible NoSuchObject\nquit 0\n");
    const GameRun run = RunGame(dir, {"--script", "steps.txt", "--size", "320x200", "--data-dir", "data"});
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find("script steps.txt:3: expect-visible NoSuchObject: missing"), std::string::npos)
        << run.output;
    // The screenshot comes before the failing step, so it must exist, in a subfolder the test did
    // not make.
    EXPECT_EQ(PngSize(dir / "shots" / "start.png"), std::make_pair(320, 200));
    std::filesystem::remove_all(dir);
}

TEST(ScriptRunnerTest, AMistakeInTheScriptStopsTheGameBeforeItStarts) {
    const auto dir = ScratchDir("script-mistake");
    Write(dir / "steps.txt", "# fine so far\nframes 3\njump Canvas/Btn_Play\n");
    const GameRun run = RunGame(dir, {"--script", "steps.txt", "--data-dir", "data"});
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find("script steps.txt:3: unknown command 'jump'"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "cargame.log")) << "the game should not have started";

    // A script that cannot be read ends with the same status, but its message has no line number.
    const GameRun missing = RunGame(dir, {"--script", "none.txt", "--data-dir", "data"});
    EXPECT_EQ(missing.status, 4);
    EXPECT_NE(missing.output.find("script none.txt: cannot be read"), std::string::npos) << missing.output;
    std::filesystem::remove_all(dir);
}

// --race with --script plays the race in the normal frame loop; --autopilot drives the local car there too.
TEST(ScriptRunnerTest, AScriptedRaceWithTheAutopilotFlagReachesTheFinish) {
    const auto dir = ScratchDir("script-race");
    // The script picks 5 as its own status, which tells a run that got through to the last line
    // from a failed step, which ends with 4.
    Write(dir / "finish.txt",
          "wait-until-visible Race/Player_0/Car 5\nscreenshot none.png\n"
          "wait-until-finished 120\nquit 5\n");
    const GameRun run = RunGame(
        dir, {"--headless", "--race", "--seed", "3", "--autopilot", "--script", "finish.txt", "--data-dir", "data"});
    EXPECT_EQ(run.status, 5) << run.output;
    // A headless run has no picture to save; the step is reported as skipped and the script goes
    // on.
    EXPECT_NE(run.output.find("script finish.txt:2: screenshot none.png skipped"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
