#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"
#include "foundation/state/DebugSwitches.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

class GameData;
class GameDB;

// The rank ladder: cup thresholds from BRONZEi to LEGENDARYv. The player's cups (a currency) place them on
// it; the current rank unlocks cars and road chunks, and every rank pays a one-time gem reward that the player
// collects on the rank screen while the cups reach its threshold. A NONE row may head the table: it is never
// a player's rank, never shown and never pays.
class RankData {
public:
    // Reads the rank rows (ascending cupCount) and builds the gem reward item of each. `data` must outlive
    // this object.
    RankData(const GameDB& db, GameData& data, const DebugSwitches& debug = {});
    RankData(const RankData&) = delete;
    RankData& operator=(const RankData&) = delete;

    // The rows in table order, each with its reward item (commonItem).
    const std::vector<DBRank>& GetRanks() const { return dbRanks; }
    int GetRankCount() const { return rankCount; }
    // The row of `id`, or null.
    const DBRank* GetRankByID(RankID id) const;

    // The cup balance; with RANK_TEST the threshold of the test rank.
    int GetCupCount() const;
    // The rank the cups reach (the test rank with RANK_TEST); null only when the table has no row for it.
    const DBRank* GetCurrentRank() const;
    // The last rank, in table order, whose threshold `cupCount` reaches; BRONZEi below every threshold. Equal
    // thresholds resolve to the later row. Null when the table has no row for the result.
    const DBRank* GetRankByCupCount(int cupCount) const;
    // The rank one above the current one, or null at the top.
    const DBRank* GetNextRank() const;
    // The current rank is LEGENDARYv (the top of the ladder).
    bool IsMax() const;

    // Name of the rank's sprite.
    const std::string& GetIcon(RankID id) const;
    // The rank's name key; a rank without a row throws engine::ContentError.
    STR GetName(RankID id) const;
    // The number on the rank badge; a rank without a row throws engine::ContentError.
    int GetLevel(RankID id) const;

    // ---- cups after a race
    // Pays the cups of finishing position `position` (0 = first place): the row's cups are added to the
    // balance (a loss stops at 0) and the cups won count toward the day's cup counter (a loss does not lower
    // it). Returns the row's cups; 0, with nothing changed, when the reward table has no row for the position.
    int AddRaceCups(int position);

    // ---- one-time rewards
    // Ranks whose reward waits: not NONE, not collected, and the cups reach the threshold now.
    int RewardUnreceivedCount() const;
    // The rank's reward can be collected now: a rank of the table other than NONE, not collected yet, and the
    // cups reach its threshold.
    bool CanReceiveReward(RankID id) const;
    // Collects the rank's reward when CanReceiveReward holds: the rank is marked collected and its gems are
    // added. Returns the item for the reward popup, or null when nothing was paid.
    std::shared_ptr<const CommonItemData> ReceiveReward(RankID id);

private:
    const DBRank& RowOf(RankID id, const char* operation) const;

    std::vector<DBRank> dbRanks;
    std::map<RankID, size_t> map;  // id -> index of its first row in dbRanks
    int rankCount = 0;

    GameData& data;
    DebugSwitches debug;
};

}  // namespace cargame
