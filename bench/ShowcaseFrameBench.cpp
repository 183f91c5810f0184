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
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60;

// Value at fraction `q` of the sorted samples, nearest rank.
double Percentile(std::vector<double> sorted, double q) {
    std::sort(sorted.begin(), sorted.end());
    const size_t rank = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

// The shipped showcase scene in a 1136 x 640 window, frame by frame as the game runs it. glFinish ends each
// measured frame so the GPU's share is counted, not just the time to queue commands.
void BM_ShowcaseFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("needs a display");
        return;
    }
    WindowOptions options;
    options.title = "cargame showcase bench";
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;  // vsync would measure the monitor, not the frame
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);  // outlives the world, as in the game
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }

    const std::filesystem::path savedRoot = Resources::Root();
    Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    std::vector<double> frameMs;
    std::vector<double> renderMs;  // the world's frame up to glFinish, without the present
    frameMs.reserve(kFrames);
    renderMs.reserve(kFrames);
    {
        World world;
        Input::SetScreenSize(window->width(), window->height());
        if (!LoadProjectSettings(world, &error)) {
            state.SkipWithError(("project settings: " + error).c_str());
        } else {
            InstallContentSceneSource(world);
            if (!world.scenes().LoadScene("EngineShowcase")) {
                state.SkipWithError("the EngineShowcase scene did not load");
            } else {
                world.GetSystem<RenderSystem>();
                for (auto _ : state) {
                    frameMs.clear();
                    renderMs.clear();
                    for (int i = 0; i < kFrames; ++i) {
                        const auto start = std::chrono::steady_clock::now();
                        window->PumpEvents();
                        world.Frame(kFrame);
                        glFinish();
                        const auto rendered = std::chrono::steady_clock::now();
                        window->Present();
                        glFinish();
                        const auto end = std::chrono::steady_clock::now();
                        renderMs.push_back(std::chrono::duration<double, std::milli>(rendered - start).count());
                        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                    }
                    double total = 0;
                    for (double ms : frameMs) total += ms;
                    state.SetIterationTime(total / 1000.0);
                }
            }
        }
        Resources::ClearCache();  // while the world and the GL context still exist, as the scene tests do
    }
    Resources::SetRoot(savedRoot);

    if (frameMs.empty()) return;
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["render_median_ms"] = Percentile(renderMs, 0.5);
}

BENCHMARK(BM_ShowcaseFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
