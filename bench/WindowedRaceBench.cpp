#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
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
#include "foundation/boot/MyGame.h"
#include "race/session/LocalDriver.h"
#include "tests/support/UniqueFolder.h"

namespace cargame {
namespace {

constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kFrames = 1200;  // 20 s of a race: countdown, start and the first half of the road
constexpr double kFrame = 1.0 / 60;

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

// A race of the shipped game in a 1136 x 640 window, the player's car on the autopilot, frame by frame as the
// game runs it: wall time per frame (glFinish included, so the GPU's share counts) and the CPU time of the
// simulation, the scripts and the drawing from the world's frame profile.
void BM_WindowedRace(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display");
        return;
    }
    engine::WindowOptions options;
    options.title = "cargame race bench";
    options.width = kWidth;
    options.height = kHeight;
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

    std::vector<double> frameMs, simulationMs, scriptsMs, drawingMs;
    {
        engine::World world;
        engine::AppOptions appOptions;
        appOptions.headless = false;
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
            for (auto _ : state) {
                if (!world.scenes().LoadScene("SCENE_1")) {
                    state.SkipWithError("the race scene did not load");
                    break;
                }
                bool driverGiven = false;
                double total = 0;
                for (int i = 0; i < kFrames; ++i) {
                    const auto start = std::chrono::steady_clock::now();
                    window->PumpEvents();
                    world.Frame(kFrame);
                    if (!driverGiven) driverGiven = GiveLocalCarDriver(AIType::Smart);
                    window->Present();
                    glFinish();
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    const engine::World::FrameProfile& p = world.lastFrameProfile();
                    frameMs.push_back(ms);
                    simulationMs.push_back(p.simulation);
                    scriptsMs.push_back(p.scripts);
                    drawingMs.push_back(p.drawing);
                    total += ms;
                }
                state.SetIterationTime(total / 1000.0);
            }
        }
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
}
BENCHMARK(BM_WindowedRace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace cargame
