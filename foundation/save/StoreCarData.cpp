/*
 * Keeps the owned cars and the selected one, and converts them to and from the fields of their
 * save record. Changes pass an id check before they touch the map, and the public setters then
 * mark the record through SetDirty. CheckContain does not mark, so its callers here do so
 * themselves. Lookups never add an entry, because an entry is what makes a car owned.
 */
#include "foundation/save/StoreCarData.h"

#include "engine/core/Log.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreCarData::StoreCarData(const StoreSettings& settings)
    : StoreData("CarData"), unlockCars(settings.unlockCars), carTest(settings.carTest), testCar(settings.testCar) {}

void StoreCarData::Init() {
    usedCarID = CarID::DIBIAOZUIQIANG;
    if (carTest) {
        // A test car that is not storable leaves the default chosen above in place, so the id
        // added below comes from one of these two.
        if (store::IsStorable(testCar)) {
            usedCarID = testCar;
        } else {
            engine::Log::Error("CAR_TEST: testCar " + std::to_string(static_cast<int>(testCar)) +
                               " is not a car; using DIBIAOZUIQIANG");
        }
    }
    carData.Clear();
    CheckContain(usedCarID);
    if (unlockCars) {
        // The selected car was added first and GetOrAdd leaves it alone, so it stays at the head
        // of the map and of the saved file.
        for (int id = 0; id < static_cast<int>(CarID::Count); ++id) CheckContain(static_cast<CarID>(id));
    }
    SetDirty();
}

void StoreCarData::DoLoad(BinaryReader& reader) {
    const CarID used = store::ReadEnum<CarID>(reader, "usedCarID");
    // Reads into a copy, so an exception halfway leaves both members as they were. The copy starts
    // from the current entries: a car that is present now but absent from the file remains, and an
    // id that occurs twice in the file ends with its last values.
    OrderedMap<CarID, CarEntry> loaded = carData;
    // An entry is three four-byte ints, hence 12.
    const int32_t count = reader.ReadCount(12);
    for (int32_t i = 0; i < count; ++i) {
        const auto id = store::ReadEnum<CarID>(reader, "CarID");
        CarEntry entry;
        entry.fragmentCount = reader.ReadInt();
        entry.level = reader.ReadInt();
        loaded.Set(id, entry);
    }
    usedCarID = used;
    carData = std::move(loaded);
}

void StoreCarData::DoSave(BinaryWriter& writer) const {
    // The order of these writes must match the reads in DoLoad, since the fields carry no tags.
    writer.WriteInt(static_cast<int32_t>(usedCarID));
    writer.WriteInt(static_cast<int32_t>(carData.Size()));
    for (const auto& [id, entry] : carData) {
        writer.WriteInt(static_cast<int32_t>(id));
        writer.WriteInt(entry.fragmentCount);
        writer.WriteInt(entry.level);
    }
}

bool StoreCarData::IsCar(CarID id, const char* operation) const {
    if (store::IsStorable(id)) return true;
    engine::Log::Error(std::string(operation) + ": unknown car " + std::to_string(static_cast<int>(id)));
    return false;
}

bool StoreCarData::isOwned(CarID id) const {
    return unlockCars || carData.Contains(id);
}

void StoreCarData::CheckContain(CarID id) {
    if (IsCar(id, "CheckContain")) carData.GetOrAdd(id);
}

void StoreCarData::AddCar(CarID id) {
    CheckContain(id);
    SetDirty();
}

int StoreCarData::GetFragmentCount(CarID id) const {
    // Find instead of GetOrAdd, so asking about a car does not make it owned.
    const CarEntry* entry = carData.Find(id);
    return entry ? entry->fragmentCount : 0;
}

void StoreCarData::SetfragmentCount(CarID id, int count) {
    if (!IsCar(id, "SetfragmentCount")) return;
    carData.GetOrAdd(id).fragmentCount = count;
    SetDirty();
}

void StoreCarData::AddFragment(CarID id, int count) {
    SetfragmentCount(id, store::SaturatingAdd(GetFragmentCount(id), count));
}

void StoreCarData::MinusFragment(CarID id, int count) {
    // Widened before the minus sign, because negating the lowest int would overflow; as 64 bits it
    // becomes 2147483648.
    SetfragmentCount(id, store::SaturatingAdd(GetFragmentCount(id), -int64_t{count}));
}

void StoreCarData::SetUsedCarID(CarID id) {
    if (!IsCar(id, "SetUsedCarID")) return;
    engine::Log::Info("SetUsedCarID: " + std::string(engine::EnumToName(id)));
    usedCarID = id;
    SetDirty();
}

int StoreCarData::GetLevel(CarID id) const {
    const CarEntry* entry = carData.Find(id);
    return entry ? entry->level : 0;
}

void StoreCarData::AddLevel(CarID id) {
    // Must come before the ownership test: with unlockCars set, isOwned returns true for any id,
    // and GetOrAdd would then store an entry for an unknown car.
    if (!IsCar(id, "AddLevel")) return;
    if (!isOwned(id)) {
        engine::Log::Error("AddLevel: car " + std::string(engine::EnumToName(id)) + " is not owned");
        return;
    }
    // With UNLOCK_CARS a car counts as owned before it has an entry.
    CarEntry& entry = carData.GetOrAdd(id);
    entry.level = store::SaturatingAdd(entry.level, 1);
    SetDirty();
}

}  // namespace cargame
