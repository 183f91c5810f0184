/*
 * Builds a road in two stages from table rows grouped by kind. GetRoadChunks sifts every kind into
 * drawn copies, splits them into a general and a special pool, shuffles both, then moves records
 * out of the pools: first the special chunks with their intervals, then general ones until the
 * target length. A record leaves the general pool when it is placed, so no copy is used twice and
 * the filling loop must end. The draws share one generator, so adding, dropping or reordering one
 * changes the road that a seed gives.
 */
#include "race/track/RoadChunkData.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "foundation/db/GameDB.h"

namespace cargame {

RoadChunkData::RoadChunkData(const GameDB& db, engine::Random& random) : allChunks(db.DBRoadChunks), random_(&random) {
    // Without a row of constants, consts_ keeps the values a new DBGameConst starts with.
    if (!db.DBGameConsts.empty()) consts_ = db.DBGameConsts.front();
    for (int kind = 0; kind < static_cast<int>(RoadChunkID::COUNT); ++kind) chunks[static_cast<RoadChunkID>(kind)];
    for (const DBRoadChunk& row : allChunks) chunks[row.id].push_back(row);
}

std::vector<RoadChunkData::Data> RoadChunkData::GetRoadChunks(RankID currentRank) const {
    std::vector<Data> general;
    std::vector<Data> special;
    for (int kind = 0; kind < static_cast<int>(RoadChunkID::COUNT); ++kind) {
        const auto id = static_cast<RoadChunkID>(kind);
        const auto rows = chunks.find(id);
        if (rows == chunks.end()) continue;
        std::vector<Data> sifted = SiftChunks(id, rows->second, currentRank);
        std::vector<Data>& into = id == RoadChunkID::GENERAL ? general : special;
        for (Data& d : sifted) into.push_back(std::move(d));
    }
    Shuffle(general);
    Shuffle(special);

    std::vector<Data> road;
    for (Data& s : special) {
        const std::int32_t interval = s.interval;
        road.push_back(std::move(s));
        // Each general chunk goes right in front of the special one, which moves on by one place.
        std::size_t at = road.size() - 1;
        // With interval 2 and special chunk S last, the road's end becomes G1 S, then G1 G2 S.
        // Once the general pool is empty, InsertChunk returns false, at stays put and S has fewer
        // chunks in front of it.
        for (std::int32_t i = 0; i < interval; ++i)
            if (InsertChunk(general, road, at)) ++at;
    }
    // Filling never appends after the last record: a road with special chunks ends with one.
    while (GetLength(road) < ROAD_LENGTH && !general.empty()) {
        // The length is checked before each insert, so the road can overshoot: at 700 m a 50 m
        // chunk still goes in and gives 750. It stays short if the general pool runs out first.
        const auto at = static_cast<std::size_t>(random_->Range(0, static_cast<int>(road.size())));
        InsertChunk(general, road, at);
    }
    return road;
}

std::vector<RoadChunkData::Data> RoadChunkData::SiftChunks(RoadChunkID id, const std::vector<DBRoadChunk>& items,
                                                           RankID currentRank) const {
    std::vector<Data> copies;
    for (const DBRoadChunk& row : items) {
        // A locked row makes no draw, so the same seed can give different roads at different
        // ranks.
        if (!IsUnlocked(row, currentRank)) continue;
        // Range's upper bound is exclusive: max + 1 lets max itself come out.
        const int n = random_->Range(row.min, row.max + 1);
        for (int i = 0; i < n; ++i) copies.push_back(ConvertToData(row));
    }
    // A negative maximum counts as 0; cast straight to size_t it would become huge and nothing
    // would be cut.
    const auto max = static_cast<std::size_t>(std::max(GetMax(id), 0));
    while (copies.size() > max) copies.erase(copies.begin() + random_->Range(0, static_cast<int>(copies.size())));
    return copies;
}

bool RoadChunkData::IsUnlocked(const DBRoadChunk& data, RankID currentRank) {
    // Compares the enum values, so reaching the unlock rank itself is enough and RankID must stay
    // in ascending order.
    return static_cast<int>(currentRank) >= static_cast<int>(data.unlockRank);
}

RoadChunkData::Data RoadChunkData::ConvertToData(const DBRoadChunk& item) {
    return Data{item.interval, item.length, item.root + "/" + item.templateName};
}

std::int32_t RoadChunkData::GetMax(RoadChunkID id) const {
    switch (id) {
        case RoadChunkID::PROP:
            return consts_.ROAD_PROP_MAX;
        case RoadChunkID::SLOPE:
            return consts_.ROAD_SLOPE_MAX;
        case RoadChunkID::COMBINE:
            return consts_.ROAD_COMBINE_MAX;
        case RoadChunkID::ONDULE:
            return consts_.ROAD_ONDULE_MAX;
        case RoadChunkID::BLOCK:
            return consts_.ROAD_BLOCK_MAX;
        case RoadChunkID::BARRICADE:
            return consts_.ROAD_BARRICADE_MAX;
        case RoadChunkID::MOBILITY:
            return consts_.ROAD_MOBILITY_MAX;
        default:
            return consts_.ROAD_GENERAL_MAX;
    }
}

bool RoadChunkData::InsertChunk(std::vector<Data>& data, std::vector<Data>& target, std::size_t index) const {
    if (data.empty()) return false;
    const auto pick = static_cast<std::size_t>(random_->Range(0, static_cast<int>(data.size())));
    Data chosen = std::move(data[pick]);
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(pick));
    // An index past the end is clamped to the end, which makes the insert an append.
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(std::min(index, target.size())), std::move(chosen));
    return true;
}

std::int32_t RoadChunkData::GetLength(const std::vector<Data>& items) {
    std::int32_t total = 0;
    for (const Data& d : items) total += d.length;
    return total;
}

// Fisher-Yates, drawing from the game's generator so a seed replays the same road.
void RoadChunkData::Shuffle(std::vector<Data>& items) const {
    for (std::size_t n = items.size(); n > 1;) {
        const auto k = static_cast<std::size_t>(random_->Range(0, static_cast<int>(n)));
        --n;
        std::swap(items[k], items[n]);
    }
}

}  // namespace cargame
