#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "foundation/db/Enums.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/Rows.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/TimerDataType.h"
#include "foundation/state/DebugSwitches.h"
#include "foundation/state/ListenerList.h"

namespace cargame {

struct CommonItemData;

// What the player state needs from the rest of the game, handed over at creation so that it reaches into no
// registry and tests build it directly.
struct GameDataSettings {
    // Race rewards, loading guides and the rank table (with the rank reward items, when the rank service has
    // built them). May be null in tests that need none of these.
    std::shared_ptr<const GameDB> db;
    // The constants row (GameConstData::GetData()). When not given, the first constants row of `db`, if any.
    std::optional<DBGameConst> consts;
    DebugSwitches debug;
    // True when the mission is a daily one (its collected flag clears at the day roll-over). Not set: every
    // mission keeps its flag.
    std::function<bool(int missionId)> isDailyMission;
};

// The player's persistent state: the nine save records behind one set of operations, with the change
// notifications the screens listen to. Creating it runs the start of the game: the new-player defaults, the
// stored records over them (unless CLEAR_STORAGE), the day roll-over on the first start of a day, and today's
// day stored. After every frame the bootstrap calls AutoSave, which writes the records changed in the frame.
//
// Balances, fragments and counters never go below zero through these operations: a spend larger than the
// balance is refused (and reported false), and a loss larger than the balance stops at zero.
class GameData {
public:
    static constexpr int SETTINGS_VERSION = 1;

    // Raised after a currency balance changed (the top bar redraws coins, gems and power).
    ListenerList<> onCurrencyChanged;
    // Raise operations exist for these; nothing in the game raises or listens to them yet.
    ListenerList<> onStarChanged;
    ListenerList<> onVipDataChanged;
    ListenerList<> onPriceUpdated;
    ListenerList<> onPropCountChanged;
    ListenerList<> onCardCountChanged;
    // Raised when a chest entered a general chest slot (AddGeneralChest). The start-up connects the chest
    // statistics (ChestData::UpdateStatistics) and then the analytics event here: both live in layers above.
    ListenerList<ChestID> onGeneralChestAdded;
    // Raised once when the records of a frame cannot be saved (a full disk, a folder that cannot be written):
    // they stay in memory and are tried again every frame. onSaveResumed follows once saving works again.
    ListenerList<> onSaveFailed;
    ListenerList<> onSaveResumed;

    // Raised after the day rolled over while the game runs (CheckNewDay): the daily counters, missions, racer
    // chest and sign-in are the new day's, and the screens showing them refresh.
    ListenerList<> onNewDay;

    // Loads the player's records from the data folder (engine::DataDir) and applies the day roll-over.
    explicit GameData(GameDataSettings settings = {});
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- notifications
    void NotifyCurrencyChanged();
    void NotifyStarChanged();
    void notifyVipDataChanged();
    void notifyPriceUpdated();
    void NotifyPropCountChanged();
    void NotifyCardCountChanged();

    // ---- saving
    // Writes every record changed since its last write, in list order. False when a write failed (that record
    // is tried again at the next call).
    bool AutoSave();
    // Records whose file could not be read at start: each was kept aside and started from the defaults.
    const std::vector<DamagedRecord>& DamagedRecords() const;
    // The damaged records not reported yet, then forgets them, so the player is told once.
    std::vector<DamagedRecord> TakeDamagedRecords();

    // ---- currencies
    int GetCurrency(CurrencyID id) const;
    // Sets the balance without a notification (the power service notifies itself). A negative value is
    // stored as 0. MONEY is never held.
    void SetCurrency(CurrencyID id, int value);
    // balance += count, then onCurrencyChanged. A negative count (cups lost in a race) stops at 0.
    void AddCurrency(CurrencyID id, int count);
    // balance -= count, then onCurrencyChanged. Callers ask CurrencyData::IsEnough first; a spend larger than
    // the balance, or a negative one, is refused: nothing changes and the result is false.
    bool ConsumeCurrency(CurrencyID id, int count);

    // ---- day and time marks
    bool IsNewDay() const;
    void UpdateLastDay();
    // The day roll-over of a game that runs past midnight (the clock asks every second): when today is later
    // than the stored day, every record starts the new day as at a first start, today is stored and onNewDay
    // is raised. Returns whether the day rolled over.
    bool CheckNewDay();
    // This start of the game was the first of its day: the roll-over ran when the state was created.
    bool StartedNewDay() const { return startedNewDay; }
    std::string GetPowerUpdateTime(TimerDataType type) const;
    void SetPowerUpdateTime(TimerDataType type, const std::string& text);

    // ---- cars
    // Zero-based level.
    int GetCarLevel(CarID id) const;
    void AddCarLevel(CarID id);
    bool IsCarOwned(CarID id) const;
    // The car is the selected one.
    bool IsCarUsed(CarID id) const;
    void SetUsedCarID(CarID id);
    CarID GetUsedCarID() const;
    void AddCarToList(CarID id);
    // Fragments of a car the player does not own make it owned. A count of 0 or less changes nothing.
    void AddCarFragment(CarID id, int count);
    // Refused (false, nothing changes) when the car has fewer fragments than `count`, or `count` is negative.
    bool MinusCarFragment(CarID id, int count);
    int GetCarFragmentCount(CarID id) const;
    // Adds the car when it is not owned, then selects it.
    void BuyCar(CarID id);

    // ---- chests
    // Daily racer chest.
    int GetRacerChestCount() const;
    bool CanOpenRacer() const;
    bool IsGotRacer() const;
    void OpenRacerChest();
    // One more race toward the racer chest, at most 10.
    void AddRacerChest();
    // Free chest: restarts its wait from now.
    void OpenFreeChest();
    // General chest queue.
    const StoreChestData::GeneralQueue& GetGeneralChestQueue() const;
    bool IsGeneralChestFull() const;
    // Puts the chest into the first empty slot, raises onGeneralChestAdded; a full
    // queue changes nothing. Returns `id` in both cases.
    ChestID AddGeneralChest(ChestID id);
    bool HasGeneralChestOpening() const;
    // Starts opening the chest in `slot` now. Refused (false) for an empty slot or a slot outside the queue,
    // and while another chest is opening: one chest opens at a time and its wait must not restart.
    bool SetGeneralChestOpenning(int slot);
    // Empties the slot; when it is the opening slot, the opening ends.
    void ResetGeneralChest(int slot);
    // -1 when no chest is opening.
    int GetGeneralChestOpeningIndex() const;
    // NONE when no chest is opening.
    ChestID GetOpeningGeneralChestID() const;
    // The start mark of the free chest for FREE, of the opening general chest for any other kind.
    engine::DateTime GetChestCountdown(ChestID id) const;
    // Moves that mark `minutes` earlier (the wait shrinks by as much); 0 or fewer minutes change nothing.
    void MinusChestTime(ChestID id, int minutes);

    // ---- reward items
    // Car: the car is added. Currency: the amount is added (onCurrencyChanged). CarFragment: the fragments
    // are added (the car becomes owned). Prop and Chest: nothing; a chest is opened by the screen handing it out.
    void AddCommonItem(const CommonItemData& item);

    // ---- race and rank rewards
    // The reward of a finishing position (0 = first place); null when the database has no row for it.
    const DBGameReward* GetGameReward(int position) const;
    bool IsGotRank(RankID id) const;
    // Marks the rank collected and adds its gem reward; returns the item for the reward popup. Pays nothing
    // (null) for a rank without a row, for NONE, and for a rank already collected, so a reward is paid once.
    std::shared_ptr<const CommonItemData> GetRankReward(RankID id);

    // ---- guides and first-time flags
    // The first loading guide with that id, or null.
    const DBLoadingGuide* GetLoadingGuide(LoadingGuideID id) const;
    bool IsControlGuideFinished() const;
    void ControlGuideFinish();
    bool IsPlayOnce() const;
    void FirstPlay();
    bool IsChestQuickOpenOnce() const;
    void FirstQuickOpenChest();

    // ---- missions
    void SetMissionGotReward(int missionID, bool got);
    bool IsMissionGotReward(int missionID) const;

    // ---- statistics: never fall through AddStatistics and UpdateStatistics
    // current + addValue; 0 or less changes nothing.
    void AddStatistics(StatisticsID id, int addValue);
    // current + 1.
    void UpdateStatistics(StatisticsID id);
    // Stores `value` only when it is greater than the current value.
    void UpdateStatistics(StatisticsID id, int value);
    // Stores unconditionally.
    void SetStatisticsValue(StatisticsID id, int value);
    int GetStatisticsValue(StatisticsID id) const;

    // ---- sign-in
    int GetSignedCount() const;
    bool IsSigned() const;
    void SetSigned();

    // ---- daily race counter and the lottery cycle (WORLD_CUP_COUNT races)
    int GetDailyRacingCount() const;
    int GetWorldCupMax() const;
    // Position of the day's next race in the current cycle, 0 at its start.
    int GetWorldCupIndex() const;
    // Cycles completed today.
    int GetWorldCupCount() const;

    // ---- support
    // The whole player state as printed by `--dump-state`, keys in this order:
    // {"currencies":{"COIN":n,"GEM":n,"POWER":n,"CUP":n},
    //  "cars":{"used":"NAME","owned":{"NAME":{"level":n,"fragments":n},...}},
    //  "chests":{"openingIndex":n,"queue":["NONE",...],"racerCount":n,"isGotRacer":b,"freeCountdown":"text",
    //            "generalCountdown":"text"},
    //  "rank":{"current":"NAME","collected":["NAME",...]},
    //  "guide":{"isControlFinished":b,"isPlayOnce":b,"isChestQuickOpenOnce":b},
    //  "missions":{"id":b,...}, "statistics":{"NAME":n,...}, "sign":{"signedCount":n,"signed":b},
    //  "time":{"lastDay":n,"powerUpdateTime":"text"}}
    // Maps list what the records hold, in their stored order; enums are written by value name.
    nlohmann::ordered_json ToDumpJson() const;

    // The records themselves, read-only (support tools and tests).
    const SaveStore& Store() const { return store; }
    const DebugSwitches& Debug() const { return debug; }

private:
    static std::optional<DBGameConst> ConstsOf(const GameDataSettings& settings);
    static StoreSettings MakeStoreSettings(const std::optional<DBGameConst>& consts, const DebugSwitches& debug,
                                           std::function<bool(int)> isDailyMission);
    // WORLD_CUP_COUNT as a divisor: a missing or broken constant counts as cycles of one race.
    int CycleLength() const;
    // The rank the player's cups reach (testRank with RANK_TEST), as the rank screen shows it.
    RankID CurrentRank() const;
    const DBRank* FindRank(RankID id) const;
    // SaveStore hands out its records through non-const accessors only; the const operations read through this.
    SaveStore& Records() const { return const_cast<SaveStore&>(store); }

    std::shared_ptr<const GameDB> db;
    std::optional<DBGameConst> consts;
    DebugSwitches debug;
    SaveStore store;
    bool startedNewDay = false;
};

}  // namespace cargame
