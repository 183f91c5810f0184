#include "progression/cars/CarUpgradeData.h"

#include <limits>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "progression/cars/CarData.h"

namespace cargame {

namespace {

std::string NameOf(CarID id) {
    const std::string_view name = engine::EnumToName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace

CarUpgradeData::CarUpgradeData(const GameDB& db, const GameConstData& consts, GameData& data, CarData& cars,
                               const DebugSwitches& debug)
    : dbCarUpgrades(db.DBCarUpgrades), consts(consts), data(data), cars(cars), debug(debug) {
    for (size_t i = 0; i < dbCarUpgrades.size(); ++i) map.emplace(dbCarUpgrades[i].level, i);
}

const DBCarUpgrade* CarUpgradeData::GetData(CarID id) const {
    const int level = data.GetCarLevel(id);
    // A stored level at the top of the int range has no next level (and no overflow to find one).
    if (level == std::numeric_limits<int>::max()) return nullptr;
    const auto it = map.find(level + 1);
    return it == map.end() ? nullptr : &dbCarUpgrades[it->second];
}

bool CarUpgradeData::CanUpgrade(CarID id) const {
    // Levels exist only for a car the player has, and none beyond the top: a level past it would stretch the
    // car's ranges beyond the catalogue, so the free upgrades of UPGRADE_INFINITE stop there too.
    if (!data.IsCarOwned(id) || IsLevelMax(id)) return false;
    if (debug.UPGRADE_INFINITE) return true;
    const DBCarUpgrade* row = GetData(id);
    if (!row) return false;
    return data.GetCurrency(row->currencyID) >= row->currencyCount && data.GetCarFragmentCount(id) >= row->fragment &&
           cars.IsUnlocked(id);
}

bool CarUpgradeData::IsLevelMax(CarID id) const {
    const DBGameConst* row = consts.GetData();
    // Without the constants nothing says how far a car goes; it stays where it is.
    if (!row) return true;
    return data.GetCarLevel(id) >= row->OPEN_LEVEL - 1;
}

int CarUpgradeData::CanUpdateCarCount() const {
    int count = 0;
    for (const DBCar& car : cars.GetCars()) {
        if (CanUpgrade(car.id)) ++count;
    }
    return count;
}

bool CarUpgradeData::Upgrade(CarID id) {
    if (!CanUpgrade(id)) {
        engine::Log::Warning("Upgrade: " + NameOf(id) + " cannot be upgraded now");
        return false;
    }
    if (!debug.UPGRADE_INFINITE) {
        const DBCarUpgrade& row = *GetData(id);
        if (!data.ConsumeCurrency(row.currencyID, row.currencyCount)) return false;
        if (!data.MinusCarFragment(id, row.fragment)) {
            // CanUpgrade saw the fragments a moment ago, so this cannot happen; if it does, the player gets
            // the price back rather than paying for nothing.
            data.AddCurrency(row.currencyID, row.currencyCount);
            return false;
        }
    }
    data.AddCarLevel(id);
    data.UpdateStatistics(StatisticsID::DailyUpgradeCount);
    cars.UpdateCarLevelStatistics();
    return true;
}

}  // namespace cargame
