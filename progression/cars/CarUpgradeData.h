#pragma once

#include <map>
#include <vector>

#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"
#include "foundation/state/DebugSwitches.h"

namespace cargame {

class CarData;
class GameConstData;
class GameData;
class GameDB;

// The upgrade cost table and the upgrade itself. The table is keyed by the level an upgrade reaches: a car
// at stored level L (shown L + 1) takes the row of level L + 1. A car has OPEN_LEVEL levels, stored
// 0 .. OPEN_LEVEL − 1; at the last one it is at its top level, whatever rows the table holds beyond it.
class CarUpgradeData {
public:
    // Reads the upgrade rows. `consts`, `data` and `cars` must outlive this object.
    CarUpgradeData(const GameDB& db, const GameConstData& consts, GameData& data, CarData& cars,
                   const DebugSwitches& debug = {});
    CarUpgradeData(const CarUpgradeData&) = delete;
    CarUpgradeData& operator=(const CarUpgradeData&) = delete;

    const std::vector<DBCarUpgrade>& GetUpgrades() const { return dbCarUpgrades; }
    // The cost of the car's next level, or null when the table has none.
    const DBCarUpgrade* GetData(CarID id) const;
    // The car can be raised one level now: it is owned, unlocked by rank, below its top level, and the player
    // holds the row's currency and fragments. With UPGRADE_INFINITE cost and rank do not matter, but the car
    // must still be owned and below its top level.
    bool CanUpgrade(CarID id) const;
    // The car is at its top level (stored level OPEN_LEVEL − 1 or above).
    bool IsLevelMax(CarID id) const;
    // Cars of the catalogue that CanUpgrade (the main menu's reminder badge).
    int CanUpdateCarCount() const;

    // Raises the car one level when CanUpgrade holds: pays the row's currency and fragments (nothing with
    // UPGRADE_INFINITE), adds the level, counts the day's upgrade and the level statistics. False, with nothing
    // changed, when the car cannot be upgraded.
    bool Upgrade(CarID id);

private:
    std::vector<DBCarUpgrade> dbCarUpgrades;
    std::map<int, size_t> map;  // level -> index of its first row in dbCarUpgrades

    const GameConstData& consts;
    GameData& data;
    CarData& cars;
    DebugSwitches debug;
};

}  // namespace cargame
