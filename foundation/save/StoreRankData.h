#pragma once

#include <vector>

#include "foundation/db/Enums.h"
#include "foundation/save/StoreData.h"

namespace cargame {

// The ranks whose one-time reward the player has collected, in the order they were collected.
// File "RankData". Layout: version; int n; n × int RankID.
class StoreRankData : public StoreData {
public:
    StoreRankData();

    // None collected.
    void Init() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    bool IsGot(RankID id) const;
    // Adds the rank and marks when it is not there yet.
    void Got(RankID id);

    const std::vector<RankID>& Entries() const { return rankData; }

private:
    std::vector<RankID> rankData;
};

}  // namespace cargame
