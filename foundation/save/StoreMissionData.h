#pragma once

#include <functional>

#include "foundation/save/OrderedMap.h"
#include "foundation/save/StoreData.h"
#include "foundation/save/StoreSettings.h"

namespace cargame {

// Whether the reward of each mission was collected, by mission id. File "StoreMissionData".
// Layout: version; int n; n × (int mission id, bool collected).
class StoreMissionData : public StoreData {
public:
    explicit StoreMissionData(const StoreSettings& settings = {});

    // Nothing collected.
    void Init() override;
    // Daily missions can be collected again; growth missions keep their flag; marks.
    void ResetNewDay() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // Adds or replaces; marks.
    void SetMissionGot(int id, bool value);
    // False for a mission never stored.
    bool IsMissionGot(int id) const;
    // Forgets every mission; marks.
    void Reset();

    const OrderedMap<int, bool>& Entries() const { return missionGotData; }

private:
    std::function<bool(int)> isDailyMission;
    OrderedMap<int, bool> missionGotData;
};

}  // namespace cargame
