#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"

namespace cargame {

class GameDB;

// Chooses and orders the road chunks of each race from the road-chunk table: ordinary (general) pieces, and
// special ones that unlock with the player's rank, each kind capped by its maximum of the game constants.
// Every special chunk comes after the general chunks of its interval; general chunks then fill the road to
// ROAD_LENGTH metres.
class RoadChunkData {
public:
    // The length the filling aims at, in metres.
    static constexpr std::int32_t ROAD_LENGTH = 720;

    // One chunk chosen for the road; every copy is a record of its own.
    struct Data {
        std::int32_t interval = 0;  // general chunks placed in front of a special chunk
        std::int32_t length = 0;    // metres along the road
        std::string path;           // template under "Roads/": root + "/" + templateName
    };

    // Every draw (copies, cuts, shuffles, filling) comes from `random`, the game's seeded generator unless a test
    // gives its own, so a seed gives the same road; it must outlive the service.
    explicit RoadChunkData(const GameDB& db, engine::Random& random = engine::Random::Global());

    // The chunks of one road, in road order, for a player at `currentRank`. Empty when no chunk is available.
    std::vector<Data> GetRoadChunks(RankID currentRank) const;
    // The copies of one kind that a player at `currentRank` gets, cut down to the kind's maximum.
    std::vector<Data> SiftChunks(RoadChunkID id, const std::vector<DBRoadChunk>& items, RankID currentRank) const;
    static bool IsUnlocked(const DBRoadChunk& data, RankID currentRank);
    static Data ConvertToData(const DBRoadChunk& item);
    // The most chunks of a kind one road holds; kinds outside PROP..MOBILITY count as GENERAL.
    std::int32_t GetMax(RoadChunkID id) const;
    // When `data` is not empty, moves one of its records, chosen uniformly, into `target` at `index`; returns
    // whether it did.
    bool InsertChunk(std::vector<Data>& data, std::vector<Data>& target, std::size_t index) const;
    static std::int32_t GetLength(const std::vector<Data>& items);

    std::vector<DBRoadChunk> allChunks;
    // The rows of each kind, in table order; a kind without rows has an empty list.
    std::map<RoadChunkID, std::vector<DBRoadChunk>> chunks;

private:
    void Shuffle(std::vector<Data>& items) const;

    DBGameConst consts_;
    engine::Random* random_;
};

}  // namespace cargame
