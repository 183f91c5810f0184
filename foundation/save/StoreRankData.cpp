/*
 * Keeps the collected ranks as a list without duplicates, in the order they came. Both ways in,
 * DoLoad and Got, look for the rank before adding it.
 */
#include "foundation/save/StoreRankData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreRankData::StoreRankData() : StoreData("RankData") {}

void StoreRankData::Init() {
    rankData.clear();
}

void StoreRankData::DoLoad(BinaryReader& reader) {
    std::vector<RankID> loaded = rankData;
    const int32_t count = reader.ReadCount(4);
    for (int32_t i = 0; i < count; ++i) {
        const auto id = store::ReadEnum<RankID>(reader, "RankID");
        // A rank repeated in the file is dropped, not refused: 2, 3, 2 loads as 2, 3 into an empty
        // list.
        if (std::find(loaded.begin(), loaded.end(), id) == loaded.end()) loaded.push_back(id);
    }
    rankData = std::move(loaded);
}

void StoreRankData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(static_cast<int32_t>(rankData.size()));
    for (const RankID id : rankData) writer.WriteInt(static_cast<int32_t>(id));
}

bool StoreRankData::IsGot(RankID id) const {
    return std::find(rankData.begin(), rankData.end(), id) != rankData.end();
}

void StoreRankData::Got(RankID id) {
    // A rank already in the list returns before SetDirty, so asking again causes no write.
    if (IsGot(id)) return;
    if (!store::IsStorable(id)) {
        engine::Log::Error("Got: unknown rank " + std::to_string(static_cast<int>(id)));
        return;
    }
    rankData.push_back(id);
    SetDirty();
}

}  // namespace cargame
