/*
 * Looks up chest rows, measures countdowns, rolls rewards and opens the chests held in slots.
 * Catalogue rows are copied at construction, while countdowns, the slot queue and gems are read
 * from GameData on each call. A slot's chest must be the opening one before it can be opened:
 * OpenGeneralChest then waits for the timeout, while gems or a video can end the wait through
 * OpenEarly. None of the opening methods calls DealRewards itself, so granting the contents is a
 * separate step.
 */
#include "progression/chests/ChestData.h"

#include "engine/assets/Reflect.h"
#include "foundation/save/StoreChestData.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {

namespace {

// A chest that would open within this many minutes is opened by one video, so the video button says so.
constexpr int VIDEO_OPEN_NOW_MINUTES = 60;

// Guards the indexing of the chest queue: the methods that read a slot come through this check
// first, directly or by way of IsOpening.
bool IsSlot(int slot) {
    return slot >= 0 && slot < StoreChestData::CHEST_MAX;
}

}  // namespace

// The reward table is built from the dbLevelRewards member, not from the database rows, so that
// member must be declared before it and already carry its items.
ChestData::ChestData(const GameDB& db, GameData& data, engine::Random& random, const DebugSwitches& debug)
    : dbLevelRewards(WithRewardItems(db.DBChestRewards)),
      map(ByKind(db.DBChests)),
      data(data),
      random(random),
      debug(debug),
      rewardTable(dbLevelRewards) {
    // Without a constants row the member keeps its initial value. At zero or less, a video does
    // not shorten the wait but goes straight to opening the chest.
    if (!db.DBGameConsts.empty()) watchVideoMinusMinutes = db.DBGameConsts.front().WATCH_VIDEO_MINUS_MINUTES;
}

std::vector<DBChestReward> ChestData::WithRewardItems(const std::vector<DBChestReward>& rows) {
    std::vector<DBChestReward> copy = rows;
    AttachCommonItems(copy);
    return copy;
}

std::map<ChestID, DBChest> ChestData::ByKind(const std::vector<DBChest>& rows) {
    std::map<ChestID, DBChest> byKind;
    // When two rows share an id, the later one replaces the earlier.
    for (const DBChest& row : rows) byKind[row.id] = row;
    return byKind;
}

// ---- catalogue

const DBChest& ChestData::GetChestByID(ChestID id) const {
    const auto found = map.find(id);
    if (found == map.end())
        throw engine::ContentError("DBChests: no row for chest " + std::string(engine::EnumToName(id)));
    return found->second;
}

std::string ChestData::GetName(ChestID id) const {
    return StrData::GetStr(GetChestByID(id).name);
}

const std::string& ChestData::GetIcon(ChestID id) const {
    return GetChestByID(id).icon;
}

int ChestData::GetUpgradePrice(ChestID id) const {
    // The check comes first, so a kind that cannot be upgraded costs 0 without needing a row.
    return CanUpgrade(id) ? GetChestByID(id).upgradePrice : 0;
}

bool ChestData::CanUpgrade(ChestID id) {
    return id >= ChestID::SILVER && id < ChestID::RAINBOW;
}

ChestID ChestData::GetUpgradedChestID(ChestID id) {
    // Relies on the kinds from SILVER to RAINBOW having consecutive values in upgrade order.
    // RAINBOW, like a kind below SILVER, comes back unchanged.
    return CanUpgrade(id) ? static_cast<ChestID>(static_cast<int>(id) + 1) : id;
}

bool ChestData::IsOpening(int slot) const {
    return IsSlot(slot) && data.GetGeneralChestOpeningIndex() == slot;
}

// ---- timers

ChestTimer ChestData::TimerOf(ChestID id) const {
    // The countdown is stored by chest kind, not by slot, so GetSlotState asks IsOpening before it
    // trusts the timeout.
    return ChestTimer(data.GetChestCountdown(id), GetChestByID(id).time);
}

bool ChestData::IsTimeout(ChestID id) const {
    // The switch affects this answer alone; the remaining time and the gem price still follow the
    // stored countdown.
    if (debug.CHEST_INFINITE) return true;
    return TimerOf(id).IsTimeout(engine::Clock::Now());
}

ChestTimer::Span ChestData::GetTimeSpan(ChestID id) const {
    return TimerOf(id).GetTimeSpan(engine::Clock::Now());
}

int ChestData::GetRemainingMinutes(ChestID id) const {
    return ChestTimer::MinutesOf(GetTimeSpan(id));
}

std::string ChestData::GetRemainingTime(ChestID id) const {
    return ChestTimer::FormatRemaining(GetTimeSpan(id), StrData::GetStr(STR::TIME_HOUR),
                                       StrData::GetStr(STR::TIME_MINUTE), StrData::GetStr(STR::TIME_SECOND));
}

int ChestData::GetNeedGemForQuickOpen(ChestID id) const {
    return ChestTimer::QuickOpenPrice(GetRemainingMinutes(id));
}

STR ChestData::GetVideoButtonKey(ChestID id) const {
    // 60 minutes left gives OPEN_NOW, 61 gives SKIP1H. The video itself works with
    // watchVideoMinusMinutes, so label and result agree when that is 60 as well.
    return GetRemainingMinutes(id) <= VIDEO_OPEN_NOW_MINUTES ? STR::OPEN_NOW : STR::SKIP1H;
}

// ---- rewards

std::vector<CommonItemData> ChestData::GetRewards(ChestID id) {
    return rewardTable.Roll(id, random);
}

// Each roll draws from the random generator again, so a screen must show the list returned here; a
// second GetRewards call may give other items than the player received.
std::vector<CommonItemData> ChestData::DealRewards(ChestID id) {
    std::vector<CommonItemData> rewards = GetRewards(id);
    for (const CommonItemData& item : rewards) data.AddCommonItem(item);
    return rewards;
}

void ChestData::UpdateStatistics(ChestID id) {
    switch (id) {
        case ChestID::GOLD:
            data.UpdateStatistics(StatisticsID::TotalGoldChestCount);
            break;
        case ChestID::EPIC:
            data.UpdateStatistics(StatisticsID::TotalEpicChestCount);
            break;
        case ChestID::LEGEND:
            data.UpdateStatistics(StatisticsID::TotalLegendChestCount);
            break;
        case ChestID::RAINBOW:
            data.UpdateStatistics(StatisticsID::TotalRainbowChestCount);
            break;
        // Kinds without a total of their own still reach the daily count below.
        default:
            break;
    }
    data.UpdateStatistics(StatisticsID::DailyChestCount);
}

// ---- holdings

bool ChestData::OpenFreeChest() {
    if (!IsTimeout(ChestID::FREE)) return false;
    data.OpenFreeChest();
    return true;
}

bool ChestData::OpenRacerChest() {
    if (!data.CanOpenRacer()) return false;
    data.OpenRacerChest();
    return true;
}

ChestSlotState ChestData::GetSlotState(int slot) const {
    if (!IsSlot(slot)) return ChestSlotState::Empty;
    const ChestID id = data.GetGeneralChestQueue()[static_cast<size_t>(slot)];
    // An empty slot is settled here, before IsTimeout would look up a catalogue row for NONE.
    if (IsNone(id)) return ChestSlotState::Empty;
    if (!IsOpening(slot)) return ChestSlotState::Waiting;
    return IsTimeout(id) ? ChestSlotState::Ready : ChestSlotState::Opening;
}

bool ChestData::SetGeneralChestOpenning(int slot) {
    return data.SetGeneralChestOpenning(slot);
}

ChestID ChestData::OpeningChestIn(int slot) const {
    if (!IsOpening(slot)) return ChestID::NONE;
    return data.GetGeneralChestQueue()[static_cast<size_t>(slot)];
}

ChestID ChestData::OpenGeneralChest(int slot) {
    const ChestID id = OpeningChestIn(slot);
    if (IsNone(id) || !IsTimeout(id)) return ChestID::NONE;
    // The id was read beforehand because the reset empties the slot.
    data.ResetGeneralChest(slot);
    return id;
}

ChestData::QuickOpen ChestData::QuickOpenGeneralChest(int slot, const Opener& open) {
    QuickOpen outcome;
    outcome.id = OpeningChestIn(slot);
    if (IsNone(outcome.id)) return outcome;
    // Marked before the balance is checked, so an attempt that fails for lack of gems uses up the
    // first time too.
    if (!data.IsChestQuickOpenOnce()) data.FirstQuickOpenChest();
    outcome.price = GetNeedGemForQuickOpen(outcome.id);
    if (data.GetCurrency(CurrencyID::GEM) < outcome.price) {
        outcome.result = QuickOpenResult::NotEnoughGems;
        return outcome;
    }
    // The gems are taken after the slot is seen to have let go of its chest, so a failed opening
    // costs nothing.
    if (!OpenEarly(slot, outcome.id, open)) {
        outcome.result = QuickOpenResult::NotOpening;
        return outcome;
    }
    data.ConsumeCurrency(CurrencyID::GEM, outcome.price);
    outcome.result = QuickOpenResult::Opened;
    return outcome;
}

ChestData::Video ChestData::WatchedVideoForGeneralChest(int slot, const Opener& open) {
    Video outcome;
    outcome.id = OpeningChestIn(slot);
    if (IsNone(outcome.id)) return outcome;
    // With 60 minutes per video, a chest with 90 left is shortened, while one with exactly 60 left
    // is opened at once.
    if (watchVideoMinusMinutes > 0 && watchVideoMinusMinutes < GetRemainingMinutes(outcome.id)) {
        data.MinusChestTime(outcome.id, watchVideoMinusMinutes);
        outcome.result = VideoResult::Shortened;
        return outcome;
    }
    outcome.result = OpenEarly(slot, outcome.id, open) ? VideoResult::Opened : VideoResult::NotOpening;
    return outcome;
}

// A given opener has to empty the slot itself; without one the slot is reset here. Success is read
// from the slot's state afterwards, so an opener that leaves the chest in place counts as a
// failure.
bool ChestData::OpenEarly(int slot, ChestID id, const Opener& open) {
    if (open) {
        open(id);
    } else {
        data.ResetGeneralChest(slot);
    }
    return IsNone(OpeningChestIn(slot));
}

}  // namespace cargame
