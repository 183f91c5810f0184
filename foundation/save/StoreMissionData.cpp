/*
 * Remembers for each mission id whether its reward was collected. The predicate from the settings
 * decides which flags ResetNewDay clears.
 */
#include "foundation/save/StoreMissionData.h"

#include "foundation/save/BinaryReader.h"
#include "foundation/save/BinaryWriter.h"

namespace cargame {

StoreMissionData::StoreMissionData(const StoreSettings& settings)
    : StoreData("StoreMissionData"), isDailyMission(settings.isDailyMission) {}

void StoreMissionData::Init() {
    missionGotData.Clear();
}

void StoreMissionData::ResetNewDay() {
    // Calling an empty std::function would throw, so without a predicate no flag is cleared.
    // Cleared missions stay in the map with false, and the record is marked either way.
    if (isDailyMission) {
        for (auto& [id, got] : missionGotData)
            if (isDailyMission(id)) got = false;
    }
    SetDirty();
}

void StoreMissionData::DoLoad(BinaryReader& reader) {
    OrderedMap<int, bool> loaded = missionGotData;
    const int32_t count = reader.ReadCount(5);
    for (int32_t i = 0; i < count; ++i) {
        // The id is read in its own statement because C++ does not fix the order in which the
        // arguments of one call are evaluated.
        const int32_t id = reader.ReadInt();
        loaded.Set(id, reader.ReadBool());
    }
    missionGotData = std::move(loaded);
}

void StoreMissionData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(static_cast<int32_t>(missionGotData.Size()));
    for (const auto& [id, got] : missionGotData) {
        writer.WriteInt(id);
        writer.WriteBool(got);
    }
}

void StoreMissionData::SetMissionGot(int id, bool value) {
    missionGotData.Set(id, value);
    SetDirty();
}

bool StoreMissionData::IsMissionGot(int id) const {
    return missionGotData.ValueOr(id, false);
}

void StoreMissionData::Reset() {
    missionGotData.Clear();
    SetDirty();
}

}  // namespace cargame
