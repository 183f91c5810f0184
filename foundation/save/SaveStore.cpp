/*
 * Runs one life cycle over a fixed list of records: set up, load, start a new day, and write back
 * what changed. Loading notes the damaged records for a caller to collect later; saving gathers
 * the dirty ones and hands them to SaveJournal as one group. Both work on the same files, so an
 * interrupted commit has to be completed before the first record is loaded.
 */
#include "foundation/save/SaveStore.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "foundation/save/SaveJournal.h"

namespace cargame {

// The list holds addresses of this object's own members, and its order is the order in which they
// are loaded, reset and saved.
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

void SaveStore::CompleteInterruptedSave() {
    std::set<std::string> names;
    for (const StoreData* record : storeDataList) names.insert(record->FileName());
    SaveJournal::Recover(names);
}

void SaveStore::LoadAll() {
    CompleteInterruptedSave();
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
    std::vector<StoreData*> due;
    std::vector<SaveJournal::File> files;
    bool blocked = false;
    for (StoreData* record : storeDataList) {
        if (!record->IsDirty()) continue;
        if (!record->CanWrite()) {
            blocked = true;
            continue;
        }
        std::string bytes = record->Serialize();
        // Marked but unchanged (a value set to what it was): the file already holds these bytes.
        if (record->Holds(bytes)) {
            record->MarkWritten(std::move(bytes));
            continue;
        }
        due.push_back(record);
        files.push_back({record->FileName(), std::move(bytes)});
    }
    // With nothing to write, the result still turns false if a dirty record may not be written;
    // that case does not count as a failed commit and raises no event.
    if (due.empty()) return !blocked;

    const SaveJournal::Result result = SaveJournal::Commit(files);
    // `due` and `files` were filled in step, so one index fits both. A record that failed is left
    // unmarked, so its new bytes are not taken as stored.
    for (size_t i = 0; i < due.size(); ++i)
        if (!result.failed.count(due[i]->FileName())) due[i]->MarkWritten(std::move(files[i].bytes));
    if (result.failed.empty()) {
        if (saveFailing) {
            saveFailing = false;
            engine::Log::Info("progress is saved again");
            onSaveResumed.Raise();
        }
        return !blocked;
    }
    if (!saveFailing) {
        saveFailing = true;
        std::string names;
        for (const std::string& name : result.failed) names += (names.empty() ? "" : ", ") + name;
        // Once, on stderr too: the records wait in memory and every frame tries again.
        engine::Log::Error("cannot save " + names + ": " + result.error + "; kept in memory, trying again");
        onSaveFailed.Raise();
    }
    return false;
}

// Hands the list over and leaves it empty, so the same damage is not reported twice.
std::vector<DamagedRecord> SaveStore::TakeDamagedRecords() {
    return std::exchange(damagedRecords, {});
}

}  // namespace cargame
