/*
 * Stores counters by id, where a counter without an entry reads as 0. ResetNewDay zeroes the
 * counters that isRest names and leaves the others running, while Reset drops them all. The setter
 * and DoLoad both refuse ids that IsStorable does not know, so a saved file can be read back.
 */
#include "foundation/save/StoreStatisticsData.h"

#include "engine/core/Log.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreStatisticsData::StoreStatisticsData() : StoreData("StoreStatisticsData") {}

void StoreStatisticsData::Init() {
    statisticsData.Clear();
}

void StoreStatisticsData::ResetNewDay() {
    for (auto& [id, value] : statisticsData)
        if (isRest(id)) value = 0;
    SetDirty();
}

// The daily counters are listed by hand. A new daily counter must be added here, or the default
// branch makes it run on across days.
bool StoreStatisticsData::isRest(StatisticsID id) {
    switch (id) {
        case StatisticsID::DailyFinishCount:
        case StatisticsID::DailyUpgradeCount:
        case StatisticsID::DailyRankFirstCount:
        case StatisticsID::DailyCupCount:
        case StatisticsID::DailyChestCount:
        case StatisticsID::DailyRacingCount:
            return true;
        default:
            return false;
    }
}

void StoreStatisticsData::DoLoad(BinaryReader& reader) {
    // The entries go into a copy, so an unknown id in the middle of the file throws before
    // statisticsData changes. Counters that the file lacks keep their current values.
    OrderedMap<StatisticsID, int> loaded = statisticsData;
    const int32_t count = reader.ReadCount(8);
    for (int32_t i = 0; i < count; ++i) {
        const auto id = store::ReadEnum<StatisticsID>(reader, "StatisticsID");
        loaded.Set(id, reader.ReadInt());
    }
    statisticsData = std::move(loaded);
}

void StoreStatisticsData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(static_cast<int32_t>(statisticsData.Size()));
    for (const auto& [id, value] : statisticsData) {
        writer.WriteInt(static_cast<int32_t>(id));
        writer.WriteInt(value);
    }
}

// Replaces the value whether it is higher or lower. Keeping a counter from falling is left to
// GameData::UpdateStatistics.
void StoreStatisticsData::SetStatisticsValue(StatisticsID id, int value) {
    if (!store::IsStorable(id)) {
        engine::Log::Error("SetStatisticsValue: unknown counter " + std::to_string(static_cast<int>(id)));
        return;
    }
    statisticsData.Set(id, value);
    SetDirty();
}

int StoreStatisticsData::GetStatisticsValue(StatisticsID id) const {
    return statisticsData.ValueOr(id, 0);
}

void StoreStatisticsData::Reset() {
    statisticsData.Clear();
    SetDirty();
}

}  // namespace cargame
