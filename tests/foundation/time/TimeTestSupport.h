/*
 * Gives time tests a private data folder, a clock they control and a world with a running
 * TimerManager. A derived fixture calls SetUp here before using the timer, and releases whatever
 * still refers to the timer before calling TearDown. RunFrames then moves the wall clock and the
 * world forward together.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "foundation/state/GameData.h"
#include "foundation/time/TimerManager.h"

namespace cargame::testing {

constexpr double kFrame = 1.0 / 60.0;

// A Friday morning.
inline engine::DateTime TimeTestStart() {
    return engine::DateTime::FromCivil(2024, 3, 15, 10, 30, 0);
}

// Each test gets its own empty data folder, a frozen clock and a world holding the one-second clock.
class TimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // The process id separates test programs running at once, and the counter separates tests
        // within one process.
        folder = std::filesystem::temp_directory_path() / ("cargame-time-test-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        engine::DataDir::SetOverride(folder);
        engine::Clock::Set(TimeTestStart());
        world = std::make_unique<engine::World>();
        // Create is given no world, so the world is made just before it.
        timer = engine::GameObject::Create("Timer")->AddComponent<TimerManager>();
    }

    void TearDown() override {
        // The world goes first, while the frozen clock and test folder are still in place; timer
        // must not be used after this.
        world.reset();
        engine::Clock::UseSystem();
        engine::DataDir::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Frames of 1/60 s; the wall clock moves with them, as it does in a running game.
    void RunFrames(int count) {
        const engine::DateTime from = engine::Clock::Now();
        for (int i = 0; i < count; ++i) {
            // Counted from the start time rather than added up, so rounding does not build up:
            // frame 60 lands one second on.
            engine::Clock::Set(from.AddSeconds((i + 1) * kFrame));
            world->Frame(kFrame);
        }
    }

    static GameDataSettings DataSettings(int initialPower = 60) {
        GameDataSettings settings;
        DBGameConst consts;
        consts.INITIAL_COIN = 1000;
        consts.INITIAL_GEM = 30;
        consts.INITIAL_POWER = initialPower;
        consts.POWER_MAX = 60;
        consts.WORLD_CUP_COUNT = 3;
        settings.consts = consts;
        return settings;
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::World> world;
    // Not owned here.
    TimerManager* timer = nullptr;
};

}  // namespace cargame::testing
