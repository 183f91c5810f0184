/*
 * Times whole races run one after another in a single World. The asset root and data directory are
 * set through static calls, so they are redirected before the World is built and changed back
 * after its block has ended. One start-up serves every iteration; each one reseeds the random
 * generator, runs a race and adds its wall and game time to totals that become counters at the
 * end.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "tests/support/UniqueFolder.h"
#include "foundation/boot/MyGame.h"
#include "frontend/game/RaceScreens.h"
#include "race/session/RaceSession.h"

namespace cargame {
namespace {

// A complete headless four-car race on the shipped content, every car driven by an AI driver: wall time of the
// race and the game seconds it simulates per wall second.
void BM_HeadlessRace(benchmark::State& state) {
    const std::filesystem::path savedRoot = engine::Resources::Root();
    engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    const std::filesystem::path data = cargame::testing::MakeUniqueFolder("cargame-race-bench-");
    engine::DataDir::SetOverride(data);

    double gameSeconds = 0;
    double wallSeconds = 0;
    // Goes up by one per race, so the ten iterations use seeds 1 to 10 on every run.
    std::uint64_t seed = 1;
    {
        engine::World world;
        std::string error;
        bool started = engine::LoadProjectSettings(world, &error);
        if (started) {
            engine::InstallContentSceneSource(world);
            started = world.scenes().LoadScene("Boot") && MyGame::data;
        }
        // A failed start skips the timed loop but still reaches the cleanup below, with
        // wallSeconds left at 0.
        if (!started) {
            state.SkipWithError(("cannot start the game: " + error).c_str());
        } else {
            world.Frame(RaceSession::kFrameTime);
            for (auto _ : state) {
                engine::Random::Global().Seed(seed++);
                RaceOptions options;
                options.autopilot = AIType::Smart;
                // Only the difference across the race is counted, which keeps the start-up frame's
                // game time out.
                const float before = engine::Time::time();
                const auto start = std::chrono::steady_clock::now();
                // Races nobody watches: the start-up's splash goes and no page replaces it.
                cargame::RaceScreens::TakeOver(false);
                const std::vector<RaceResult> results = RaceSession::Run(world, options, error);
                wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                gameSeconds += engine::Time::time() - before;
                if (results.empty()) {
                    state.SkipWithError(("race failed: " + error).c_str());
                    break;
                }
            }
        }
        engine::Resources::ClearCache();
    }
    // 600 game seconds in 3 wall seconds would give 200; the check avoids dividing by zero when no
    // race ran.
    if (wallSeconds > 0) state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_race"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    engine::DataDir::SetOverride({});
    std::filesystem::remove_all(data);
    engine::Resources::SetRoot(savedRoot);
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace cargame
