#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/db/GameDB.h"
#include "foundation/save/SaveTestSupport.h"
#include "foundation/state/GameData.h"

namespace cargame::testing {

// A small database with just what the player state reads: the constants, four race rewards, a short rank
// ladder and the loading guides.
inline std::shared_ptr<GameDB> SmallGameDB() {
    auto db = std::make_shared<GameDB>();
    DBGameConst consts;
    consts.INITIAL_COIN = 500;
    consts.INITIAL_GEM = 20;
    consts.INITIAL_POWER = 60;
    consts.POWER_MAX = 60;
    consts.WORLD_CUP_COUNT = 3;
    db->DBGameConsts = {consts};
    db->DBGameRewards = {{1, 30, 300}, {2, 18, 200}, {3, 8, 120}, {4, -10, 60}};
    auto rank = [](RankID id, int cups, int gems) {
        DBRank row;
        row.id = id;
        row.cupCount = cups;
        row.gemCount = gems;
        return row;
    };
    db->DBRanks = {rank(RankID::NONE, 0, 0), rank(RankID::BRONZEi, 0, 5), rank(RankID::BRONZEii, 40, 10),
                   rank(RankID::BRONZEiii, 100, 15)};
    auto guide = [](LoadingGuideID id, std::string icon) {
        DBLoadingGuide row;
        row.id = id;
        row.icon = std::move(icon);
        return row;
    };
    db->DBLoadingGuides = {guide(LoadingGuideID::Boost, "guide_boost"), guide(LoadingGuideID::ChangeLane, "guide_lane"),
                           guide(LoadingGuideID::Boost, "guide_boost_second")};
    return db;
}

inline GameDataSettings TestGameDataSettings() {
    GameDataSettings settings;
    settings.db = SmallGameDB();
    // Missions below 100 are the daily ones in these tests.
    settings.isDailyMission = [](int id) { return id < 100; };
    return settings;
}

// An empty data folder, the clock frozen on the test day and the log captured (SaveFolderTest), plus the
// player state started the way the game starts it.
class GameDataFolderTest : public SaveFolderTest {
protected:
    std::unique_ptr<GameData> Start(GameDataSettings settings = TestGameDataSettings()) {
        return std::make_unique<GameData>(std::move(settings));
    }

    void RemoveAllFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
    }
};

}  // namespace cargame::testing
