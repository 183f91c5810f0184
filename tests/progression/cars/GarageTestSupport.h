#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/os/DataDir.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/DebugSwitches.h"
#include "foundation/state/GameData.h"
#include "progression/cars/CarData.h"
#include "progression/cars/CarUpgradeData.h"
#include "progression/ranks/RankData.h"
#include "tests/foundation/db/RealGameData.h"

namespace cargame::testing {

// The shipped database, read once per test program; the services copy their rows and leave it unchanged.
inline std::shared_ptr<const GameDB> ShippedDB() {
    static const std::shared_ptr<const GameDB> db = LoadRealGameDB();
    return db;
}

// ---- small hand-built tables, for the edges the shipped content does not have

inline DBRank RankRow(RankID id, int cupCount, int gemCount = 0) {
    DBRank row;
    row.id = id;
    row.cupCount = cupCount;
    row.gemCount = gemCount;
    row.level = static_cast<int>(id);
    row.icon = "rank_" + std::to_string(static_cast<int>(id));
    return row;
}

inline DBCar CarRow(CarID id, RankID useRank, int powerMin = 100, int powerMax = 200) {
    DBCar row;
    row.id = id;
    row.useRank = useRank;
    row.icon = "car_" + std::to_string(static_cast<int>(id));
    row.templateName = "Show_" + std::to_string(static_cast<int>(id));
    row.powerMin = powerMin;
    row.powerMax = powerMax;
    return row;
}

inline DBCarUpgrade UpgradeRow(int level, int coins, int fragments, CurrencyID currency = CurrencyID::COIN) {
    DBCarUpgrade row;
    row.level = level;
    row.currencyID = currency;
    row.currencyCount = coins;
    row.fragment = fragments;
    return row;
}

// A database with only what the garage and the ladder read: constants, two ranks above BRONZEi, three cars
// and three upgrade levels. Tests change its rows to build the edge they need.
inline std::shared_ptr<GameDB> SmallDB(int levelMax = 10, int openLevel = 4) {
    auto db = std::make_shared<GameDB>();
    DBGameConst consts;
    consts.LEVEL_MAX = levelMax;
    consts.OPEN_LEVEL = openLevel;
    consts.WORLD_CUP_COUNT = 3;
    db->DBGameConsts = {consts};
    db->DBRanks = {RankRow(RankID::NONE, 0), RankRow(RankID::BRONZEi, 0, 5), RankRow(RankID::BRONZEii, 100, 10),
                   RankRow(RankID::BRONZEiii, 250, 20)};
    db->DBCars = {CarRow(CarID::DIBIAOZUIQIANG, RankID::NONE), CarRow(CarID::XIEYANG, RankID::BRONZEii),
                  CarRow(CarID::ZHUIBU, RankID::BRONZEiii)};
    db->DBCarUpgrades = {UpgradeRow(1, 100, 1), UpgradeRow(2, 200, 2), UpgradeRow(3, 300, 3)};
    return db;
}

// A player in a fresh data folder on a frozen clock, with the three services built the way the bootstrap
// builds them: the player state first, then ranks, cars and upgrades.
class GarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = std::filesystem::temp_directory_path() / ("cargame-garage-test-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        engine::DataDir::SetOverride(folder);
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 5, 6, 18, 0, 0));
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }

    void TearDown() override {
        Stop();
        engine::Log::SetSink(nullptr);
        engine::Clock::UseSystem();
        engine::DataDir::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Starts the game on `db` with `debug`; the stored records of an earlier run in this folder are loaded.
    void Start(std::shared_ptr<const GameDB> database = ShippedDB(), DebugSwitches switches = {}) {
        Stop();
        db = std::move(database);
        debug = switches;
        GameDataSettings settings;
        settings.db = db;
        settings.debug = debug;
        data = std::make_unique<GameData>(settings);
        consts = std::make_unique<GameConstData>(db.get());
        ranks = std::make_unique<RankData>(*db, *data, debug);
        cars = std::make_unique<CarData>(*db, *consts, *data, *ranks, debug);
        upgrades = std::make_unique<CarUpgradeData>(*db, *consts, *data, *cars, debug);
    }

    // Saves what changed, ends the run and starts again on the same database and switches.
    void Restart() {
        ASSERT_TRUE(data->AutoSave());
        Start(db, debug);
    }

    void Stop() {
        upgrades.reset();
        cars.reset();
        ranks.reset();
        consts.reset();
        data.reset();
    }

    int Cups(RankID id) const {
        for (const DBRank& row : db->DBRanks)
            if (row.id == id) return row.cupCount;
        ADD_FAILURE() << "no rank row for " << static_cast<int>(id);
        return 0;
    }
    void SetCups(int cups) { data->SetCurrency(CurrencyID::CUP, cups); }

    // Raises the stored level without paying (the record's own operation, as a reward or a loaded save would).
    void RaiseLevel(CarID id, int levels) {
        for (int i = 0; i < levels; ++i) data->AddCarLevel(id);
    }

    bool LogContains(std::string_view text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::filesystem::path folder;
    std::vector<std::string> logLines;
    std::shared_ptr<const GameDB> db;
    DebugSwitches debug;
    std::unique_ptr<GameData> data;
    std::unique_ptr<GameConstData> consts;
    std::unique_ptr<RankData> ranks;
    std::unique_ptr<CarData> cars;
    std::unique_ptr<CarUpgradeData> upgrades;
};

}  // namespace cargame::testing
