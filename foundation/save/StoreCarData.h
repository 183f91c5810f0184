#pragma once

#include "foundation/db/Enums.h"
#include "foundation/save/OrderedMap.h"
#include "foundation/save/StoreData.h"
#include "foundation/save/StoreSettings.h"

namespace cargame {

// The cars the player owns, with fragments and level, and the selected car. A car is owned exactly when it
// has an entry. File "CarData".
// Layout: version; int usedCarID; int n; n × (int CarID, int fragmentCount, int level).
class StoreCarData : public StoreData {
public:
    struct CarEntry {
        int fragmentCount = 0;
        int level = 0;  // zero-based: a stored 0 is shown as level 1
        friend bool operator==(const CarEntry&, const CarEntry&) = default;
    };

    explicit StoreCarData(const StoreSettings& settings = {});

    // Selects DIBIAOZUIQIANG (or the test car) and owns it; with UNLOCK_CARS owns every car too; marks.
    void Init() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // Has an entry; every car with the UNLOCK_CARS switch.
    bool isOwned(CarID id) const;
    // Adds an empty entry when missing, without marking.
    void CheckContain(CarID id);
    void AddCar(CarID id);
    int GetFragmentCount(CarID id) const;
    // Creates the entry when missing, so fragments make the car owned; marks.
    void SetfragmentCount(CarID id, int count);
    void AddFragment(CarID id, int count);
    void MinusFragment(CarID id, int count);
    CarID GetUsedCarID() const { return usedCarID; }
    // Selects the car without checking ownership; marks.
    void SetUsedCarID(CarID id);
    // Zero-based level; 0 for a car without entry.
    int GetLevel(CarID id) const;
    // One level up for an owned car; a car the player does not own is left alone (an upgrade needs the car).
    void AddLevel(CarID id);

    const OrderedMap<CarID, CarEntry>& Entries() const { return carData; }

private:
    bool IsCar(CarID id, const char* operation) const;

    bool unlockCars;
    bool carTest;
    CarID testCar;
    CarID usedCarID = CarID::XIEYANG;
    OrderedMap<CarID, CarEntry> carData;
};

}  // namespace cargame
