/*
 * Exercises the rules GameData puts on the player's state: limits on currency, ownership of cars,
 * the chest queue, counters that do not fall, and rewards paid once. SetUp starts a GameData and
 * hooks a counter to its currency event, so tests check both the resulting value and whether
 * listeners were told. Where a test must show that nothing needs writing, it calls AutoSave first
 * to clear the marks left by starting, then looks at the records' dirty flags. Tests that need
 * other tables or constants change the settings before calling Start, and get a second GameData
 * that the counter does not follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/state/GameData.h"
#include "foundation/state/GameDataTestSupport.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {
namespace {

using testing::GameDataFolderTest;
using testing::TestGameDataSettings;

class GameDataRulesTest : public GameDataFolderTest {
protected:
    // The base SetUp must run before Start, which comes from the same base. The listener is added
    // afterwards, so the count covers what the test itself does.
    void SetUp() override {
        GameDataFolderTest::SetUp();
        data = Start();
        data->onCurrencyChanged.Add([this] { ++currencyNotifications; });
    }

    // Tells whether a record has changes not yet written. A name that matches no record fails the
    // test, so a misspelt name cannot slip through where false is expected.
    bool IsDirty(const std::string& fileName) const {
        for (const StoreData* record : data->Store().StoreDataList())
            if (record->FileName() == fileName) return record->IsDirty();
        ADD_FAILURE() << "no record " << fileName;
        return false;
    }

    std::unique_ptr<GameData> data;
    int currencyNotifications = 0;
};

TEST_F(GameDataRulesTest, AddingCurrencyNotifiesAndSettingDoesNot) {
    // The default balance is 500, so 250 more gives 750.
    data->AddCurrency(CurrencyID::COIN, 250);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 750);
    EXPECT_EQ(currencyNotifications, 1);

    // Setting is silent: code that uses SetCurrency has to call NotifyCurrencyChanged itself if
    // listeners should hear of it.
    data->SetCurrency(CurrencyID::POWER, 42);
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), 42);
    EXPECT_EQ(currencyNotifications, 1);
    data->NotifyCurrencyChanged();
    EXPECT_EQ(currencyNotifications, 2);
}

TEST_F(GameDataRulesTest, SpendingNeedsEnoughAndNeverLeavesANegativeBalance) {
    struct Case {
        int balance;
        int price;
        bool spent;
        int after;
    };
    const std::vector<Case> cases = {
        {100, 100, true, 0},     // exactly enough
        {100, 30, true, 70},     // more than enough
        {100, 101, false, 100},  // one short
        {0, 1, false, 0},        // nothing held
        {0, 0, true, 0},         // a free price
        {50, -20, false, 50},    // a negative spend would be a gift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price));
        data->SetCurrency(CurrencyID::GEM, c.balance);
        const int before = currencyNotifications;
        EXPECT_EQ(data->ConsumeCurrency(CurrencyID::GEM, c.price), c.spent);
        EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), c.after);
        // Refused spending is silent. A price of 0 counts as spent, so it notifies although the
        // balance stays the same.
        EXPECT_EQ(currencyNotifications - before, c.spent ? 1 : 0);
    }
}

TEST_F(GameDataRulesTest, LosingMoreCupsThanHeldLeavesZero) {
    data->AddCurrency(CurrencyID::CUP, 4);
    // The loss is larger than the 4 cups added, so the balance stops at 0 rather than going
    // negative. Such a limited change still notifies, which is why two notifications are expected
    // below.
    data->AddCurrency(CurrencyID::CUP, data->GetGameReward(3)->cup);  // last place: -10
    EXPECT_EQ(data->GetCurrency(CurrencyID::CUP), 0);
    EXPECT_EQ(currencyNotifications, 2);

    data->SetCurrency(CurrencyID::COIN, -5);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 0);
    // At the top of the range one more coin has to be held at INT_MAX, because signed overflow is
    // undefined behaviour.
    data->SetCurrency(CurrencyID::COIN, INT_MAX);
    data->AddCurrency(CurrencyID::COIN, 1);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), INT_MAX);
}

TEST_F(GameDataRulesTest, RealMoneyIsNeverHeld) {
    // Clears the marks from starting; without this the dirty check at the end would fail whatever
    // the MONEY calls did.
    ASSERT_TRUE(data->AutoSave());
    data->AddCurrency(CurrencyID::MONEY, 5);
    data->SetCurrency(CurrencyID::MONEY, 5);
    // Even a price of 0 is refused here, unlike the free price in the gem cases above.
    EXPECT_FALSE(data->ConsumeCurrency(CurrencyID::MONEY, 0));
    EXPECT_EQ(data->GetCurrency(CurrencyID::MONEY), 0);
    EXPECT_FALSE(IsDirty("CurrencyData"));
}

TEST_F(GameDataRulesTest, ListenersCanBeRemovedAlsoWhileTheyAreCalled) {
    int once = 0;
    // Declared before the listener because the lambda captures it by reference. It gets its real
    // value when Add returns, which is before the first call.
    ListenerList<>::Handle handle = 0;
    handle = data->onCurrencyChanged.Add([&] {
        ++once;
        EXPECT_TRUE(data->onCurrencyChanged.Remove(handle));
    });
    // During the first call the listener removes itself; the second no longer reaches it. The
    // fixture's own listener must still get both, so a removal in the middle of a round may not
    // make the list skip others.
    data->AddCurrency(CurrencyID::COIN, 1);
    data->AddCurrency(CurrencyID::COIN, 1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(currencyNotifications, 2);
    EXPECT_FALSE(data->onCurrencyChanged.Remove(handle));

    // The raise operations of the other lists call their listeners.
    int others = 0;
    for (ListenerList<>* list : {&data->onStarChanged, &data->onVipDataChanged, &data->onPriceUpdated,
                                 &data->onPropCountChanged, &data->onCardCountChanged})
        list->Add([&] { ++others; });
    data->NotifyStarChanged();
    data->notifyVipDataChanged();
    data->notifyPriceUpdated();
    data->NotifyPropCountChanged();
    data->NotifyCardCountChanged();
    EXPECT_EQ(others, 5);
}

TEST_F(GameDataRulesTest, FragmentsOfACarNotOwnedMakeItOwnedWithoutACurrencyNotification) {
    // The item names its car by text, "QIJI", which has to be matched to the CarID. The first
    // fragments are enough to own the car.
    data->AddCommonItem(CommonItemData(ItemType::CarFragment, "QIJI", ItemQualityID::GREEN, 2));
    EXPECT_TRUE(data->IsCarOwned(CarID::QIJI));
    EXPECT_EQ(data->GetCarFragmentCount(CarID::QIJI), 2);
    EXPECT_EQ(currencyNotifications, 0);

    // An empty handful gives no car.
    data->AddCarFragment(CarID::YEREN, 0);
    data->AddCarFragment(CarID::YEREN, -3);
    EXPECT_FALSE(data->IsCarOwned(CarID::YEREN));
    // Taking 0 succeeds even for a car that is not owned, and must not create an entry for it as a
    // side effect.
    EXPECT_TRUE(data->MinusCarFragment(CarID::YEREN, 0));
    EXPECT_FALSE(data->IsCarOwned(CarID::YEREN));
}

TEST_F(GameDataRulesTest, TakingFragmentsNeedsEnough) {
    data->AddCarFragment(CarID::QIJI, 10);
    // Refusal is all or nothing: 11 from 10 leaves all 10 in place.
    EXPECT_FALSE(data->MinusCarFragment(CarID::QIJI, 11));
    EXPECT_EQ(data->GetCarFragmentCount(CarID::QIJI), 10);
    // Taking -1 would add a fragment, so negative amounts are refused, although 0 is accepted.
    EXPECT_FALSE(data->MinusCarFragment(CarID::QIJI, -1));
    EXPECT_EQ(data->GetCarFragmentCount(CarID::QIJI), 10);
    EXPECT_TRUE(data->MinusCarFragment(CarID::QIJI, 4));
    EXPECT_EQ(data->GetCarFragmentCount(CarID::QIJI), 6);
    EXPECT_TRUE(data->MinusCarFragment(CarID::QIJI, 6));
    EXPECT_EQ(data->GetCarFragmentCount(CarID::QIJI), 0);
    // Ownership outlasts the fragments: using up the last one does not take the car away.
    EXPECT_TRUE(data->IsCarOwned(CarID::QIJI));
}

TEST_F(GameDataRulesTest, RewardItemsByKind) {
    // The 99 is the item's count, yet a whole car brings no fragments, as the zero below shows.
    data->AddCommonItem(CommonItemData(CarID::HUOJIAN, 99));
    EXPECT_TRUE(data->IsCarOwned(CarID::HUOJIAN));
    EXPECT_EQ(data->GetCarFragmentCount(CarID::HUOJIAN), 0);

    data->AddCommonItem(CommonItemData(CurrencyID::GEM, 15));
    // 20 gems by default plus 15. The single notification comes from the gems; adding the car
    // raised none.
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 35);
    EXPECT_EQ(currencyNotifications, 1);

    // Chests and props change nothing in the player state.
    ASSERT_TRUE(data->AutoSave());
    // Two checks work together from here: the dump shows that no value changed, and the clean
    // flags show that no record was marked for writing either.
    const auto before = data->ToDumpJson();
    data->AddCommonItem(CommonItemData(ItemType::Chest, "GOLD", ItemQualityID::PURPLE, 1));
    data->AddCommonItem(CommonItemData(ItemType::Prop, "anything", ItemQualityID::GREEN, 4));
    EXPECT_EQ(data->ToDumpJson(), before);
    for (const StoreData* record : data->Store().StoreDataList()) EXPECT_FALSE(record->IsDirty()) << record->FileName();
}

TEST_F(GameDataRulesTest, BuyingACarAddsAndSelectsIt) {
    data->BuyCar(CarID::BENMA);
    EXPECT_TRUE(data->IsCarOwned(CarID::BENMA));
    EXPECT_TRUE(data->IsCarUsed(CarID::BENMA));
    EXPECT_FALSE(data->IsCarUsed(CarID::DIBIAOZUIQIANG));
    // Raises the level to 1 so that a second purchase which started the car afresh would show up
    // as level 0.
    data->AddCarLevel(CarID::BENMA);

    // Buying an owned car again keeps its progress.
    data->BuyCar(CarID::BENMA);
    EXPECT_EQ(data->GetCarLevel(CarID::BENMA), 1);
}

TEST_F(GameDataRulesTest, GeneralChestsFillTheFirstEmptySlotUntilTheQueueIsFull) {
    std::vector<ChestID> added;
    data->onGeneralChestAdded.Add([&](ChestID id) { added.push_back(id); });
    // Four chests fill the queue, whose slots are numbered 0 to 3.
    for (const ChestID id : {ChestID::SILVER, ChestID::GOLD, ChestID::EPIC, ChestID::RAINBOW})
        EXPECT_EQ(data->AddGeneralChest(id), id);
    EXPECT_TRUE(data->IsGeneralChestFull());
    EXPECT_EQ(added, (std::vector<ChestID>{ChestID::SILVER, ChestID::GOLD, ChestID::EPIC, ChestID::RAINBOW}));

    // A full queue keeps the win out: same id back, nothing changed, nothing counted, nothing to write.
    ASSERT_TRUE(data->AutoSave());
    // The return value is the same id as for a chest that was added, so it cannot tell a caller
    // whether there was room; IsGeneralChestFull does that.
    EXPECT_EQ(data->AddGeneralChest(ChestID::LEGEND), ChestID::LEGEND);
    EXPECT_EQ(added.size(), 4u);
    EXPECT_EQ(data->GetGeneralChestQueue(),
              (StoreChestData::GeneralQueue{ChestID::SILVER, ChestID::GOLD, ChestID::EPIC, ChestID::RAINBOW}));
    EXPECT_FALSE(IsDirty("ChestData"));

    // An emptied slot is the next one filled.
    data->ResetGeneralChest(1);
    // Slot 1 held GOLD and is now the one gap, so LEGEND lands there and the other chests keep
    // their places.
    data->AddGeneralChest(ChestID::LEGEND);
    EXPECT_EQ(data->GetGeneralChestQueue()[1], ChestID::LEGEND);
}

TEST_F(GameDataRulesTest, OneGeneralChestOpensAtATime) {
    data->AddGeneralChest(ChestID::SILVER);
    data->AddGeneralChest(ChestID::GOLD);

    EXPECT_FALSE(data->SetGeneralChestOpenning(2));  // empty slot
    EXPECT_FALSE(data->SetGeneralChestOpenning(4));  // no such slot
    EXPECT_FALSE(data->HasGeneralChestOpening());

    // Moves the clock on, so that the start time recorded next differs from the time the records
    // began with.
    engine::Clock::Advance(600);
    ASSERT_TRUE(data->SetGeneralChestOpenning(1));
    const engine::DateTime started = engine::Clock::Now();
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), 1);
    EXPECT_EQ(data->GetOpeningGeneralChestID(), ChestID::GOLD);
    // The countdown is kept as the moment the wait began, not as the time left.
    EXPECT_EQ(data->GetChestCountdown(ChestID::GOLD), started);

    // Neither another slot nor the same one restarts the wait.
    engine::Clock::Advance(600);
    // Ten more minutes have passed, so a restarted wait would show as a later start time.
    EXPECT_FALSE(data->SetGeneralChestOpenning(0));
    EXPECT_FALSE(data->SetGeneralChestOpenning(1));
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), 1);
    EXPECT_EQ(data->GetChestCountdown(ChestID::GOLD), started);

    // A video takes 30 minutes off the wait; a non-positive amount takes nothing.
    data->MinusChestTime(ChestID::GOLD, 30);
    // Shortening the wait moves its start back: 30 minutes are 1800 seconds. A negative amount
    // would lengthen it, so the next call must change nothing.
    EXPECT_EQ(data->GetChestCountdown(ChestID::GOLD), started.AddSeconds(-1800));
    data->MinusChestTime(ChestID::GOLD, -30);
    EXPECT_EQ(data->GetChestCountdown(ChestID::GOLD), started.AddSeconds(-1800));

    // Emptying another slot keeps the opening; opening the opening slot ends it.
    data->ResetGeneralChest(0);
    // Emptying slot 0 does not shift the queue, so the opening index still points at the same
    // chest.
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), 1);
    data->ResetGeneralChest(1);
    EXPECT_FALSE(data->HasGeneralChestOpening());
    EXPECT_EQ(data->GetOpeningGeneralChestID(), ChestID::NONE);
    EXPECT_EQ(data->GetGeneralChestQueue(),
              (StoreChestData::GeneralQueue{ChestID::NONE, ChestID::NONE, ChestID::NONE, ChestID::NONE}));
}

TEST_F(GameDataRulesTest, FreeAndRacerChests) {
    // Without this step the free chest's time could equal its starting value and the check would
    // prove nothing.
    engine::Clock::Advance(3600);
    data->OpenFreeChest();
    EXPECT_EQ(data->GetChestCountdown(ChestID::FREE), engine::Clock::Now());

    for (int race = 1; race <= 12; ++race) {
        // Checked before the race's chest is added. In round 10 the count is 9 and opening is
        // refused; in round 11 it is 10 and allowed. Rounds 11 and 12 also show that the count
        // stops at 10.
        EXPECT_EQ(data->CanOpenRacer(), race > 10) << race;
        data->AddRacerChest();
        EXPECT_EQ(data->GetRacerChestCount(), std::min(race, 10));
    }
    EXPECT_TRUE(data->CanOpenRacer());
    data->OpenRacerChest();
    EXPECT_TRUE(data->IsGotRacer());
    EXPECT_FALSE(data->CanOpenRacer());
}

TEST_F(GameDataRulesTest, StatisticsNeverFall) {
    const StatisticsID id = StatisticsID::TotalFinishCount;
    struct Step {
        const char* what;
        std::function<void(GameData&)> apply;
        int expected;
    };
    // The steps run in order on one object, so every expected value builds on the step before.
    // With a value, UpdateStatistics keeps the larger of the two; without one, it counts up by
    // one. AddStatistics ignores amounts below zero, and both stop at INT_MAX. SetStatisticsValue
    // is the one call here that may lower a counter, from 11 to 1.
    const std::vector<Step> steps = {
        {"start at 5", [=](GameData& d) { d.SetStatisticsValue(id, 5); }, 5},
        {"update to a lower value", [=](GameData& d) { d.UpdateStatistics(id, 3); }, 5},
        {"update to the same value", [=](GameData& d) { d.UpdateStatistics(id, 5); }, 5},
        {"update to a higher value", [=](GameData& d) { d.UpdateStatistics(id, 8); }, 8},
        {"add zero", [=](GameData& d) { d.AddStatistics(id, 0); }, 8},
        {"add a negative value", [=](GameData& d) { d.AddStatistics(id, -4); }, 8},
        {"add two", [=](GameData& d) { d.AddStatistics(id, 2); }, 10},
        {"count one", [=](GameData& d) { d.UpdateStatistics(id); }, 11},
        {"set lower, unconditionally", [=](GameData& d) { d.SetStatisticsValue(id, 1); }, 1},
        {"at the top of the range", [=](GameData& d) { d.SetStatisticsValue(id, INT_MAX); }, INT_MAX},
        {"count one past the top", [=](GameData& d) { d.UpdateStatistics(id); }, INT_MAX},
        {"add past the top", [=](GameData& d) { d.AddStatistics(id, 100); }, INT_MAX},
    };
    for (const Step& step : steps) {
        step.apply(*data);
        EXPECT_EQ(data->GetStatisticsValue(id), step.expected) << step.what;
    }

    // A cup loss does not lower the day's cup counter.
    data->AddStatistics(StatisticsID::DailyCupCount, 30);
    // The reward for last place carries -10 cups, which the counter ignores, so it stays at 30.
    data->AddStatistics(StatisticsID::DailyCupCount, data->GetGameReward(3)->cup);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyCupCount), 30);
}

TEST_F(GameDataRulesTest, TheDailyRaceCounterInLotteryCycles) {
    struct Case {
        int races;
        int index;
        int cycles;
    };
    // A cycle is three races long. Seven races are two full cycles with one race over, so the
    // index is 7 % 3 = 1 and the count 7 / 3 = 2.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {7, 1, 2}, {9, 0, 3}}) {
        data->SetStatisticsValue(StatisticsID::DailyRacingCount, c.races);
        EXPECT_EQ(data->GetDailyRacingCount(), c.races);
        EXPECT_EQ(data->GetWorldCupMax(), 3);
        EXPECT_EQ(data->GetWorldCupIndex(), c.index) << c.races << " races";
        EXPECT_EQ(data->GetWorldCupCount(), c.cycles) << c.races << " races";
    }
}

TEST_F(GameDataRulesTest, ABrokenCycleLengthDoesNotStopTheGame) {
    GameDataSettings settings = TestGameDataSettings();
    settings.consts = DBGameConst{};  // WORLD_CUP_COUNT 0
    auto broken = Start(settings);
    broken->SetStatisticsValue(StatisticsID::DailyRacingCount, 4);
    // A cycle length of 0 would mean dividing by zero in both index and count. The index then
    // reads 0 and the count gives the plain number of races, 4.
    EXPECT_EQ(broken->GetWorldCupMax(), 0);
    EXPECT_EQ(broken->GetWorldCupIndex(), 0);
    EXPECT_EQ(broken->GetWorldCupCount(), 4);
}

TEST_F(GameDataRulesTest, RaceRewardsByFinishingPosition) {
    for (int position = 0; position < 4; ++position) {
        const DBGameReward* reward = data->GetGameReward(position);
        ASSERT_NE(reward, nullptr) << position;
        // Positions count from 0 while the table's ranks count from 1, so position 1 is second
        // place. Anything outside 0 to 3 gives null, which callers have to check.
        EXPECT_EQ(reward->rank, position + 1);
    }
    EXPECT_EQ(data->GetGameReward(1)->coin, 200);
    EXPECT_EQ(data->GetGameReward(4), nullptr);
    EXPECT_EQ(data->GetGameReward(-1), nullptr);

    GameDataSettings settings = TestGameDataSettings();
    // With no tables at all the lookup must give null instead of following the null pointer.
    settings.db = nullptr;
    EXPECT_EQ(Start(settings)->GetGameReward(0), nullptr);
}

TEST_F(GameDataRulesTest, ARankRewardIsPaidOnce) {
    // One call does three things: it returns the item, pays it into the player's state and marks
    // the rank as paid. The gems go from 20 to 30, with one notification.
    auto item = data->GetRankReward(RankID::BRONZEii);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType, ItemType::Currency);
    EXPECT_EQ(item->currencyID, CurrencyID::GEM);
    EXPECT_EQ(item->count, 10);
    EXPECT_EQ(item->itemQuality, ItemQualityID::BLUE);
    EXPECT_TRUE(data->IsGotRank(RankID::BRONZEii));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 30);
    EXPECT_EQ(currencyNotifications, 1);

    EXPECT_EQ(data->GetRankReward(RankID::BRONZEii), nullptr);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 30);

    // NONE and a rank the table does not hold pay nothing and are not marked.
    EXPECT_EQ(data->GetRankReward(RankID::NONE), nullptr);
    EXPECT_EQ(data->GetRankReward(RankID::GOLDi), nullptr);
    // The mark must stay off when nothing was paid, since a marked rank gives no reward
    // afterwards.
    EXPECT_FALSE(data->IsGotRank(RankID::GOLDi));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 30);
}

TEST_F(GameDataRulesTest, ARankRewardUsesTheItemTheRankTableBuilt) {
    auto db = testing::SmallGameDB();
    // The amount 77 differs from the 10 gems seen for another rank, which makes the source of the
    // reward plain: 20 + 77 = 97.
    auto item = std::make_shared<const CommonItemData>(CurrencyID::GEM, 77);
    db->DBRanks[3].commonItem = item;  // BRONZEiii
    GameDataSettings settings = TestGameDataSettings();
    settings.db = db;
    auto withItems = Start(settings);
    // Compares pointers, so the very object held by the table must come back, not an equal copy.
    EXPECT_EQ(withItems->GetRankReward(RankID::BRONZEiii), item);
    EXPECT_EQ(withItems->GetCurrency(CurrencyID::GEM), 97);
}

TEST_F(GameDataRulesTest, LoadingGuidesAndFirstTimeFlags) {
    ASSERT_NE(data->GetLoadingGuide(LoadingGuideID::Boost), nullptr);
    EXPECT_EQ(data->GetLoadingGuide(LoadingGuideID::Boost)->icon, "guide_boost");
    EXPECT_EQ(data->GetLoadingGuide(LoadingGuideID::ChangeLane)->icon, "guide_lane");
    // A guide without a row in the test tables gives null, so callers need a check before reading
    // its icon.
    EXPECT_EQ(data->GetLoadingGuide(LoadingGuideID::AirTricks), nullptr);

    data->ControlGuideFinish();
    data->FirstPlay();
    EXPECT_TRUE(data->IsControlGuideFinished());
    EXPECT_TRUE(data->IsPlayOnce());
    // Still false after the other two flags were set, which shows that the flags are stored apart.
    EXPECT_FALSE(data->IsChestQuickOpenOnce());
    data->FirstQuickOpenChest();
    EXPECT_TRUE(data->IsChestQuickOpenOnce());
}

TEST_F(GameDataRulesTest, MissionRewardsAndSignIn) {
    EXPECT_FALSE(data->IsMissionGotReward(12));
    data->SetMissionGotReward(12, true);
    EXPECT_TRUE(data->IsMissionGotReward(12));
    // The mark can be taken back, unlike the first-time flags above, which are set by calls
    // without an argument.
    data->SetMissionGotReward(12, false);
    EXPECT_FALSE(data->IsMissionGotReward(12));

    data->SetSigned();
    EXPECT_TRUE(data->IsSigned());
    // SetSigned marks the sign-in but does not raise the count of signed days.
    EXPECT_EQ(data->GetSignedCount(), 0);
}

TEST_F(GameDataRulesTest, PowerTimeMarks) {
    data->SetPowerUpdateTime(TimerDataType::Power, "2024-03-15 09:00:00");
    EXPECT_EQ(data->GetPowerUpdateTime(TimerDataType::Power), "2024-03-15 09:00:00");
    // Each timer type has its own mark: changing Power leaves PKPoint at the time the test began.
    EXPECT_EQ(data->GetPowerUpdateTime(TimerDataType::PKPoint), "2024-03-15 10:30:00");
    EXPECT_TRUE(IsDirty("TimeData"));
}

}  // namespace
}  // namespace cargame
