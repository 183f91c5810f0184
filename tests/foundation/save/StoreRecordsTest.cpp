/*
 * Covers the rules of each save record on its own: starting values, changes, refused input, day
 * changes and the changed mark. Most tests build one record, call Init for its defaults, act on it
 * and read the result back through its getters. A successful AutoSave clears the mark, so tests
 * call it first when they want to see whether the next step sets it again. Time comes from the
 * fixture's frozen clock and moves only when a test sets or advances it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::Hex;
using testing::TestNow;
using testing::TestSettings;

using StoreRecordsTest = testing::SaveFolderTest;

template <class K, class V>
std::vector<std::pair<K, V>> EntriesOf(const OrderedMap<K, V>& map) {
    // Copying into a vector makes the comparison cover the order of the entries as well as their
    // values.
    return {map.begin(), map.end()};
}

TEST_F(StoreRecordsTest, NewPlayerCurrenciesInTheirOrder) {
    StoreCurrencyData currencies(TestSettings());
    currencies.Init();
    const std::vector<std::pair<CurrencyID, int>> expected = {
        {CurrencyID::COIN, 500}, {CurrencyID::GEM, 20}, {CurrencyID::POWER, 60}, {CurrencyID::CUP, 0}};
    EXPECT_EQ(EntriesOf(currencies.Entries()), expected);
    // Reading a currency without an entry gives 0 and must not create the entry, as the next check
    // confirms.
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::MONEY), 0);
    EXPECT_FALSE(currencies.Entries().Contains(CurrencyID::MONEY));
    // New defaults are marked as changed, so a new player's file is written at the first save.
    EXPECT_TRUE(currencies.IsDirty());
}

TEST_F(StoreRecordsTest, MoreCurrenciesMultipliesCoinsAndGemsOnly) {
    StoreSettings settings = TestSettings();
    settings.moreCurrencies = true;
    StoreCurrencyData currencies(settings);
    currencies.Init();
    // The switch multiplies by 100: 500 coins become 50000 and 20 gems become 2000, while POWER
    // keeps its 60.
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::COIN), 50000);
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::GEM), 2000);
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::POWER), 60);
}

TEST_F(StoreRecordsTest, CurrencyArithmeticDoesNotClampButDoesNotWrap) {
    StoreCurrencyData currencies(TestSettings());
    currencies.Init();
    currencies.ConsumeCurrency(CurrencyID::GEM, 25);
    // Spending more than the balance goes through and leaves a debt: 20 - 25 = -5. Callers have to
    // check the balance beforehand.
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::GEM), -5);
    currencies.AddCurrency(CurrencyID::COIN, 250);
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::COIN), 750);

    currencies.SetCurrencyValue(CurrencyID::CUP, std::numeric_limits<int>::max() - 1);
    currencies.AddCurrency(CurrencyID::CUP, 10);
    // At the upper end the sum stops at the largest int. Plain addition would overflow, which is
    // undefined for signed numbers in C++.
    EXPECT_EQ(currencies.GetCurrencyValue(CurrencyID::CUP), std::numeric_limits<int>::max());
}

// The file holds a single entry, COIN with E8 03 = 1000. Loading writes over the defaults entry by
// entry, so a currency that the file does not mention keeps its starting amount and its place in
// the order. That works only because Init runs before Load.
TEST_F(StoreRecordsTest, StoredCoinsOnlyKeepTheOtherDefaults) {
    WriteBytes("CurrencyData", Hex("01 00 00 00  01 00 00 00  00 00 00 00 E8 03 00 00"));
    StoreCurrencyData currencies(TestSettings());
    currencies.Init();
    ASSERT_EQ(currencies.Load().result, LoadResult::Loaded);
    const std::vector<std::pair<CurrencyID, int>> expected = {
        {CurrencyID::COIN, 1000}, {CurrencyID::GEM, 20}, {CurrencyID::POWER, 60}, {CurrencyID::CUP, 0}};
    EXPECT_EQ(EntriesOf(currencies.Entries()), expected);
}

TEST_F(StoreRecordsTest, TimeDefaultsAreNowAndUnmarked) {
    StoreTimeData time;
    time.Init();
    EXPECT_EQ(time.GetLastDay(), 0);
    EXPECT_EQ(time.GetPowerUpdateTime(TimerDataType::Power), "2024-03-15 10:30:00");
    EXPECT_EQ(time.GetPowerUpdateTime(TimerDataType::PKPoint), "2024-03-15 10:30:00");
    // The cast makes a timer kind for which the record keeps no time; reading it gives an empty
    // string.
    EXPECT_EQ(time.GetPowerUpdateTime(static_cast<TimerDataType>(5)), "");
    // Unlike currencies, chests and cars, this record is not marked by its defaults.
    EXPECT_FALSE(time.IsDirty());
    // The last day starts at 0, so a new player's first check reports a new day.
    EXPECT_TRUE(time.IsNewDay());
}

TEST_F(StoreRecordsTest, NewDayStartsAtLocalMidnight) {
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 23, 59, 59));
    StoreTimeData time;
    time.Init();
    time.UpdateLastDay();
    EXPECT_TRUE(time.IsDirty());
    EXPECT_EQ(time.GetLastDay(), 19797);  // 2024-03-15 is day 19797 after 1970-01-01
    EXPECT_FALSE(time.IsNewDay());
    // One second takes 23:59:59 to midnight. The day number changes with the calendar date, not
    // after 24 hours have passed.
    engine::Clock::Advance(1);
    EXPECT_TRUE(time.IsNewDay());
}

TEST_F(StoreRecordsTest, AClockSetBackDoesNotRollTheSameDayOverTwice) {
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 12));
    StoreTimeData time;
    time.Init();
    time.UpdateLastDay();
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 14, 12));  // the player turns the clock back
    // The clock now shows day 19796, which is earlier than the stored 19797. Only a later day
    // counts as new; a plain inequality test would report one here.
    EXPECT_FALSE(time.IsNewDay());
    // An update with the clock set back must not lower the stored day. Otherwise returning to
    // March 15 would count as new again and the daily resets would run twice.
    time.UpdateLastDay();
    EXPECT_EQ(time.GetLastDay(), 19797);
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 18));  // and forward again, same day
    EXPECT_FALSE(time.IsNewDay());
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 16, 0));
    // Day 19798 is the first one past the stored day.
    EXPECT_TRUE(time.IsNewDay());
}

TEST_F(StoreRecordsTest, TimeMarksGoToTheirOwnFieldAndBadTextIsRefused) {
    StoreTimeData time;
    time.Init();
    time.SetPowerUpdateTime(TimerDataType::PKPoint, "2024-01-02 03:04:05");
    EXPECT_EQ(time.GetPowerUpdateTime(TimerDataType::PKPoint), "2024-01-02 03:04:05");
    EXPECT_EQ(time.GetPowerUpdateTime(TimerDataType::Power), "2024-03-15 10:30:00");
    EXPECT_TRUE(time.IsDirty());

    time.SetPowerUpdateTime(TimerDataType::Power, "15/03/2024 10:31");
    // The refused text leaves the earlier time in place and is reported in the log, so the record
    // does not end up with a time it could not load again.
    EXPECT_EQ(time.GetPowerUpdateTime(TimerDataType::Power), "2024-03-15 10:30:00");
    EXPECT_TRUE(LogContains("not a date-time"));
}

TEST_F(StoreRecordsTest, NewPlayerChests) {
    StoreChestData chests(TestSettings());
    chests.Init();
    EXPECT_EQ(chests.GetGeneralOpeningIndex(), StoreChestData::NO_OPENING);
    EXPECT_FALSE(chests.HasGeneralChestOpening());
    EXPECT_EQ(chests.GetOpeningChestID(), ChestID::NONE);
    const StoreChestData::GeneralQueue empty = {ChestID::NONE, ChestID::NONE, ChestID::NONE, ChestID::NONE};
    EXPECT_EQ(chests.GetGeneralQueue(), empty);
    EXPECT_EQ(chests.GetCountdown(ChestID::FREE), TestNow());
    // SILVER reads the countdown of the general queue, which is separate from the FREE one. Both
    // start at the current time.
    EXPECT_EQ(chests.GetCountdown(ChestID::SILVER), TestNow());
    EXPECT_EQ(chests.GetRacerCount(), 0);
    EXPECT_FALSE(chests.IsGotRacer());
    EXPECT_TRUE(chests.IsDirty());
}

TEST_F(StoreRecordsTest, NewChestGoesToTheFirstEmptySlot) {
    StoreChestData chests(TestSettings());
    chests.Init();
    chests.AddGeneral(ChestID::SILVER);
    chests.AddGeneral(ChestID::LEGEND);
    chests.AddGeneral(ChestID::GOLD);
    // Taking out slot 1 leaves a hole; the chests behind it do not move up, so their slot numbers
    // stay valid.
    chests.MinusGeneral(1);
    EXPECT_EQ(chests.GetGeneralQueue(),
              (StoreChestData::GeneralQueue{ChestID::SILVER, ChestID::NONE, ChestID::GOLD, ChestID::NONE}));

    // The search runs from slot 0, so EPIC lands in the hole at 1 and RAINBOW then takes slot 3,
    // the last empty one.
    EXPECT_TRUE(chests.AddGeneral(ChestID::EPIC));
    EXPECT_EQ(chests.GetGeneralQueue()[1], ChestID::EPIC);
    EXPECT_FALSE(chests.IsGeneralFull());
    EXPECT_TRUE(chests.AddGeneral(ChestID::RAINBOW));
    EXPECT_TRUE(chests.IsGeneralFull());

    // Saving clears the mark, which lets the check at the end show what the refused chest did.
    ASSERT_TRUE(chests.AutoSave());
    EXPECT_FALSE(chests.AddGeneral(ChestID::GOLD));
    EXPECT_EQ(chests.GetGeneralQueue(),
              (StoreChestData::GeneralQueue{ChestID::SILVER, ChestID::EPIC, ChestID::GOLD, ChestID::RAINBOW}));
    // A full queue turns the chest away and keeps its content, yet the call still marks the record
    // as changed.
    EXPECT_TRUE(chests.IsDirty());
}

TEST_F(StoreRecordsTest, OpeningAGeneralChest) {
    StoreChestData chests(TestSettings());
    chests.Init();
    chests.AddGeneral(ChestID::SILVER);
    chests.AddGeneral(ChestID::EPIC);
    // Moving the clock makes the opening time differ from the one set by Init, so a countdown that
    // was not updated would show.
    engine::Clock::Advance(90);
    chests.SetGeneralOpening(1);
    EXPECT_TRUE(chests.HasGeneralChestOpening());
    EXPECT_EQ(chests.GetOpeningChestID(), ChestID::EPIC);
    EXPECT_EQ(chests.GetCountdown(ChestID::EPIC), TestNow().AddSeconds(90));
    // Opening a general chest leaves the free chest's time alone.
    EXPECT_EQ(chests.GetCountdown(ChestID::FREE), TestNow());

    chests.MinusCountdown(ChestID::EPIC, 30);
    // The amount is in minutes: 10:31:30 less 30 minutes is 10:01:30, which may lie before the
    // current time.
    EXPECT_EQ(chests.GetCountdown(ChestID::EPIC), TestNow().AddSeconds(90 - 30 * 60));

    // This ends the opening and empties the slot in one call, leaving the other chest where it is.
    chests.ResetGeneralOpen(1);
    EXPECT_FALSE(chests.HasGeneralChestOpening());
    EXPECT_EQ(chests.GetGeneralQueue()[1], ChestID::NONE);
    EXPECT_EQ(chests.GetGeneralQueue()[0], ChestID::SILVER);
    EXPECT_EQ(chests.GetOpeningChestID(), ChestID::NONE);
}

TEST_F(StoreRecordsTest, SlotsOutsideTheQueueAreRefused) {
    StoreChestData chests(TestSettings());
    chests.Init();
    // The values lie just below the queue, just past its last slot 3, and far outside.
    for (const int index : {-1, 4, 100}) {
        chests.SetGeneralOpening(index);
        EXPECT_FALSE(chests.HasGeneralChestOpening()) << index;
        // Reaching the next round is part of the check: removing from a slot that does not exist
        // has to return without touching the queue.
        chests.MinusGeneral(index);
    }
    EXPECT_TRUE(LogContains("no chest slot 4"));
}

TEST_F(StoreRecordsTest, FreeChestTimer) {
    StoreChestData chests(TestSettings());
    chests.Init();
    engine::Clock::Advance(3600);
    chests.OpenFree();
    // Opening the free chest stores the current time, 11:30:00, as the start of its countdown.
    EXPECT_EQ(chests.GetCountdown(ChestID::FREE), TestNow().AddSeconds(3600));
    EXPECT_EQ(chests.FreeCountdownText(), "2024-03-15 11:30:00");
    chests.MinusCountdown(ChestID::FREE, 60);
    // Taking off 60 minutes brings it back to 10:30:00. The general countdown was never changed,
    // so it shows the same text.
    EXPECT_EQ(chests.FreeCountdownText(), "2024-03-15 10:30:00");
    EXPECT_EQ(chests.GeneralCountdownText(), "2024-03-15 10:30:00");
}

TEST_F(StoreRecordsTest, RacerChestCountsToTenOncePerDay) {
    StoreChestData chests(TestSettings());
    chests.Init();
    // Nine is one short of the ten needed.
    for (int i = 0; i < 9; ++i) chests.AddDailyCount();
    EXPECT_FALSE(chests.CanOpenRacer());
    chests.AddDailyCount();
    EXPECT_EQ(chests.GetRacerCount(), 10);
    EXPECT_TRUE(chests.CanOpenRacer());

    ASSERT_TRUE(chests.AutoSave());
    // The count stops at ten. Because the eleventh call changes nothing, it must not mark the
    // record either.
    chests.AddDailyCount();
    EXPECT_EQ(chests.GetRacerCount(), 10);
    EXPECT_FALSE(chests.IsDirty());
    EXPECT_TRUE(chests.CanOpenRacer());

    // Taking the chest sets a flag that blocks it for the rest of the day, even though the count
    // is still ten.
    chests.OpenRacer();
    EXPECT_TRUE(chests.IsGotRacer());
    EXPECT_FALSE(chests.CanOpenRacer());

    ASSERT_TRUE(chests.AutoSave());
    // The new day clears both the count and the flag, so another ten are needed.
    chests.ResetNewDay();
    EXPECT_EQ(chests.GetRacerCount(), 0);
    EXPECT_FALSE(chests.IsGotRacer());
    EXPECT_TRUE(chests.IsDirty());
}

TEST_F(StoreRecordsTest, ChestInfiniteOpensTheRacerChestUntilTaken) {
    StoreSettings settings = TestSettings();
    settings.chestInfinite = true;
    StoreChestData chests(settings);
    chests.Init();
    // The switch lifts the need for ten but leaves the taken flag in force, so the chest still
    // opens only once.
    EXPECT_TRUE(chests.CanOpenRacer());
    chests.OpenRacer();
    EXPECT_FALSE(chests.CanOpenRacer());
}

TEST_F(StoreRecordsTest, RandomChestKindIsSilverTwiceThenARareOne) {
    // A fixed seed makes the draws repeatable; without it, the check that all four rare kinds
    // appear could fail by chance.
    engine::Random::Global().Seed(1234);
    StoreChestData chests(TestSettings());
    std::set<ChestID> rare;
    // Three calls make a round, so the position in the pattern is carried from call to call inside
    // the record. It belongs to the running game and not to the save, hence no change mark at the
    // end.
    for (int round = 0; round < 200; ++round) {
        EXPECT_EQ(chests.GetRandomID(), ChestID::SILVER);
        EXPECT_EQ(chests.GetRandomID(), ChestID::SILVER);
        const ChestID id = chests.GetRandomID();
        EXPECT_TRUE(id == ChestID::GOLD || id == ChestID::EPIC || id == ChestID::LEGEND || id == ChestID::RAINBOW);
        rare.insert(id);
    }
    EXPECT_EQ(rare.size(), 4u);
    EXPECT_FALSE(chests.IsDirty());
}

TEST_F(StoreRecordsTest, NewPlayerOwnsTheFirstCar) {
    StoreCarData cars(TestSettings());
    cars.Init();
    EXPECT_EQ(cars.GetUsedCarID(), CarID::DIBIAOZUIQIANG);
    ASSERT_EQ(cars.Entries().Size(), 1u);
    EXPECT_TRUE(cars.isOwned(CarID::DIBIAOZUIQIANG));
    EXPECT_FALSE(cars.isOwned(CarID::XIEYANG));
    EXPECT_EQ(cars.GetLevel(CarID::DIBIAOZUIQIANG), 0);
    EXPECT_EQ(cars.GetFragmentCount(CarID::DIBIAOZUIQIANG), 0);
    EXPECT_TRUE(cars.IsDirty());
}

TEST_F(StoreRecordsTest, DebugSwitchesChangeTheStartingCars) {
    StoreSettings settings = TestSettings();
    settings.carTest = true;
    settings.testCar = CarID::HUOJIAN;
    settings.unlockCars = true;
    StoreCarData cars(settings);
    cars.Init();
    EXPECT_EQ(cars.GetUsedCarID(), CarID::HUOJIAN);
    ASSERT_EQ(cars.Entries().Size(), 15u);
    // The test car is entered first, and unlocking then adds the remaining cars without a second
    // entry for it: 15 in total.
    EXPECT_EQ(cars.Entries().begin()->first, CarID::HUOJIAN);
    for (int id = 0; id < 15; ++id) EXPECT_TRUE(cars.Entries().Contains(static_cast<CarID>(id))) << id;

    // A test car that is no car falls back to the first car instead of being stored.
    settings.unlockCars = false;
    settings.testCar = CarID::Count;
    StoreCarData fallback(settings);
    fallback.Init();
    EXPECT_EQ(fallback.GetUsedCarID(), CarID::DIBIAOZUIQIANG);
    EXPECT_TRUE(fallback.isOwned(CarID::DIBIAOZUIQIANG));
}

TEST_F(StoreRecordsTest, FragmentsOfAnUnownedCarMakeItOwned) {
    StoreCarData cars(TestSettings());
    cars.Init();
    EXPECT_FALSE(cars.isOwned(CarID::QIJI));
    // The first fragments create the entry at level 0, so there is no state with fragments but
    // without ownership.
    cars.AddFragment(CarID::QIJI, 3);
    EXPECT_TRUE(cars.isOwned(CarID::QIJI));
    EXPECT_EQ(cars.GetLevel(CarID::QIJI), 0);
    EXPECT_EQ(cars.GetFragmentCount(CarID::QIJI), 3);
    cars.MinusFragment(CarID::QIJI, 5);
    // Fragments may go below zero, 3 - 5 = -2, so the caller has to check that there are enough.
    EXPECT_EQ(cars.GetFragmentCount(CarID::QIJI), -2);
}

TEST_F(StoreRecordsTest, LevelsAndSelection) {
    StoreCarData cars(TestSettings());
    cars.Init();
    cars.AddCar(CarID::RAP);
    cars.AddLevel(CarID::RAP);
    cars.AddLevel(CarID::RAP);
    EXPECT_EQ(cars.GetLevel(CarID::RAP), 2);

    cars.SetUsedCarID(CarID::RAP);
    EXPECT_EQ(cars.GetUsedCarID(), CarID::RAP);
    EXPECT_TRUE(LogContains("SetUsedCarID: RAP"));

    // No upgrade for a car the player does not have, and no entry appears for it.
    cars.AddLevel(CarID::BENMA);
    // The refused upgrade must not create an entry as a side effect, since an entry is what makes
    // a car owned.
    EXPECT_FALSE(cars.isOwned(CarID::BENMA));
    EXPECT_EQ(cars.GetLevel(CarID::BENMA), 0);

    cars.SetUsedCarID(CarID::Count);
    // An id past the last car is ignored and the earlier selection stays.
    EXPECT_EQ(cars.GetUsedCarID(), CarID::RAP);
}

TEST_F(StoreRecordsTest, UnlockedCarsCanBeUpgradedWithoutAnEntry) {
    StoreSettings settings = TestSettings();
    settings.unlockCars = true;
    StoreCarData cars(settings);
    cars.Init();
    // A file from before the switch was set owns one car only.
    WriteBytes("CarData", Hex("01 00 00 00  01 00 00 00  00 00 00 00"));
    // This record loads without a call to Init, which is where unlocking adds its entries. The
    // file holds version 1, selected car 1 and a car count of 0, so YEREN is owned through the
    // switch alone.
    StoreCarData loaded(settings);
    ASSERT_EQ(loaded.Load().result, LoadResult::Loaded);
    EXPECT_TRUE(loaded.isOwned(CarID::YEREN));
    loaded.AddLevel(CarID::YEREN);
    // The upgrade creates the missing entry at level 0 and raises it to 1.
    EXPECT_EQ(loaded.GetLevel(CarID::YEREN), 1);
}

TEST_F(StoreRecordsTest, RankRewardsAreCollectedOnce) {
    StoreRankData ranks;
    ranks.Init();
    EXPECT_FALSE(ranks.IsGot(RankID::BRONZEi));
    EXPECT_FALSE(ranks.IsDirty());
    ranks.Got(RankID::BRONZEi);
    EXPECT_TRUE(ranks.IsGot(RankID::BRONZEi));
    EXPECT_TRUE(ranks.IsDirty());
    ASSERT_TRUE(ranks.AutoSave());
    ranks.Got(RankID::BRONZEi);
    // Collecting the same rank again leaves the set as it was and causes no needless save.
    EXPECT_FALSE(ranks.IsDirty());
    EXPECT_EQ(ranks.Entries().size(), 1u);
}

TEST_F(StoreRecordsTest, GuideFlags) {
    StoreGuideData guide;
    guide.Init();
    EXPECT_FALSE(guide.IsControlFinished() || guide.IsPlayOnce() || guide.IsChestQuickOpenOnce());
    EXPECT_FALSE(guide.IsDirty());
    guide.FirstPlay();
    EXPECT_TRUE(guide.IsPlayOnce());
    // The three flags are independent; setting one leaves the other two alone.
    EXPECT_FALSE(guide.IsControlFinished());
    EXPECT_TRUE(guide.IsDirty());
    guide.ControlFinish();
    guide.FirstQuickOpenChest();
    EXPECT_TRUE(guide.IsControlFinished() && guide.IsChestQuickOpenOnce());
}

TEST_F(StoreRecordsTest, NewDayReopensDailyMissionsOnly) {
    StoreMissionData missions(TestSettings());
    missions.Init();
    EXPECT_FALSE(missions.IsMissionGot(3));
    missions.SetMissionGot(3, true);
    missions.SetMissionGot(150, true);
    ASSERT_TRUE(missions.AutoSave());
    // The settings' lookup decides which missions reopen: 3 is below 100 and daily, 150 is not.
    missions.ResetNewDay();
    EXPECT_FALSE(missions.IsMissionGot(3));
    EXPECT_TRUE(missions.IsMissionGot(150));
    EXPECT_TRUE(missions.IsDirty());
    // Reopening clears the flag but keeps the entry, so both missions are still listed.
    EXPECT_EQ(missions.Entries().Size(), 2u);
}

TEST_F(StoreRecordsTest, WithoutTheMissionLookupEveryFlagIsKept) {
    // Built without settings, the record has no way to tell which missions are daily, so a new day
    // clears none of them. Reset does not ask and drops everything.
    StoreMissionData missions;
    missions.Init();
    missions.SetMissionGot(3, true);
    missions.ResetNewDay();
    EXPECT_TRUE(missions.IsMissionGot(3));
    missions.Reset();
    EXPECT_TRUE(missions.Entries().Empty());
}

TEST_F(StoreRecordsTest, DailyCountersAreExactlyTheDailyOnes) {
    const std::set<int> daily = {0, 1, 2, 3, 4, 17};
    // The range starts at -1 to include a value below the first counter. Of the values tried, 0 to
    // 4 and 17 are cleared daily; 17 sits apart from the others, so a simple upper limit would
    // miss it.
    for (int value = -1; value <= 17; ++value) {
        EXPECT_EQ(StoreStatisticsData::isRest(static_cast<StatisticsID>(value)), daily.count(value) == 1) << value;
    }
}

TEST_F(StoreRecordsTest, NewDayClearsDailyCounters) {
    StoreStatisticsData statistics;
    statistics.Init();
    statistics.SetStatisticsValue(StatisticsID::DailyFinishCount, 4);
    statistics.SetStatisticsValue(StatisticsID::TotalFinishCount, 40);
    statistics.SetStatisticsValue(StatisticsID::DailyRacingCount, 6);
    // After this save, the changed mark checked at the end can only come from the new day.
    ASSERT_TRUE(statistics.AutoSave());
    statistics.ResetNewDay();
    EXPECT_EQ(statistics.GetStatisticsValue(StatisticsID::DailyFinishCount), 0);
    EXPECT_EQ(statistics.GetStatisticsValue(StatisticsID::DailyRacingCount), 0);
    EXPECT_EQ(statistics.GetStatisticsValue(StatisticsID::TotalFinishCount), 40);
    // Counters that were never stored stay absent.
    EXPECT_FALSE(statistics.Entries().Contains(StatisticsID::DailyCupCount));
    EXPECT_TRUE(statistics.IsDirty());
}

TEST_F(StoreRecordsTest, SignedDayCountsAtTheNextDay) {
    // The file holds a count of 4 with today's sign-in already made.
    WriteBytes("StoreSignData", Hex("01 00 00 00  04 00 00 00  01"));
    StoreSignData sign;
    sign.Init();
    ASSERT_EQ(sign.Load().result, LoadResult::Loaded);
    EXPECT_TRUE(sign.IsSigned());
    EXPECT_EQ(sign.GetSignedCount(), 4);
    // The count rises at the day change and not at the sign-in: the set flag adds 1 to the 4 and
    // is then cleared.
    sign.ResetNewDay();
    EXPECT_FALSE(sign.IsSigned());
    EXPECT_EQ(sign.GetSignedCount(), 5);

    // A day without sign-in adds nothing, but the record is still marked.
    ASSERT_TRUE(sign.AutoSave());
    // The flag is already clear, so this day adds nothing and the count remains 5.
    sign.ResetNewDay();
    EXPECT_EQ(sign.GetSignedCount(), 5);
    EXPECT_TRUE(sign.IsDirty());
}

}  // namespace
}  // namespace cargame
