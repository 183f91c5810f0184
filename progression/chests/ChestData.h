#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/Enums.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/Rows.h"
#include "foundation/state/DebugSwitches.h"
#include "progression/chests/ChestRewardTable.h"
#include "progression/chests/ChestTimer.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

class GameData;

// What a general chest slot shows.
enum class ChestSlotState {
    Empty,    // no chest
    Waiting,  // a chest that has not been set opening
    Opening,  // the opening chest, still counting down
    Ready,    // the opening chest, its wait over: it can be opened
};

// The chests: the catalogue and reward tables of the game database, the timers measured from the marks of the
// chest record, the rewards of one opening, and the rules of the three ways to hold a chest:
// - the free chest (FREE), ready a fixed time after it was last opened;
// - the daily racer chest (DAILY), ready once a day after 10 races;
// - the general chests in four slots, one of them opening at a time.
// All chest state lives in the chest record behind GameData; this service keeps only its tables.
//
// The bootstrap connects GameData::onGeneralChestAdded to UpdateStatistics; this service does not connect
// itself, so the statistics are counted once.
class ChestData {
public:
    // Reads the chest rows and builds the reward item of every reward row. `data` and `random` must outlive
    // this object; `random` draws the rewards (the game passes engine::Random::Global()).
    ChestData(const GameDB& db, GameData& data, engine::Random& random, const DebugSwitches& debug = {});
    ChestData(const ChestData&) = delete;
    ChestData& operator=(const ChestData&) = delete;

    // The reward rows, each with its reward item (commonItem).
    const std::vector<DBChestReward> dbLevelRewards;
    // Chest kind -> its row.
    const std::map<ChestID, DBChest> map;

    // ---- catalogue
    // The row of `id`; a kind without a row (NONE) throws engine::ContentError.
    const DBChest& GetChestByID(ChestID id) const;
    // The localised name.
    std::string GetName(ChestID id) const;
    // Name of the chest's sprite (the sprite manager of the screens turns it into a sprite).
    const std::string& GetIcon(ChestID id) const;
    // Gems to upgrade a lottery chest of this kind: the row's price, and 0 for a kind that cannot be upgraded.
    int GetUpgradePrice(ChestID id) const;
    // SILVER, GOLD, EPIC and LEGEND can be upgraded one step; RAINBOW is the best kind and has nothing above it.
    static bool CanUpgrade(ChestID id);
    // The next better kind (SILVER -> GOLD -> EPIC -> LEGEND -> RAINBOW); `id` itself when it cannot be upgraded.
    static ChestID GetUpgradedChestID(ChestID id);
    // NONE marks an empty slot.
    static bool IsNone(ChestID id) { return id == ChestID::NONE; }
    // `slot` is the general queue's opening slot.
    bool IsOpening(int slot) const;

    // ---- timers (the free mark for FREE, the general mark for every other kind; waits from the rows)
    // The chest can be opened: its wait has passed, or CHEST_INFINITE is on.
    bool IsTimeout(ChestID id) const;
    // (mark + wait) - now; zero or negative once the wait has passed.
    ChestTimer::Span GetTimeSpan(ChestID id) const;
    // The span's total minutes, truncated toward zero.
    int GetRemainingMinutes(ChestID id) const;
    // The countdown text, with the unit texts of the string table ("2h5m", "4m59s", "30s").
    std::string GetRemainingTime(ChestID id) const;
    // One gem per whole five minutes left; 0 once ready.
    int GetNeedGemForQuickOpen(ChestID id) const;
    // The caption of the video button of the quick-open offer: OPEN_NOW when at most 60 minutes remain (one
    // video will do), SKIP1H otherwise.
    STR GetVideoButtonKey(ChestID id) const;

    // ---- rewards
    // A new list of the items of one opening (ChestRewardTable::Roll); counts of currencies vary per opening.
    std::vector<CommonItemData> GetRewards(ChestID id);
    // Opening a chest: GetRewards, then every item is given to the player in order (a chest item among them
    // gives nothing), so the rewards are owned before anything is shown. Returns the items for the
    // presentation.
    std::vector<CommonItemData> DealRewards(ChestID id);
    // A chest entered a general slot: GOLD, EPIC, LEGEND and RAINBOW raise their career counter; every kind
    // raises DailyChestCount.
    void UpdateStatistics(ChestID id);

    // ---- the three holdings, as the screens apply them. An operation that is refused changes nothing.
    // Free chest: when ready, restarts its wait and returns true; the caller then deals FREE.
    bool OpenFreeChest();
    // Racer chest: when CanOpenRacer, marks it taken today and returns true; the caller then deals DAILY.
    bool OpenRacerChest();
    // General slot state at the current moment; Empty for a slot outside the queue.
    ChestSlotState GetSlotState(int slot) const;
    // Sets the chest of `slot` opening, only when the slot holds one and no chest is opening.
    bool SetGeneralChestOpenning(int slot);
    // The opening chest of `slot` when Ready: empties the slot, ends the opening and returns its kind, which
    // the caller deals. NONE (nothing changes) otherwise.
    ChestID OpenGeneralChest(int slot);

    enum class QuickOpenResult {
        Opened,         // slot emptied, opening ended, price paid; the caller deals `id`
        NotEnoughGems,  // the player is shown INSUFFICIENT_GEM; nothing changed but the first-use flag
        NotOpening,     // the slot is not the opening one
    };
    struct QuickOpen {
        QuickOpenResult result = QuickOpenResult::NotOpening;
        ChestID id = ChestID::NONE;
        int price = 0;
    };
    // What opens a chest bought early: the screen that empties the slot and starts the presentation. Without
    // one the slot is simply emptied; an opener that leaves the chest in its slot (a stale offer) opens nothing.
    using Opener = std::function<void(ChestID)>;
    // Opens the opening chest of `slot` at once for GetNeedGemForQuickOpen gems. Records the first use of the
    // quick open (even when the gems are short). The chest is opened first, then the gems are taken.
    QuickOpen QuickOpenGeneralChest(int slot, const Opener& open = {});

    enum class VideoResult {
        Shortened,   // the wait shrank by WATCH_VIDEO_MINUS_MINUTES
        Opened,      // no more than one video's minutes were left: slot emptied, opening ended; deal `id`
        NotOpening,  // the slot is not the opening one
    };
    struct Video {
        VideoResult result = VideoResult::NotOpening;
        ChestID id = ChestID::NONE;
    };
    // After a rewarded video watched to the end for the opening chest of `slot`.
    Video WatchedVideoForGeneralChest(int slot, const Opener& open = {});

    int WatchVideoMinusMinutes() const { return watchVideoMinusMinutes; }

private:
    ChestTimer TimerOf(ChestID id) const;
    // The kind in `slot` when it is the opening slot; NONE otherwise.
    ChestID OpeningChestIn(int slot) const;
    // Runs the opener (or empties the slot); true when the chest has left its slot.
    bool OpenEarly(int slot, ChestID id, const Opener& open);

    static std::vector<DBChestReward> WithRewardItems(const std::vector<DBChestReward>& rows);
    static std::map<ChestID, DBChest> ByKind(const std::vector<DBChest>& rows);

    GameData& data;
    engine::Random& random;
    const DebugSwitches debug;
    const ChestRewardTable rewardTable;
    int watchVideoMinusMinutes = 0;
};

}  // namespace cargame
