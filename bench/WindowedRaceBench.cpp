#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/os/DataDir.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScale.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "foundation/boot/MyGame.h"
#include "frontend/game/RaceScreens.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"
#include "tests/support/UniqueFolder.h"

namespace cargame {
namespace {

constexpr int kFrames = 1200;  // 20 s of a race: countdown, start and the first half of the road
constexpr int kShotFrame = 600;  // 10 s in: the cars side by side on the road, smoke and skid marks behind
constexpr double kFrame = 1.0 / 60;

// Nearest-rank percentile, sorted on a by-value copy so the caller's list keeps its order. Adding
// 0.5 before the cast rounds to the closest index: for 1200 values, q = 0.5 gives 599.5 + 0.5 =
// 600, and q = 0.99 gives 1187.51, so index 1187. The list must hold at least one value.
double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// A race of the shipped game in a window of the given size, as `cargame --race --autopilot` shows it (the race
// screens and the HUD over it), the player's car on the autopilot, frame by frame as the game runs it, and the CPU time of the simulation, the scripts and the drawing from the world's frame
// profile. Arguments: width, height, paced, render scale in percent (0: the game's own choice).
//  - not paced: fixed 1/60 s frames one after the other, each timed with glFinish (so the GPU's share counts);
//    the same seed draws the same frames, and with CARGAME_BENCH_SHOTS=DIR frame 600 is written to
//    DIR/windowed-race-WxH-S.png to compare the look of two builds;
//  - paced: the game's own loop (engine::Application, 60 frames per second, real frame times), and the time from
//    one presented frame to the next as the player sees it.
void BM_WindowedRace(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool paced = state.range(2) != 0;
    const int scalePercent = static_cast<int>(state.range(3));
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display");
        return;
    }
    engine::WindowOptions options;
    options.title = "cargame race bench";
    options.width = width;
    options.height = height;
    options.vsync = false;  // vsync would measure the monitor, not the frame
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(options, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    const std::filesystem::path savedRoot = engine::Resources::Root();
    engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    const std::filesystem::path data = cargame::testing::MakeUniqueFolder("cargame-windowed-race-bench-");
    engine::DataDir::SetOverride(data);

    const char* shots = std::getenv("CARGAME_BENCH_SHOTS");
    const std::filesystem::path shot =
        shots && *shots && !paced ? std::filesystem::path(shots) / ("windowed-race-" + std::to_string(width) + "x" +
                                                                    std::to_string(height) + "-" +
                                                                    std::to_string(scalePercent) + ".png")
                                  : std::filesystem::path();

    std::vector<double> frameMs, simulationMs, scriptsMs, drawingMs;
    float sceneScale = 1;  // where the render scale ended
    {
        engine::World world;
        engine::AppOptions appOptions;
        appOptions.headless = false;
        appOptions.frames = kFrames;
        engine::Application app(world, appOptions);
        engine::Input::SetScreenSize(window->width(), window->height());
        bool started = engine::LoadProjectSettings(world, &error);
        if (started) {
            engine::InstallContentSceneSource(world);
            world.GetSystem<engine::RenderSystem>();
            engine::Random::Global().Seed(3);
            started = world.scenes().LoadScene("Boot") && MyGame::data;
        }
        if (!started) {
            state.SkipWithError(("cannot start the game: " + error).c_str());
        } else {
            world.Frame(kFrame);
            // A session under a script, as the windowed tests run: the race does not pause when the virtual
            // display moves the focus away from the window.
            if (std::optional<engine::Script> hold =
                    engine::ParseScript("wait 3600\n", "bench", engine::ScriptCommands::Standard(), error))
                world.GetSystem<engine::ScriptRunner>().Start(std::move(*hold));
            const auto record = [&](double ms) {
                const engine::World::FrameProfile& p = world.lastFrameProfile();
                frameMs.push_back(ms);
                simulationMs.push_back(p.simulation);
                scriptsMs.push_back(p.scripts);
                drawingMs.push_back(p.drawing);
            };
            for (auto _ : state) {
                // After the start-up, which applies the player's setting (none: the game's choice).
                if (scalePercent > 0) engine::RenderScale::SetFixed(static_cast<float>(scalePercent) / 100.0f);
                cargame::RaceScreens::PresentNextRace();
                cargame::RaceOptions race;
                race.scene = "SCENE_1";
                race.autopilot = AIType::Smart;
                if (!cargame::RaceSession::Prepare(world, race, error)) {
                    state.SkipWithError(("the race did not start: " + error).c_str());
                    break;
                }
                cargame::RaceScreens::TakeOver(true);
                bool driverGiven = false;
                double total = 0;
                if (paced) {
                    std::optional<std::chrono::steady_clock::time_point> last;
                    app.pumpEvents = [&] {
                        if (!driverGiven) driverGiven = GiveLocalCarDriver(AIType::Smart);
                        return window->PumpEvents();
                    };
                    app.present = [&] {
                        window->Present();
                        const auto now = std::chrono::steady_clock::now();
                        if (last) {
                            const double ms = std::chrono::duration<double, std::milli>(now - *last).count();
                            record(ms);
                            total += ms;
                        }
                        last = now;
                    };
                    app.Run();
                    state.SetIterationTime(total / 1000.0);
                    continue;
                }
                auto& render = world.GetSystem<engine::RenderSystem>();
                for (int i = 0; i < kFrames; ++i) {
                    const auto start = std::chrono::steady_clock::now();
                    window->PumpEvents();
                    if (i == kShotFrame && !shot.empty()) render.RequestScreenshot(shot);
                    world.Frame(kFrame);
                    if (!driverGiven) driverGiven = GiveLocalCarDriver(AIType::Smart);
                    window->Present();
                    glFinish();
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    record(ms);
                    total += ms;
                }
                state.SetIterationTime(total / 1000.0);
            }
        }
        sceneScale = world.GetSystem<engine::RenderSystem>().sceneScale();
        engine::Resources::ClearCache();  // while the world and the GL context still exist
    }
    engine::DataDir::SetOverride({});
    std::filesystem::remove_all(data);
    engine::Resources::SetRoot(savedRoot);

    if (frameMs.empty()) return;
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["simulation_ms"] = Mean(simulationMs);
    state.counters["scripts_ms"] = Mean(scriptsMs);
    state.counters["drawing_ms"] = Mean(drawingMs);
    state.counters["scene_scale"] = sceneScale;
    engine::RenderScale::SetFixed(std::nullopt);
}
BENCHMARK(BM_WindowedRace)
    ->ArgNames({"w", "h", "paced", "scale"})
    ->Args({1136, 640, 0, 100})
    ->Args({1136, 640, 0, 0})
    ->Args({1920, 1080, 0, 100})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 0, 50})
    ->Args({1136, 640, 1, 0})
    ->Args({1920, 1080, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace cargame
