#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/os/DataDir.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "progression/chests/ChestData.h"
#include "progression/missions/MissionData.h"
#include "tests/foundation/db/RealGameData.h"

namespace cargame::testing {

// The shipped database, read once per test program (the services copy what they need and leave it unchanged).
inline std::shared_ptr<const GameDB> RealDB() {
    static const std::shared_ptr<const GameDB> db = LoadRealGameDB();
    return db;
}

// The day most progression tests start on: a Monday morning.
inline engine::DateTime FirstDay() {
    return engine::DateTime::FromCivil(2024, 4, 1, 9, 0, 0);
}

// A player in a fresh data folder, on a frozen clock. StartGame creates the player state as the game's
// start does (records loaded, day roll-over); Restart saves, ends that run and starts again at another time.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        folder =
            std::filesystem::temp_directory_path() / ("cargame-progression-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        engine::DataDir::SetOverride(folder);
        engine::Clock::Set(FirstDay());
    }

    void TearDown() override {
        chests.reset();
        data.reset();
        engine::Clock::UseSystem();
        engine::DataDir::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The database the player state reads; tests with a fixture set `db` before starting.
    GameData& StartGame() {
        GameDataSettings settings;
        settings.db = db;
        settings.isDailyMission = MissionData::DailyMissionLookup(*db);
        data = std::make_unique<GameData>(settings);
        return *data;
    }

    // Services made for the previous run must be dropped first.
    GameData& Restart(engine::DateTime now) {
        EXPECT_TRUE(data->AutoSave());
        chests.reset();
        data.reset();
        engine::Clock::Set(now);
        return StartGame();
    }

    // The chest service of the current run, drawing from the test's seeded generator.
    ChestData& Chests() {
        if (!chests) chests = std::make_unique<ChestData>(*db, *data, random);
        return *chests;
    }

    static engine::DateTime Day(int dayOfApril, int hour = 9) {
        return engine::DateTime::FromCivil(2024, 4, dayOfApril, hour, 0, 0);
    }

    std::shared_ptr<const GameDB> db = RealDB();
    engine::Random random{20240401};
    std::unique_ptr<GameData> data;
    std::unique_ptr<ChestData> chests;
    std::filesystem::path folder;
};

}  // namespace cargame::testing
