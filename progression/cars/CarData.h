#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"
#include "foundation/state/DebugSwitches.h"

namespace cargame {

class GameConstData;
class GameData;
class GameDB;
class RankData;

// The car catalogue of the game database and what a car's level makes of it. A car is unlocked by the
// player's rank, owned once the player received it or any of its fragments, and gets stronger level by level:
// the race tuning and the garage's attribute bars both interpolate their ranges with GetLevelPercentage.
class CarData {
public:
    // An integer (min, max) range of the catalogue.
    struct Interval {
        int min = 0;
        int max = 0;
        friend bool operator==(const Interval&, const Interval&) = default;
    };

    // The five attribute ranges of one car row.
    struct Data {
        Interval power;
        Interval weight;
        Interval speed;
        Interval nitro;
        Interval handling;

        explicit Data(const DBCar& row);
    };

    // Reads the car rows. `consts`, `data` and `ranks` must outlive this object (the bootstrap creates the
    // player state and the rank service first).
    CarData(const GameDB& db, const GameConstData& consts, GameData& data, const RankData& ranks,
            const DebugSwitches& debug = {});
    CarData(const CarData&) = delete;
    CarData& operator=(const CarData&) = delete;

    // ---- catalogue (list order is the garage order)
    int GetCarCount() const { return carCount; }
    const std::vector<DBCar>& GetCars() const { return dbCars; }
    // The row of `id`; an id without a row throws engine::ContentError.
    const DBCar& GetCarByID(CarID id) const;
    // `index` within 0 .. count - 1; anything else throws std::out_of_range.
    CarID GetCarIDByIndex(int index) const;
    // The car's garage index; 0 for a car the catalogue does not list.
    int GetCarIndexByID(CarID id) const;
    // The localised name.
    std::string GetCarName(CarID id) const;
    // Name of the car's sprite (the sprite manager of the screens turns it into a sprite).
    const std::string& GetIcon(CarID id) const;
    // The showroom's display model.
    const std::string& GetTemplateName(CarID id) const;

    // ---- unlocking by rank
    // The current rank has reached the car's `useRank` (every car with UNLOCK_CARS).
    bool IsUnlocked(CarID id) const;
    // The unlocked cars in garage order; the rivals draw their cars from it.
    std::vector<CarID> GetUnlockCarIDList() const;

    // ---- attributes
    int GetAttributeCount() const { return static_cast<int>(CarAttributeID::COUNT); }
    // The localised name of the attribute's first row; empty without one.
    std::string GetAttributeName(CarAttributeID id) const;
    // Full scale of the attribute's bar; 1 without a row.
    float GetAttributeMax(CarAttributeID id) const;
    // The attribute's range interpolated at the car's level percentage; 0 for COUNT or any other value.
    float GetAttributeValue(CarID id, CarAttributeID attribute) const;
    // stored level / LEVEL_MAX in whole percent, rounded down: 0 for a new car, 1 at LEVEL_MAX, above 1 for a
    // stored level beyond it. Never below 0.
    float GetLevelPercentage(CarID id) const;
    // The same for a car at `storedLevel`, whoever owns it (a race run at one level for every car).
    float GetLevelPercentageAt(int storedLevel) const;
    static Interval GetInterval(int min, int max) { return Interval{min, max}; }
    // min + percentage × (max − min), truncated toward zero.
    static int GetInterpolatedValue(Interval interval, float percentage);

    // ---- statistics
    // Raises the counters of cars at shown level 5, 10, 15 and 20 or above to the catalogue's counts (they
    // never fall).
    void UpdateCarLevelStatistics();

private:
    const DBCar* FindCar(CarID id) const;

    std::vector<DBCar> dbCars;
    std::map<CarID, size_t> map;  // id -> index of its first row in dbCars
    std::vector<CarID> carIDList;
    int carCount = 0;
    std::vector<DBCarAttribute> dbCarAttributes;

    const GameConstData& consts;
    GameData& data;
    const RankData& ranks;
    DebugSwitches debug;
};

}  // namespace cargame
