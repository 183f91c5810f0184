#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/save/StoreCarData.h"
#include "foundation/save/StoreChestData.h"
#include "foundation/save/StoreCurrencyData.h"
#include "foundation/save/StoreGuideData.h"
#include "foundation/save/StoreMissionData.h"
#include "foundation/save/StoreRankData.h"
#include "foundation/save/StoreSettings.h"
#include "foundation/save/StoreSignData.h"
#include "foundation/save/StoreStatisticsData.h"
#include "foundation/save/StoreTimeData.h"
#include "foundation/state/ListenerList.h"

namespace cargame {

// A record whose file could not be read at start. Its file was kept aside (keptAs) and the record started
// from the defaults; the player is told once.
struct DamagedRecord {
    std::string fileName;
    std::string problem;
    std::filesystem::path keptAs;
};

// The nine save records of the player, in the one order in which they are initialised, loaded, reset for a
// new day and written. The player-state facade owns one of these and drives it at start and every frame.
class SaveStore {
public:
    static constexpr size_t RECORD_COUNT = 9;

    explicit SaveStore(const StoreSettings& settings = {});
    // The record list points into this object.
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    StoreCurrencyData& Currency() { return storeCurrencyData; }
    StoreTimeData& Time() { return storeTimeData; }
    StoreChestData& Chest() { return storeChestData; }
    StoreCarData& Car() { return storeCarData; }
    StoreRankData& Rank() { return storeRankData; }
    StoreGuideData& Guide() { return storeGuideData; }
    StoreMissionData& Mission() { return storeMissionData; }
    StoreStatisticsData& Statistics() { return storeStatisticsData; }
    StoreSignData& Sign() { return storeSignData; }

    const std::array<StoreData*, RECORD_COUNT>& StoreDataList() const { return storeDataList; }

    // Raised when a frame's records could not be saved (a full disk, a folder that cannot be written), once
    // until saving works again; the records stay in memory and are tried again every frame.
    ListenerList<> onSaveFailed;
    // Raised when saving works again after onSaveFailed.
    ListenerList<> onSaveResumed;

    // The defaults of a new player in every record.
    void InitAll();
    // Completes a save that a killed run left half done and removes the temporary files of writes that never
    // landed. LoadAll does it first; a start that loads nothing (CLEAR_STORAGE) calls it itself.
    void CompleteInterruptedSave();
    // Every stored record over its defaults. A record that cannot be read is kept aside, logged and listed
    // in DamagedRecords; it keeps its defaults and the records after it still load.
    void LoadAll();
    void ResetNewDayAll();
    // Writes the records changed since their last write (end of every frame), all together (SaveJournal):
    // after a kill at any moment, either every one of them holds its new bytes or none does. Unchanged records
    // are not touched. False when a write failed: those records stay marked and are tried again next time.
    bool AutoSave();
    // The last AutoSave could not write everything that was due.
    bool IsSaveFailing() const { return saveFailing; }

    const std::vector<DamagedRecord>& DamagedRecords() const { return damagedRecords; }
    // The damaged records not yet reported to the player, then forgets them, so the message shows once.
    std::vector<DamagedRecord> TakeDamagedRecords();

private:
    StoreCurrencyData storeCurrencyData;
    StoreTimeData storeTimeData;
    StoreChestData storeChestData;
    StoreCarData storeCarData;
    StoreRankData storeRankData;
    StoreGuideData storeGuideData;
    StoreMissionData storeMissionData;
    StoreStatisticsData storeStatisticsData;
    StoreSignData storeSignData;
    std::array<StoreData*, RECORD_COUNT> storeDataList;
    std::vector<DamagedRecord> damagedRecords;
    bool saveFailing = false;
};

}  // namespace cargame
