#pragma once

#include "foundation/db/Enums.h"
#include "foundation/save/OrderedMap.h"
#include "foundation/save/StoreData.h"

namespace cargame {

// The player's counters (races finished, chests received ...). File "StoreStatisticsData".
// Layout: version; int n; n × (int StatisticsID, int value).
class StoreStatisticsData : public StoreData {
public:
    StoreStatisticsData();

    // No counters.
    void Init() override;
    // The daily counters that are present go back to 0; marks.
    void ResetNewDay() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // A counter that starts over every day: the Daily* ones.
    static bool isRest(StatisticsID id);

    // Adds or replaces; marks.
    void SetStatisticsValue(StatisticsID id, int value);
    // 0 for a counter never stored.
    int GetStatisticsValue(StatisticsID id) const;
    // Forgets every counter; marks.
    void Reset();

    const OrderedMap<StatisticsID, int>& Entries() const { return statisticsData; }

private:
    OrderedMap<StatisticsID, int> statisticsData;
};

}  // namespace cargame
