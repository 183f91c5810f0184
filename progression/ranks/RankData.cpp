/*
 * Places a cup balance on a table of rising thresholds and decides which one-time rewards can be
 * paid. Neither cups nor collected marks are kept here: both are read from GameData on each call,
 * so answers follow the player's state at once. Lookups by id use the index built in the
 * constructor, while threshold searches scan the rows in table order. The test switch replaces the
 * balance for ranks and reward checks alike, yet race cups still go to the real one.
 */
#include "progression/ranks/RankData.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {

namespace {

std::string NameOf(RankID id) {
    const std::string_view name = engine::EnumToName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace

RankData::RankData(const GameDB& db, GameData& data, const DebugSwitches& debug)
    : dbRanks(db.DBRanks), data(data), debug(debug) {
    AttachCommonItems(dbRanks);
    // emplace ignores an id that is already present, so with duplicate rows the first answers
    // lookups, while the scans still visit both.
    for (size_t i = 0; i < dbRanks.size(); ++i) map.emplace(dbRanks[i].id, i);
    rankCount = static_cast<int>(dbRanks.size());
}

const DBRank* RankData::GetRankByID(RankID id) const {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &dbRanks[it->second];
}

const DBRank& RankData::RowOf(RankID id, const char* operation) const {
    const DBRank* row = GetRankByID(id);
    if (!row) throw engine::ContentError(std::string("RankData::") + operation + ": no rank row for " + NameOf(id));
    return *row;
}

int RankData::GetCupCount() const {
    if (debug.RANK_TEST) {
        // A test rank without a row falls through to the real balance, whereas GetCurrentRank
        // returns null in that case.
        if (const DBRank* test = GetRankByID(debug.testRank)) return test->cupCount;
    }
    return data.GetCurrency(CurrencyID::CUP);
}

const DBRank* RankData::GetCurrentRank() const {
    if (debug.RANK_TEST) return GetRankByID(debug.testRank);
    return GetRankByCupCount(GetCupCount());
}

const DBRank* RankData::GetRankByCupCount(int cupCount) const {
    RankID candidate = RankID::BRONZEi;
    for (const DBRank& row : dbRanks) {
        // Stopping here relies on ascending thresholds. With rows at 0, 100 and 250, a count of
        // 120 passes the first two and stops at 250, leaving the 100 row as the candidate.
        if (row.cupCount > cupCount) break;
        // NONE shares the lowest threshold with BRONZEi; it is never a player's rank.
        if (row.id != RankID::NONE) candidate = row.id;
    }
    return GetRankByID(candidate);
}

const DBRank* RankData::GetNextRank() const {
    const DBRank* current = GetCurrentRank();
    if (!current) return nullptr;
    // Needs rank ids numbered without gaps; past the last one the lookup finds no row and gives
    // null.
    return GetRankByID(static_cast<RankID>(static_cast<int>(current->id) + 1));
}

bool RankData::IsMax() const {
    const DBRank* current = GetCurrentRank();
    return current && current->id >= RankID::LEGENDARYv;
}

const std::string& RankData::GetIcon(RankID id) const {
    return RowOf(id, "GetIcon").icon;
}

STR RankData::GetName(RankID id) const {
    return RowOf(id, "GetName").name;
}

int RankData::GetLevel(RankID id) const {
    return RowOf(id, "GetLevel").level;
}

int RankData::AddRaceCups(int position) {
    const DBGameReward* reward = data.GetGameReward(position);
    if (!reward) return 0;
    data.AddCurrency(CurrencyID::CUP, reward->cup);
    // The counter never falls, so a lost race leaves it as it was.
    data.AddStatistics(StatisticsID::DailyCupCount, reward->cup);
    // This is the row's value, not the change in balance: a loss of 10 from a balance of 5 still
    // returns -10.
    return reward->cup;
}

int RankData::RewardUnreceivedCount() const {
    const int cups = GetCupCount();
    int count = 0;
    for (const DBRank& row : dbRanks) {
        // Same conditions as CanReceiveReward, with the cups read once before the loop; keep the
        // two in step.
        if (row.id != RankID::NONE && !data.IsGotRank(row.id) && row.cupCount <= cups) ++count;
    }
    return count;
}

bool RankData::CanReceiveReward(RankID id) const {
    if (id == RankID::NONE) return false;
    const DBRank* row = GetRankByID(id);
    return row && !data.IsGotRank(id) && row->cupCount <= GetCupCount();
}

std::shared_ptr<const CommonItemData> RankData::ReceiveReward(RankID id) {
    // The rank screen offers the button only in this state; the check here keeps a second tap, or a tap on a
    // rank whose cups were lost meanwhile, from paying.
    if (!CanReceiveReward(id)) {
        engine::Log::Warning("ReceiveReward: the reward of " + NameOf(id) + " cannot be collected now");
        return nullptr;
    }
    return data.GetRankReward(id);
}

}  // namespace cargame
