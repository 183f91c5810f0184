#include "progression/cars/CarData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/assets/Reflect.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "progression/ranks/RankData.h"

namespace cargame {

namespace {

std::string NameOf(CarID id) {
    const std::string_view name = engine::EnumToName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

// Truncation toward zero that cannot overflow: a level far beyond the table (a damaged or hand-edited save)
// saturates instead of wrapping.
int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

}  // namespace

CarData::Data::Data(const DBCar& row)
    : power(GetInterval(row.powerMin, row.powerMax)),
      weight(GetInterval(row.weightMin, row.weightMax)),
      speed(GetInterval(row.speedMin, row.speedMax)),
      nitro(GetInterval(row.nitroMin, row.nitroMax)),
      handling(GetInterval(row.handlingMin, row.handlingMax)) {}

CarData::CarData(const GameDB& db, const GameConstData& consts, GameData& data, const RankData& ranks,
                 const DebugSwitches& debug)
    : dbCars(db.DBCars), dbCarAttributes(db.DBCarAttributes), consts(consts), data(data), ranks(ranks), debug(debug) {
    for (size_t i = 0; i < dbCars.size(); ++i) {
        map.emplace(dbCars[i].id, i);
        carIDList.push_back(dbCars[i].id);
    }
    carCount = static_cast<int>(map.size());
}

// ---- catalogue

const DBCar* CarData::FindCar(CarID id) const {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &dbCars[it->second];
}

const DBCar& CarData::GetCarByID(CarID id) const {
    const DBCar* row = FindCar(id);
    if (!row) throw engine::ContentError("CarData: no car row for " + NameOf(id));
    return *row;
}

CarID CarData::GetCarIDByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(carIDList.size()))
        throw std::out_of_range("CarData::GetCarIDByIndex: no car at index " + std::to_string(index));
    return carIDList[static_cast<size_t>(index)];
}

int CarData::GetCarIndexByID(CarID id) const {
    const auto it = std::find(carIDList.begin(), carIDList.end(), id);
    return it == carIDList.end() ? 0 : static_cast<int>(it - carIDList.begin());
}

std::string CarData::GetCarName(CarID id) const {
    return StrData::GetStr(GetCarByID(id).name);
}

const std::string& CarData::GetIcon(CarID id) const {
    return GetCarByID(id).icon;
}

const std::string& CarData::GetTemplateName(CarID id) const {
    return GetCarByID(id).templateName;
}

// ---- unlocking by rank

bool CarData::IsUnlocked(CarID id) const {
    if (debug.UNLOCK_CARS) return true;
    const DBCar* car = FindCar(id);
    if (!car) return false;
    // Without a row for the current rank (a test rank the table lacks) the player counts as below every rank:
    // only the cars that need none are open.
    const DBRank* current = ranks.GetCurrentRank();
    const RankID rank = current ? current->id : RankID::NONE;
    return rank >= car->useRank;
}

std::vector<CarID> CarData::GetUnlockCarIDList() const {
    std::vector<CarID> unlocked;
    for (const CarID id : carIDList) {
        if (IsUnlocked(id)) unlocked.push_back(id);
    }
    return unlocked;
}

// ---- attributes

std::string CarData::GetAttributeName(CarAttributeID id) const {
    for (const DBCarAttribute& row : dbCarAttributes) {
        if (row.id == id) return StrData::GetStr(row.name);
    }
    return {};
}

float CarData::GetAttributeMax(CarAttributeID id) const {
    for (const DBCarAttribute& row : dbCarAttributes) {
        // A bar of zero (or less) would divide by zero on screen; such a row counts as missing.
        if (row.id == id) return row.max > 0 ? static_cast<float>(row.max) : 1.0f;
    }
    return 1.0f;
}

float CarData::GetAttributeValue(CarID id, CarAttributeID attribute) const {
    const Data ranges(GetCarByID(id));
    const float t = GetLevelPercentage(id);
    switch (attribute) {
        case CarAttributeID::POWER:
            return static_cast<float>(GetInterpolatedValue(ranges.power, t));
        case CarAttributeID::WEIGHT:
            return static_cast<float>(GetInterpolatedValue(ranges.weight, t));
        case CarAttributeID::SPEED:
            return static_cast<float>(GetInterpolatedValue(ranges.speed, t));
        case CarAttributeID::NITRO:
            return static_cast<float>(GetInterpolatedValue(ranges.nitro, t));
        case CarAttributeID::HANDLING:
            return static_cast<float>(GetInterpolatedValue(ranges.handling, t));
        case CarAttributeID::COUNT:
            break;
    }
    return 0.0f;
}

float CarData::GetLevelPercentage(CarID id) const { return GetLevelPercentageAt(data.GetCarLevel(id)); }

float CarData::GetLevelPercentageAt(int storedLevel) const {
    const DBGameConst* row = consts.GetData();
    // The loader insists on LEVEL_MAX >= 1; without a usable row every car shows its base range.
    if (!row || row->LEVEL_MAX <= 0) return 0.0f;
    // A negative level can only come from a damaged save; it shows as a new car.
    const int level = std::max(0, storedLevel);
    // Single precision first, then whole percent rounded down: 7 of 10 gives 0.69, as the race tuning expects.
    const float p = static_cast<float>(level) / static_cast<float>(row->LEVEL_MAX);
    const int percent = GetInterpolatedValue(GetInterval(0, 100), p);
    return static_cast<float>(percent) / 100.0f;
}

int CarData::GetInterpolatedValue(Interval interval, float percentage) {
    const double span = static_cast<double>(interval.max) - static_cast<double>(interval.min);
    return TruncateToInt(static_cast<double>(interval.min) + static_cast<double>(percentage) * span);
}

// ---- statistics

void CarData::UpdateCarLevelStatistics() {
    // Stored level L is shown as L + 1.
    struct Threshold {
        int storedLevel;
        StatisticsID counter;
    };
    constexpr Threshold thresholds[] = {{4, StatisticsID::FiveLevelCarsCount},
                                        {9, StatisticsID::TenLevelCarsCount},
                                        {14, StatisticsID::FifteenLevelCarsCount},
                                        {19, StatisticsID::TwentyLevelCarsCount}};
    for (const Threshold& threshold : thresholds) {
        int count = 0;
        for (const auto& [id, index] : map) {
            if (data.GetCarLevel(id) >= threshold.storedLevel) ++count;
        }
        data.UpdateStatistics(threshold.counter, count);
    }
}

}  // namespace cargame
