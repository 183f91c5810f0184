/*
 * Plays the daily sign-in gift through a seven-day cycle on a player's record. Each test begins on
 * the fixture's first day, and StartOn moves to a later time by restarting the game and building a
 * new SignRewardData on the restarted player. Sign() pays today's gift and returns what was paid,
 * while GetToday() and IsDayCollected() tell where the player stands in the cycle. That position
 * follows the number of collected days, not the calendar.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/Reflect.h"
#include "progression/sign/SignRewardData.h"
#include "tests/progression/missions/PlayerTestSupport.h"

namespace cargame::testing {
namespace {

// The shipped week: a SILVER chest, 10 gems, 5 fragments of DIBIAOZUIQIANG, 30 power, 2,000 coins, a GOLD chest,
// an EPIC chest.
class SignRewardDataTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartGame();
        sign = std::make_unique<SignRewardData>(*db, *data, Chests());
    }

    void TearDown() override {
        // Goes before the base fixture's teardown, because it was built from that fixture's *db
        // and *data.
        sign.reset();
        PlayerTest::TearDown();
    }

    // Starts the game on another day, as the player opening it.
    void StartOn(engine::DateTime now) {
        // The old object is dropped before Restart and the new one built after it, so no
        // SignRewardData lives across the change of player data.
        sign.reset();
        Restart(now);
        sign = std::make_unique<SignRewardData>(*db, *data, Chests());
    }

    std::unique_ptr<SignRewardData> sign;
};

TEST_F(SignRewardDataTest, EachDayHasItsRowItemAndCaption) {
    EXPECT_EQ(sign->GetSignDailyWeekReward(0)->itemType, ItemType::Chest);
    EXPECT_EQ(sign->GetSignDailyWeekReward(0)->chestID, ChestID::SILVER);
    EXPECT_EQ(*sign->GetSignDailyWeekReward(2),
              CommonItemData(ItemType::CarFragment, "DIBIAOZUIQIANG", ItemQualityID::BLUE, 5));
    EXPECT_EQ(sign->GetSignDailyWeekReward(6)->chestID, ChestID::EPIC);
    EXPECT_EQ(sign->GetName(0), STR::DAY1);
    EXPECT_EQ(sign->GetName(6), STR::DAY7);
    // Equal addresses show that a row is handed out by reference to one stored object, not as a
    // fresh copy.
    EXPECT_EQ(&sign->GetSignReward(3), &sign->GetSignReward(3));
    // Valid days are 0 to 6; the first value outside at either end throws instead of wrapping
    // round.
    EXPECT_THROW(sign->GetSignReward(7), std::out_of_range);
    EXPECT_THROW(sign->GetSignReward(-1), std::out_of_range);
}

TEST_F(SignRewardDataTest, AWeekWithoutSevenDaysIsAContentError) {
    // Only a copy is cut to six rows, so the database behind RealDB() stays whole. The constructor
    // itself refuses it, before a day is asked for.
    GameDB shortWeek(*RealDB());
    shortWeek.DBSignRewards.pop_back();
    EXPECT_THROW(SignRewardData(shortWeek, *data, Chests()), engine::ContentError);
}

TEST_F(SignRewardDataTest, TodaysGiftIsCollectedOncePerDay) {
    const int coins = data->GetCurrency(CurrencyID::COIN);
    EXPECT_EQ(sign->GetToday(), 0);
    EXPECT_TRUE(sign->CanSign());
    EXPECT_FALSE(sign->IsDayCollected(0));

    // The first day's gift is a chest: it opens at once and pays its contents.
    const std::vector<CommonItemData> received = sign->Sign();
    ASSERT_FALSE(received.empty());
    int coinsReceived = 0;
    for (const CommonItemData& item : received) {
        EXPECT_NE(item.itemType, ItemType::Chest);
        if (item.itemType == ItemType::Currency && item.currencyID == CurrencyID::COIN) coinsReceived += item.count;
    }
    EXPECT_GT(coinsReceived, 0);
    // The balance grows by exactly the sum of the returned coin items, so the list matches what
    // was paid.
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + coinsReceived);
    EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::NONE) << "no slot taken";
    EXPECT_TRUE(data->IsSigned());
    EXPECT_FALSE(sign->CanSign());
    EXPECT_TRUE(sign->IsDayCollected(0));
    EXPECT_FALSE(sign->IsDayCollected(1));

    // A repeated call is no error: it returns an empty list and leaves the balance alone.
    EXPECT_TRUE(sign->Sign().empty());
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + coinsReceived);
    // A second start on the same day keeps today's gift collected.
    StartOn(Day(1, 22));
    EXPECT_FALSE(sign->CanSign());
    EXPECT_EQ(sign->GetToday(), 0);
    EXPECT_TRUE(sign->Sign().empty());
}

TEST_F(SignRewardDataTest, MissedDaysPauseTheCycle) {
    // Collected on the 1st, the 2nd and the 5th of the month: on the 5th the player is on cycle day 3.
    sign->Sign();
    StartOn(Day(2));
    EXPECT_EQ(sign->GetToday(), 1);
    sign->Sign();
    StartOn(Day(3, 12));  // opened, not collected
    EXPECT_EQ(sign->GetToday(), 2);
    StartOn(Day(5));
    // Two gifts were collected and the third day was only opened, so the index is still 2 although
    // four calendar days have passed since the start.
    EXPECT_EQ(sign->GetToday(), 2);
    EXPECT_TRUE(sign->CanSign());
    const std::vector<bool> shownCollected = {sign->IsDayCollected(0), sign->IsDayCollected(1), sign->IsDayCollected(2),
                                              sign->IsDayCollected(3)};
    EXPECT_EQ(shownCollected, (std::vector<bool>{true, true, false, false}));

    const int fragments = data->GetCarFragmentCount(CarID::DIBIAOZUIQIANG);
    // Index 2 is a fragment gift, so the returned list is the row itself and not the contents of a
    // chest.
    EXPECT_EQ(sign->Sign(), std::vector<CommonItemData>{*sign->GetSignDailyWeekReward(2)});
    EXPECT_EQ(data->GetCarFragmentCount(CarID::DIBIAOZUIQIANG), fragments + 5);
}

TEST_F(SignRewardDataTest, AfterTheSeventhDayTheCycleStartsAgain) {
    for (int day = 0; day < SignRewardData::DAYS; ++day) {
        // Day 0 uses the start made by SetUp; index 6 is played on Day(7).
        if (day > 0) StartOn(Day(1 + day));
        ASSERT_EQ(sign->GetToday(), day);
        const CommonItemData gift = *sign->GetSignDailyWeekReward(day);
        const std::vector<CommonItemData> received = sign->Sign();
        ASSERT_FALSE(received.empty()) << "day " << day;
        if (gift.itemType == ItemType::Chest) {
            // Days 1, 6 and 7 give chests: opened at once, their contents received, no slot taken.
            for (const CommonItemData& item : received) EXPECT_NE(item.itemType, ItemType::Chest);
            EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::NONE);
        } else {
            EXPECT_EQ(received, std::vector<CommonItemData>{gift}) << "day " << day;
        }
    }
    // Today's collection is not counted until the next start: seven gifts have been taken, yet the
    // count is 6 here and 7 on Day(8), where the cycle is back at index 0.
    EXPECT_EQ(data->GetSignedCount(), 6);
    StartOn(Day(8));
    EXPECT_EQ(data->GetSignedCount(), 7);
    EXPECT_EQ(sign->GetToday(), 0);
    EXPECT_TRUE(sign->CanSign());
    EXPECT_FALSE(sign->IsDayCollected(0));
    const std::vector<CommonItemData> again = sign->Sign();
    EXPECT_FALSE(again.empty()) << "the first day's chest once more";
    for (const CommonItemData& item : again) EXPECT_NE(item.itemType, ItemType::Chest);
}

TEST_F(SignRewardDataTest, AChestGiftPaysItsContents) {
    // Straight to day 6 (the GOLD chest): five collected days before today.
    for (int day = 0; day < 5; ++day) {
        if (day > 0) StartOn(Day(1 + day));
        sign->Sign();
    }
    StartOn(Day(6));
    ASSERT_EQ(sign->GetToday(), 5);
    // Read after the earlier gifts, so the coins paid on previous days don't enter the sum.
    const int coins = data->GetCurrency(CurrencyID::COIN);
    const std::vector<CommonItemData> received = sign->Sign();
    int coinsReceived = 0;
    for (const CommonItemData& item : received)
        if (item.itemType == ItemType::Currency && item.currencyID == CurrencyID::COIN) coinsReceived += item.count;
    EXPECT_GT(coinsReceived, 0);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + coinsReceived);
    EXPECT_TRUE(data->IsSigned());
}

}  // namespace
}  // namespace cargame::testing
