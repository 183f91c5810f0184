/*
 * Runs the operations on the player's saved state: balances, cars, chests, rewards, statistics and
 * the day roll-over. The records live in the store; the functions here put checks, limits and
 * notifications around it, and changes made during play reach the disk through AutoSave. Larger
 * operations are built from smaller ones: a currency reward for a rank passes from GetRankReward
 * through AddCommonItem to AddCurrency and so obeys the limits of each. Race rewards, rank rows
 * and loading guides are looked up in the shared database instead, which is only read.
 */
#include "foundation/state/GameData.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "foundation/items/CommonItemData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {

namespace {

// Balances and counters are 32-bit on disk; sums stop at the ends of the range instead of wrapping.
int SaturatingSum(int value, long long delta) {
    // The addition is done in 64 bits, because two ints could overflow before the clamp saw the
    // result. 2147483647 + 5 gives 2147483652 here and is then cut back to 2147483647.
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// For log messages: a value without a name is written as its number, so the line still tells which
// id was meant.
std::string NameOf(CurrencyID id) {
    const std::string_view name = engine::EnumToName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

std::string NameOf(CarID id) {
    const std::string_view name = engine::EnumToName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace

// Members are made in the order the class declares them, and that order matters: consts and debug
// must exist before store, whose settings are built from them. The db pointer is copied, not
// moved, because ConstsOf reads settings.db afterwards; only the mission callback is moved out, at
// the last use of settings.
GameData::GameData(GameDataSettings settings)
    : db(settings.db),
      consts(ConstsOf(settings)),
      debug(settings.debug),
      store(MakeStoreSettings(consts, debug, std::move(settings.isDailyMission))) {
    if (!consts) engine::Log::Warning("GameData: no game constants; a new player starts with nothing");
    // The store's events are passed on through this object's own lists, so screens need not know
    // the store. Both callbacks hold `this`, so the object must stay at its address; the deleted
    // copy operations keep it there.
    store.onSaveFailed.Add([this] { onSaveFailed.Raise(); });
    store.onSaveResumed.Add([this] { onSaveResumed.Raise(); });
    // The new-player defaults go in first and the stored records are laid over them. The other way
    // round, the defaults would replace the player's progress.
    store.InitAll();
    // A save a killed run left half done is completed even when nothing is loaded, so it cannot land later
    // over what this run writes.
    if (debug.CLEAR_STORAGE) {
        store.CompleteInterruptedSave();
    } else {
        store.LoadAll();
    }
    // The answer is kept before today is stored, because UpdateLastDay moves the mark that
    // IsNewDay compares with. The reset follows the load so that it works on the player's records
    // and not on the defaults.
    startedNewDay = store.Time().IsNewDay();
    if (startedNewDay) store.ResetNewDayAll();
    store.Time().UpdateLastDay();
}

// Order matters: the records are reset, then today is stored so that the next call finds no new
// day, and only then are the listeners told, so they read the new day's values. startedNewDay
// stays as it was, since it speaks of the start of the game only.
bool GameData::CheckNewDay() {
    if (!store.Time().IsNewDay()) return false;
    store.ResetNewDayAll();
    store.Time().UpdateLastDay();
    onNewDay.Raise();
    return true;
}

// Constants handed over directly win over the database, of which only the first row is used. With
// neither, the result is empty, which the constructor logs and GetWorldCupMax reads as 0.
std::optional<DBGameConst> GameData::ConstsOf(const GameDataSettings& settings) {
    if (settings.consts) return settings.consts;
    if (settings.db && !settings.db->DBGameConsts.empty()) return settings.db->DBGameConsts.front();
    return std::nullopt;
}

StoreSettings GameData::MakeStoreSettings(const std::optional<DBGameConst>& consts, const DebugSwitches& debug,
                                          std::function<bool(int)> isDailyMission) {
    // Static, with its inputs as parameters, because it runs while the object is still being
    // built. Without constants the three initial amounts keep the defaults of StoreSettings.
    StoreSettings s;
    if (consts) {
        s.initialCoin = consts->INITIAL_COIN;
        s.initialGem = consts->INITIAL_GEM;
        s.initialPower = consts->INITIAL_POWER;
    }
    s.moreCurrencies = debug.MORE_CURRENCIES;
    s.chestInfinite = debug.CHEST_INFINITE;
    s.unlockCars = debug.UNLOCK_CARS;
    s.carTest = debug.CAR_TEST;
    s.testCar = debug.testCar;
    s.isDailyMission = std::move(isDailyMission);
    return s;
}

// ---- notifications

void GameData::NotifyCurrencyChanged() {
    onCurrencyChanged.Raise();
}
void GameData::NotifyStarChanged() {
    onStarChanged.Raise();
}
void GameData::notifyVipDataChanged() {
    onVipDataChanged.Raise();
}
void GameData::notifyPriceUpdated() {
    onPriceUpdated.Raise();
}
void GameData::NotifyPropCountChanged() {
    onPropCountChanged.Raise();
}
void GameData::NotifyCardCountChanged() {
    onCardCountChanged.Raise();
}

// ---- saving

bool GameData::AutoSave() {
    return store.AutoSave();
}

const std::vector<DamagedRecord>& GameData::DamagedRecords() const {
    return store.DamagedRecords();
}

std::vector<DamagedRecord> GameData::TakeDamagedRecords() {
    return store.TakeDamagedRecords();
}

// ---- currencies

int GameData::GetCurrency(CurrencyID id) const {
    return Records().Currency().GetCurrencyValue(id);
}

void GameData::SetCurrency(CurrencyID id, int value) {
    if (id == CurrencyID::MONEY) {
        engine::Log::Error("SetCurrency: MONEY is never held");
        return;
    }
    if (value < 0) {
        engine::Log::Error("SetCurrency: " + NameOf(id) + " " + std::to_string(value) + " stored as 0");
        value = 0;
    }
    store.Currency().SetCurrencyValue(id, value);
}

// With 3 cups held and a count of -10 the sum is -7 and 0 is stored. A gain that would pass the
// top of the int range stops there.
void GameData::AddCurrency(CurrencyID id, int count) {
    if (id == CurrencyID::MONEY) {
        engine::Log::Error("AddCurrency: MONEY is never held");
        return;
    }
    // A loss larger than the balance (the last place's cups at 0 cups) leaves 0, never a negative balance.
    store.Currency().SetCurrencyValue(id, std::max(0, SaturatingSum(GetCurrency(id), count)));
    // Raised even when the stored value came out the same, as for a count of 0 or a loss at an
    // empty balance.
    NotifyCurrencyChanged();
}

// Both refusals come before the write, so a false result means an untouched balance. A negative
// count has to be refused because subtracting it would add money. A count of 0 succeeds and still
// notifies.
bool GameData::ConsumeCurrency(CurrencyID id, int count) {
    if (id == CurrencyID::MONEY || count < 0) {
        engine::Log::Error("ConsumeCurrency: cannot spend " + std::to_string(count) + " " + NameOf(id));
        return false;
    }
    const int balance = GetCurrency(id);
    if (balance < count) {
        engine::Log::Error("ConsumeCurrency: " + std::to_string(count) + " " + NameOf(id) + " asked, " +
                           std::to_string(balance) + " held; nothing spent");
        return false;
    }
    // The checks above leave 0 <= count <= balance, so this difference needs neither a clamp nor a
    // wider type.
    store.Currency().SetCurrencyValue(id, balance - count);
    NotifyCurrencyChanged();
    return true;
}

// ---- day and time marks

bool GameData::IsNewDay() const {
    return Records().Time().IsNewDay();
}

void GameData::UpdateLastDay() {
    store.Time().UpdateLastDay();
}

std::string GameData::GetPowerUpdateTime(TimerDataType type) const {
    return Records().Time().GetPowerUpdateTime(type);
}

void GameData::SetPowerUpdateTime(TimerDataType type, const std::string& text) {
    store.Time().SetPowerUpdateTime(type, text);
}

// ---- cars

int GameData::GetCarLevel(CarID id) const {
    return Records().Car().GetLevel(id);
}

void GameData::AddCarLevel(CarID id) {
    store.Car().AddLevel(id);
}

bool GameData::IsCarOwned(CarID id) const {
    return Records().Car().isOwned(id);
}

bool GameData::IsCarUsed(CarID id) const {
    return Records().Car().GetUsedCarID() == id;
}

void GameData::SetUsedCarID(CarID id) {
    store.Car().SetUsedCarID(id);
}

CarID GameData::GetUsedCarID() const {
    return Records().Car().GetUsedCarID();
}

void GameData::AddCarToList(CarID id) {
    store.Car().AddCar(id);
}

void GameData::AddCarFragment(CarID id, int count) {
    // Fragments make a car owned, so an empty (or negative) handful must not hand out a car.
    if (count <= 0) {
        if (count < 0) engine::Log::Error("AddCarFragment: " + std::to_string(count) + " fragments of " + NameOf(id));
        return;
    }
    store.Car().AddFragment(id, count);
}

// True means the request was met, which includes a request for 0 fragments even when the car has
// none.
bool GameData::MinusCarFragment(CarID id, int count) {
    const int held = GetCarFragmentCount(id);
    if (count < 0 || held < count) {
        engine::Log::Error("MinusCarFragment: " + std::to_string(count) + " fragments of " + NameOf(id) + " asked, " +
                           std::to_string(held) + " held; nothing taken");
        return false;
    }
    // Taking nothing must not create an entry (which would make the car owned).
    if (count > 0) store.Car().MinusFragment(id, count);
    return true;
}

int GameData::GetCarFragmentCount(CarID id) const {
    return Records().Car().GetFragmentCount(id);
}

// Takes no payment: the caller spends the price first. For a car already owned this only selects
// it.
void GameData::BuyCar(CarID id) {
    if (!IsCarOwned(id)) store.Car().AddCar(id);
    store.Car().SetUsedCarID(id);
}

// ---- chests

int GameData::GetRacerChestCount() const {
    return Records().Chest().GetRacerCount();
}

bool GameData::CanOpenRacer() const {
    return Records().Chest().CanOpenRacer();
}

bool GameData::IsGotRacer() const {
    return Records().Chest().IsGotRacer();
}

void GameData::OpenRacerChest() {
    store.Chest().OpenRacer();
}

void GameData::AddRacerChest() {
    store.Chest().AddDailyCount();
}

void GameData::OpenFreeChest() {
    store.Chest().OpenFree();
}

const StoreChestData::GeneralQueue& GameData::GetGeneralChestQueue() const {
    return Records().Chest().GetGeneralQueue();
}

bool GameData::IsGeneralChestFull() const {
    return Records().Chest().IsGeneralFull();
}

// The returned id does not tell whether the chest found a slot; onGeneralChestAdded does. The full
// queue is tested first, so NONE is reported as an error only while there is room.
ChestID GameData::AddGeneralChest(ChestID id) {
    if (IsGeneralChestFull()) return id;
    if (id == ChestID::NONE) {
        engine::Log::Error("AddGeneralChest: NONE is no chest");
        return id;
    }
    // Listeners count chests from this event, so it is raised only when the store reports that the
    // chest went in.
    if (store.Chest().AddGeneral(id)) onGeneralChestAdded.Raise(id);
    return id;
}

bool GameData::HasGeneralChestOpening() const {
    return Records().Chest().HasGeneralChestOpening();
}

// The range is checked first because the next check indexes the queue with the slot. The state
// changes only after all three checks have passed.
bool GameData::SetGeneralChestOpenning(int slot) {
    const auto& queue = GetGeneralChestQueue();
    if (slot < 0 || slot >= static_cast<int>(queue.size())) {
        engine::Log::Error("SetGeneralChestOpenning: no chest slot " + std::to_string(slot));
        return false;
    }
    if (queue[static_cast<size_t>(slot)] == ChestID::NONE) {
        engine::Log::Error("SetGeneralChestOpenning: slot " + std::to_string(slot) + " is empty");
        return false;
    }
    if (HasGeneralChestOpening()) {
        engine::Log::Error("SetGeneralChestOpenning: slot " + std::to_string(GetGeneralChestOpeningIndex()) +
                           " is already opening");
        return false;
    }
    store.Chest().SetGeneralOpening(slot);
    return true;
}

void GameData::ResetGeneralChest(int slot) {
    StoreChestData& chest = store.Chest();
    if (slot == chest.GetGeneralOpeningIndex()) {
        chest.ResetGeneralOpen(slot);
        return;
    }
    // Another chest keeps opening: its wait is the player's and must not be lost.
    chest.MinusGeneral(slot);
    // Marks the record as changed, so that AutoSave writes the emptied slot.
    chest.SetDirty();
}

int GameData::GetGeneralChestOpeningIndex() const {
    return Records().Chest().GetGeneralOpeningIndex();
}

ChestID GameData::GetOpeningGeneralChestID() const {
    return Records().Chest().GetOpeningChestID();
}

engine::DateTime GameData::GetChestCountdown(ChestID id) const {
    return Records().Chest().GetCountdown(id);
}

void GameData::MinusChestTime(ChestID id, int minutes) {
    // A negative count would move the mark later and lengthen the wait.
    if (minutes <= 0) return;
    store.Chest().MinusCountdown(id, minutes);
}

// ---- reward items

void GameData::AddCommonItem(const CommonItemData& item) {
    switch (item.itemType) {
        case ItemType::Car:
            store.Car().AddCar(item.carID);
            break;
        case ItemType::Currency:
            // Goes through AddCurrency rather than the store to get its limits, its refusal of
            // MONEY and the notification. Fragments likewise go through AddCarFragment, which
            // keeps an empty count from handing out a car.
            AddCurrency(item.currencyID, item.count);
            break;
        case ItemType::CarFragment:
            AddCarFragment(item.carID, item.count);
            break;
        case ItemType::Prop:
        case ItemType::Chest:
            break;
    }
}

// ---- race and rank rewards

const DBGameReward* GameData::GetGameReward(int position) const {
    if (!db || db->DBGameRewards.empty()) return nullptr;
    if (position < 0 || position >= static_cast<int>(db->DBGameRewards.size())) {
        engine::Log::Error("GetGameReward: no reward for position " + std::to_string(position));
        return nullptr;
    }
    return &db->DBGameRewards[static_cast<size_t>(position)];
}

bool GameData::IsGotRank(RankID id) const {
    return Records().Rank().IsGot(id);
}

const DBRank* GameData::FindRank(RankID id) const {
    if (!db) return nullptr;
    const auto it = std::find_if(db->DBRanks.begin(), db->DBRanks.end(), [id](const DBRank& r) { return r.id == id; });
    return it == db->DBRanks.end() ? nullptr : &*it;
}

std::shared_ptr<const CommonItemData> GameData::GetRankReward(RankID id) {
    // Empty for an id without a name, which is why the missing-row message below falls back to the
    // number.
    const std::string name(engine::EnumToName(id));
    if (id == RankID::NONE) {
        engine::Log::Error("GetRankReward: NONE has no reward");
        return nullptr;
    }
    const DBRank* row = FindRank(id);
    if (!row) {
        engine::Log::Error("GetRankReward: no rank row for " +
                           (name.empty() ? std::to_string(static_cast<int>(id)) : name));
        return nullptr;
    }
    if (IsGotRank(id)) {
        engine::Log::Error("GetRankReward: the reward of " + name + " was already collected");
        return nullptr;
    }
    // The item built beforehand is preferred; a row without one gets its item made on the spot. It
    // is dereferenced below, so MakeCommonItem has to deliver one.
    std::shared_ptr<const CommonItemData> item = row->commonItem ? row->commonItem : MakeCommonItem(*row);
    // Marked as collected before the payment, because paying can raise onCurrencyChanged: a
    // listener that asks again then finds the rank collected and is refused.
    store.Rank().Got(id);
    AddCommonItem(*item);
    return item;
}

// ---- guides and first-time flags

const DBLoadingGuide* GameData::GetLoadingGuide(LoadingGuideID id) const {
    if (!db) return nullptr;
    const auto& guides = db->DBLoadingGuides;
    const auto it = std::find_if(guides.begin(), guides.end(), [id](const DBLoadingGuide& g) { return g.id == id; });
    return it == guides.end() ? nullptr : &*it;
}

bool GameData::IsControlGuideFinished() const {
    return Records().Guide().IsControlFinished();
}
void GameData::ControlGuideFinish() {
    store.Guide().ControlFinish();
}
bool GameData::IsPlayOnce() const {
    return Records().Guide().IsPlayOnce();
}
void GameData::FirstPlay() {
    store.Guide().FirstPlay();
}
bool GameData::IsChestQuickOpenOnce() const {
    return Records().Guide().IsChestQuickOpenOnce();
}
void GameData::FirstQuickOpenChest() {
    store.Guide().FirstQuickOpenChest();
}

// ---- missions

void GameData::SetMissionGotReward(int missionID, bool got) {
    store.Mission().SetMissionGot(missionID, got);
}

bool GameData::IsMissionGotReward(int missionID) const {
    return Records().Mission().IsMissionGot(missionID);
}

// ---- statistics

void GameData::AddStatistics(StatisticsID id, int addValue) {
    if (addValue <= 0) return;
    // With 7 stored, adding 3 passes 10 on, which is greater and gets stored. At the top of the
    // int range the sum stays the same, so nothing is written.
    UpdateStatistics(id, SaturatingSum(GetStatisticsValue(id), addValue));
}

void GameData::UpdateStatistics(StatisticsID id) {
    UpdateStatistics(id, SaturatingSum(GetStatisticsValue(id), 1));
}

// The second argument is a value to reach, not an amount to add: with 12 stored, passing 1 changes
// nothing, and passing 15 stores 15. This suits best results, and the two adding functions end
// here too.
void GameData::UpdateStatistics(StatisticsID id, int value) {
    if (value > GetStatisticsValue(id)) store.Statistics().SetStatisticsValue(id, value);
}

// The way to lower a statistic or set it back to 0, which the functions above cannot do.
void GameData::SetStatisticsValue(StatisticsID id, int value) {
    store.Statistics().SetStatisticsValue(id, value);
}

int GameData::GetStatisticsValue(StatisticsID id) const {
    return Records().Statistics().GetStatisticsValue(id);
}

// ---- sign-in

int GameData::GetSignedCount() const {
    return Records().Sign().GetSignedCount();
}
bool GameData::IsSigned() const {
    return Records().Sign().IsSigned();
}
void GameData::SetSigned() {
    store.Sign().SetSigned();
}

// ---- daily race counter

int GameData::GetDailyRacingCount() const {
    return GetStatisticsValue(StatisticsID::DailyRacingCount);
}

int GameData::GetWorldCupMax() const {
    return consts ? consts->WORLD_CUP_COUNT : 0;
}

// Keeps the two divisions below from dividing by zero. With a constant of 0 or less, each race is
// a cycle of its own: the index stays 0 and the cycle count equals the races.
int GameData::CycleLength() const {
    return std::max(1, GetWorldCupMax());
}

// With cycles of 5 races and 13 races counted, 13 % 5 gives index 3, and GetWorldCupCount gives 13
// / 5 = 2 finished cycles. Both follow from the race statistic, so they change with it and need no
// saving of their own.
int GameData::GetWorldCupIndex() const {
    return GetDailyRacingCount() % CycleLength();
}

int GameData::GetWorldCupCount() const {
    return GetDailyRacingCount() / CycleLength();
}

}  // namespace cargame
