/*
 * Missions are judged from the player's counters, and these tests follow them from counting
 * through completion to the paid reward. A mission is completed by its counter alone, but it can
 * be shown and collected only once the mission it depends on has been collected. Collecting pays
 * into the player state and marks the mission there, so a restart must bring both back, apart from
 * the daily part on a new day. The fixture builds the mission service on a running game, and it
 * has to be rebuilt whenever that game is restarted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "foundation/strings/StrData.h"
#include "foundation/items/CommonItemData.h"
#include "progression/missions/MissionData.h"
#include "tests/progression/missions/PlayerTestSupport.h"

namespace cargame::testing {
namespace {

// Mission ids of the shipped table used below: daily 1 (finish 3) → 2 (finish 8) → 3 (finish 15), daily 4
// (win 2), 5 (60 cups), 6 (upgrade once), 7 (2 chests); growth 101 (finish 3, pays the car XIEYANG) → 102
// (finish 10, 1,000 coins) → 103 (finish 30).
class MissionDataTest : public PlayerTest {
protected:
    // The base set-up comes first because it creates the data folder and freezes the clock that
    // StartGame relies on. The service comes last, as it needs the player state and the chest
    // service.
    void SetUp() override {
        PlayerTest::SetUp();
        StartGame();
        missions = std::make_unique<MissionData>(*db, *data, Chests());
    }

    // After a restart the service must read the new player state.
    void RestartOn(engine::DateTime now) {
        // Restart destroys the player state and the chest service that this object was built with,
        // so it has to go before them.
        missions.reset();
        Restart(now);
        missions = std::make_unique<MissionData>(*db, *data, Chests());
    }

    std::unique_ptr<MissionData> missions;
};

TEST_F(MissionDataTest, ListsEachGroupInTableOrder) {
    EXPECT_EQ(missions->GetMissions(MissionGroup::Daily), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    const std::vector<int> growth = missions->GetMissions(MissionGroup::Grow);
    // The list is indexed below, so a shorter one must stop the test here. Just the first three
    // growth missions are pinned, which leaves room for more rows.
    ASSERT_GE(growth.size(), 3u);
    EXPECT_EQ((std::vector<int>{growth[0], growth[1], growth[2]}), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(missions->GetMissionCount(), static_cast<int>(db->DBMissions.size()));
}

// A row names its type, and the type leads to the counter and the group: mission 4 is Daily_First,
// which reads DailyRankFirstCount. An unknown id or type throws instead of giving an empty row.
TEST_F(MissionDataTest, RowLookupsFollowTheMissionsType) {
    EXPECT_EQ(missions->GetMissionTypeID(4), MissionTypeID::Daily_First);
    EXPECT_EQ(missions->GetMissionCondition(4), StatisticsID::DailyRankFirstCount);
    EXPECT_EQ(missions->GetMissionGroupByType(MissionTypeID::Total_First), MissionGroup::Grow);
    EXPECT_EQ(missions->GetMissionValue(103), 30);
    EXPECT_EQ(missions->GetMissionIcon(5), "mission_cup");
    EXPECT_THROW(missions->GetMissionByID(999), engine::ContentError);
    EXPECT_THROW(missions->GetMissionTypeByTypeID(MissionTypeID::None), engine::ContentError);
}

TEST_F(MissionDataTest, RewardItemsAreBuiltFromTheRowsInBlue) {
    const auto& car = missions->GetMissionRewardItem(101);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->itemType, ItemType::Car);
    EXPECT_EQ(car->carID, CarID::XIEYANG);
    EXPECT_EQ(car->itemQuality, ItemQualityID::BLUE);
    const auto& coins = missions->GetMissionRewardItem(102);
    // The whole item is compared, so type, currency, quality and count must all come out right
    // together.
    EXPECT_EQ(*coins, CommonItemData(ItemType::Currency, "COIN", ItemQualityID::BLUE, 1000));
}

TEST_F(MissionDataTest, DescriptionFillsInTheTarget) {
    // The description comes from the string table, so that has to be loaded first. The 8 in the
    // text is the target of mission 2.
    StrData::init(*db);
    EXPECT_EQ(missions->GetMissionDesc(2), "Finish 8 races today");
}

TEST_F(MissionDataTest, DependentMissionShowsOnlyAfterItsDependencyIsCollected) {
    // 12 finishes are past the targets of 101 (3) and 102 (10) but short of 103 (30).
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 12);

    // 102 is past its target but waits for 101.
    EXPECT_TRUE(missions->IsMissionCompleted(102));
    // Completed and opened are separate questions. CollectReward checks the dependency itself, so
    // a caller that skips CanCollect still gets an empty list and leaves no collected mark.
    EXPECT_FALSE(missions->IsMissionOpened(102));
    EXPECT_FALSE(missions->CanShow(102));
    EXPECT_FALSE(missions->CanCollect(102));
    EXPECT_TRUE(missions->CollectReward(102).empty());
    EXPECT_FALSE(data->IsMissionGotReward(102));

    // Collecting 101 opens 102 at once, with no further race, because the count of 12 is already
    // there.
    ASSERT_FALSE(missions->CollectReward(101).empty());
    EXPECT_FALSE(missions->CanShow(101));
    EXPECT_TRUE(missions->CanShow(102));
    EXPECT_TRUE(missions->CanCollect(102));
    // 103 (30 races) opens only after 102.
    EXPECT_FALSE(missions->CanShow(103));
}

TEST_F(MissionDataTest, ShownListPutsCompletedMissionsFirstEachInTableOrder) {
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 3);  // completes 1 (2 waits for 1)
    data->UpdateStatistics(StatisticsID::DailyChestCount, 2);   // completes 7
    // 1 and 7 lead because they are completed; 4, 5 and 6 follow unfinished. 2 and 3 are absent,
    // as each waits for the one before it.
    EXPECT_EQ(missions->GetShownMissions(MissionGroup::Daily), (std::vector<int>{1, 7, 4, 5, 6}));

    missions->CollectReward(1);
    // 2 (8 races) is now shown, not completed yet.
    EXPECT_EQ(missions->GetShownMissions(MissionGroup::Daily), (std::vector<int>{7, 2, 4, 5, 6}));
}

// The screen's list keeps a collected mission that nothing follows, so a day's finished missions show as
// collected; a collected step that another follows gives its place to the next one.
TEST_F(MissionDataTest, ListedMissionsKeepTheCollectedOnesNothingFollows) {
    // The whole chain is past its targets, yet just its first step is listed, since the others
    // wait for a collection and not for a count.
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 15);  // completes 1, 2 and 3
    data->UpdateStatistics(StatisticsID::DailyChestCount, 2);    // completes 7
    EXPECT_EQ(missions->GetListedMissions(MissionGroup::Daily), (std::vector<int>{1, 7, 4, 5, 6}));

    ASSERT_FALSE(missions->CollectReward(7).empty());
    EXPECT_TRUE(missions->IsMissionListed(7)) << "nothing follows 7";
    ASSERT_FALSE(missions->CollectReward(1).empty());
    EXPECT_FALSE(missions->IsMissionListed(1)) << "2 follows 1";
    // 2 takes the place of 1. The collected 7 stays ahead of the unfinished 4, 5 and 6.
    EXPECT_EQ(missions->GetListedMissions(MissionGroup::Daily), (std::vector<int>{2, 7, 4, 5, 6}));

    ASSERT_FALSE(missions->CollectReward(2).empty());
    ASSERT_FALSE(missions->CollectReward(3).empty());
    EXPECT_EQ(missions->GetListedMissions(MissionGroup::Daily), (std::vector<int>{3, 7, 4, 5, 6}))
        << "the last step of the chain stays, collected";
    EXPECT_TRUE(missions->IsMissionGotReward(3));
    // The shown list differs from the listed one in leaving out collected missions, here 3 and 7.
    EXPECT_EQ(missions->GetShownMissions(MissionGroup::Daily), (std::vector<int>{4, 5, 6}));
}

TEST_F(MissionDataTest, FinishCountIncludesCompletedMissionsWhoseDependencyIsOpen) {
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 12);  // 101 and 102 complete
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 8);   // 1 and 2 complete
    // 102 is counted although it cannot be collected before 101. The count therefore may be higher
    // than the number of rewards ready to take.
    EXPECT_EQ(missions->GetMissionFinishCount(MissionGroup::Grow), 2);
    EXPECT_EQ(missions->GetMissionFinishCount(MissionGroup::Daily), 2);
    EXPECT_EQ(missions->GetAllMissionFinishCount(), 4);

    missions->CollectReward(101);
    // A collected mission leaves the count, so 102 alone remains in this group, and the total
    // falls from 4 to 3.
    EXPECT_EQ(missions->GetMissionFinishCount(MissionGroup::Grow), 1);
    EXPECT_EQ(missions->GetAllMissionFinishCount(), 3);
}

TEST_F(MissionDataTest, CollectingPaysTheRewardOnce) {
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 10);
    // If the player had the car from the start, finding it owned after the collection would prove
    // nothing.
    ASSERT_FALSE(data->IsCarOwned(CarID::XIEYANG));

    const std::vector<CommonItemData> car = missions->CollectReward(101);
    ASSERT_EQ(car.size(), 1u);
    EXPECT_EQ(car[0].carID, CarID::XIEYANG);
    EXPECT_TRUE(data->IsCarOwned(CarID::XIEYANG));
    EXPECT_TRUE(data->IsMissionGotReward(101));

    // The balance is read and the handler added after the car was collected, so both measure the
    // coin reward alone.
    const int coins = data->GetCurrency(CurrencyID::COIN);
    int notified = 0;
    data->onCurrencyChanged.Add([&] { ++notified; });
    ASSERT_FALSE(missions->CollectReward(102).empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + 1000);
    EXPECT_EQ(notified, 1);

    // A second collection of either pays nothing.
    EXPECT_TRUE(missions->CollectReward(102).empty());
    EXPECT_TRUE(missions->CollectReward(101).empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + 1000);
    EXPECT_EQ(notified, 1);
}

TEST_F(MissionDataTest, AMissionShortOfItsTargetCannotBeCollected) {
    data->UpdateStatistics(StatisticsID::DailyRankFirstCount, 1);  // mission 4 asks for 2
    const int coins = data->GetCurrency(CurrencyID::COIN);
    EXPECT_EQ(missions->GetMissionProgress(4), 1);
    EXPECT_FALSE(missions->IsMissionCompleted(4));
    EXPECT_TRUE(missions->CollectReward(4).empty());
    EXPECT_FALSE(data->IsMissionGotReward(4));
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins);

    // Without a value the counter goes up by one, from 1 to 2. Reaching the target is enough; it
    // need not be passed.
    data->UpdateStatistics(StatisticsID::DailyRankFirstCount);  // exactly the target
    EXPECT_TRUE(missions->IsMissionCompleted(4));
    ASSERT_FALSE(missions->CollectReward(4).empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + 500);
}

TEST_F(MissionDataTest, ACompletedMissionStaysCompletedBecauseCountersNeverFall) {
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 5);
    // UpdateStatistics with a value keeps the higher number, so 1 after 5 changes nothing. A
    // negative amount given to AddStatistics is ignored as well, which leaves 5, still above the
    // target of 3.
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 1);
    data->AddStatistics(StatisticsID::TotalFinishCount, -4);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalFinishCount), 5);
    EXPECT_TRUE(missions->IsMissionCompleted(101));
}

// One daily and one growth mission are collected, then the game is restarted twice: in the evening
// of the same date and on the next date. Just the second restart may clear the daily counters and
// marks.
TEST_F(MissionDataTest, DailyMissionsComeBackAfterTheDayRollOverGrowthMissionsDoNot) {
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 3);
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 3);
    ASSERT_FALSE(missions->CollectReward(1).empty());
    ASSERT_FALSE(missions->CollectReward(101).empty());

    // A second start on the same day changes nothing.
    RestartOn(Day(1, 20));
    // The mark went through the save and came back, and 2 remains open because of it.
    EXPECT_TRUE(data->IsMissionGotReward(1));
    EXPECT_FALSE(missions->CanShow(1));
    EXPECT_TRUE(missions->CanShow(2));

    RestartOn(Day(2));
    EXPECT_FALSE(data->IsMissionGotReward(1));
    EXPECT_TRUE(missions->CanShow(1));
    EXPECT_FALSE(missions->IsMissionCompleted(1));
    EXPECT_EQ(missions->GetMissionProgress(1), 0);
    // Its chain closes again until 1 is collected anew.
    EXPECT_FALSE(missions->CanShow(2));
    // Growth missions and their counters last.
    EXPECT_TRUE(data->IsMissionGotReward(101));
    EXPECT_FALSE(missions->CanShow(101));
    EXPECT_TRUE(missions->CanShow(102));
    // The 3 finishes of the first day still count towards the 10 that 102 asks for.
    EXPECT_EQ(missions->GetMissionProgress(102), 3);
}

// StartGame passes this lookup into the settings of the player state, before any MissionData
// exists, so it must work without one. Unknown ids such as 999 and -1 answer false, where
// GetMissionByID throws.
TEST(MissionDailyLookupTest, AnswersFromTheDatabaseRowsAlone) {
    const auto isDaily = MissionData::DailyMissionLookup(*RealDB());
    struct Case {
        int id;
        bool daily;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{7, true}, Case{101, false}, Case{191, false},
                         Case{999, false}, Case{-1, false}})
        EXPECT_EQ(isDaily(c.id), c.daily) << "mission " << c.id;
}

// Types no game event counts: their missions complete only with a target of 0 or less.
class UncountedMissionTest : public PlayerTest {};

TEST_F(UncountedMissionTest, CarsAndRankMissionsNeverCompleteUnlessTheTargetIsZero) {
    // The shared database is read by other tests too, so the changes go into a copy.
    auto fixture = std::make_shared<GameDB>(*RealDB());
    DBMission cars;
    cars.id = 900;
    cars.type = MissionTypeID::Total_Cars;
    cars.value = 1;
    cars.rewardType = ItemType::Currency;
    cars.rewardID = "GEM";
    cars.rewardCount = 5;
    DBMission rank = cars;
    rank.id = 901;
    rank.type = MissionTypeID::All_Rank;
    // Same type as the first mission but with a target of 0, which an untouched counter already
    // reaches.
    DBMission free = cars;
    free.id = 902;
    free.value = 0;
    fixture->DBMissions = {cars, rank, free};
    // StartGame takes the player's database and the daily lookup from this member, so it must be
    // replaced before the start.
    db = fixture;
    StartGame();
    MissionData missions(*db, *data, Chests());

    // Other counters are pushed well past the target of 1, to show that none of them feeds these
    // two types.
    for (const StatisticsID id : {StatisticsID::TotalFinishCount, StatisticsID::TotalRankFirstCount,
                                  StatisticsID::FiveLevelCarsCount, StatisticsID::TotalGoldChestCount})
        data->UpdateStatistics(id, 50);
    data->BuyCar(CarID::QIJI);
    EXPECT_FALSE(missions.IsMissionCompleted(900));
    EXPECT_FALSE(missions.IsMissionCompleted(901));
    EXPECT_TRUE(missions.IsMissionCompleted(902));
    // Just 902 counts as finished, and its type belongs to the growth group.
    EXPECT_EQ(missions.GetMissionFinishCount(MissionGroup::Grow), 1);
}

}  // namespace
}  // namespace cargame::testing
