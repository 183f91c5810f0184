/*
 * Drives the player's records through one list of base-class pointers, so start-up, the new day
 * and saving all visit them in the same order. Loading collects the damaged ones until
 * TakeDamagedRecords hands them over and leaves the list empty.
 */
#include "foundation/save/SaveStore.h"

#include <utility>

namespace cargame {

SaveStore::SaveStore(const StoreSettings& settings)
    : storeCurrencyData(settings),
      storeChestData(settings),
      storeCarData(settings),
      storeMissionData(settings),
      storeDataList{&storeCurrencyData, &storeTimeData,    &storeChestData,      &storeCarData, &storeRankData,
                    &storeGuideData,    &storeMissionData, &storeStatisticsData, &storeSignData} {}

void SaveStore::InitAll() {
    for (StoreData* record : storeDataList) record->Init();
}

void SaveStore::LoadAll() {
    for (StoreData* record : storeDataList) {
        LoadReport report = record->Load();
        if (report.result == LoadResult::Damaged) {
            damagedRecords.push_back({record->FileName(), std::move(report.problem), std::move(report.keptAs)});
        }
    }
}

void SaveStore::ResetNewDayAll() {
    for (StoreData* record : storeDataList) record->ResetNewDay();
}

bool SaveStore::AutoSave() {
    bool allWritten = true;
    // AutoSave stands left of && on purpose: the other way round, one failed write would
    // short-circuit and skip the records after it.
    for (StoreData* record : storeDataList) allWritten = record->AutoSave() && allWritten;
    return allWritten;
}

std::vector<DamagedRecord> SaveStore::TakeDamagedRecords() {
    return std::exchange(damagedRecords, {});
}

}  // namespace cargame
